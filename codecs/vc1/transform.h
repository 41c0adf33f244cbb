// Dequantisation and the inverse transform. SMPTE 421M 8.1.3.8 and Annex A.
#pragma once

#include <cstdint>

#include "codecs/vc1/block.h"
#include "frontend/output/frame.h"
#include "platform/simd/simd.h"

namespace vorlex::vc1 {

// The samples of a macroblock before they are limited to a byte:
//
//   rows  0 to  7   Y0 Y1
//   rows  8 to 15   Y2 Y3
//   rows 16 to 23   Cb Cr
struct Samples {
  static constexpr int kChromaRow = 16;
  using Row = int16_t[2 * kBlockSide];

  alignas(32) Row rows[3 * kBlockSide];
};

// Both clear the macroblock's levels. `wide` is simd::has_wide_vectors(), which the caller asks once for many
// macroblocks: the question costs more than a call.
void qvc1td_itrans_mb(Macroblock& macroblock, Samples& samples, bool wide);
void qvc1td_recon_mb(Macroblock& macroblock, const Frame& frame, int mb_x, int mb_y, bool wide);

inline namespace VORLEX_SIMD_WIDTH {

template <class V>
VORLEX_INLINE V dequantise(V levels, V step, V dead_zone) {
  return levels * step + simd::clamp(levels, simd::splat<V>(-1), simd::splat<V>(1)) * dead_zone;
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::vc1
