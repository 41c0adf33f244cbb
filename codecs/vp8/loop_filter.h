// The loop filters of RFC 6386 section 15.
#pragma once

#include <cstdint>
#include <span>

#include "codecs/vp8/headers.h"
#include "frontend/output/frame.h"
#include "platform/simd/width.h"

namespace vorlex::vp8 {

// What the filter needs to know of a macroblock.
struct FilterInfo {
  uint8_t segment;
  bool has_subblocks;  // B_PRED.
  bool inner_edges;
};

inline namespace VORLEX_SIMD_WIDTH {

// What the filters compare against at one level, in every lane of a vector.
struct alignas(VORLEX_SIMD_BYTES) qvp8td_lf_limits {
  uint8_t macroblock_edge[VORLEX_SIMD_BYTES];
  uint8_t subblock_edge[VORLEX_SIMD_BYTES];
  uint8_t interior[VORLEX_SIMD_BYTES];
  uint8_t high_variance[VORLEX_SIMD_BYTES];
  bool enabled;
};

// Filters one key frame.
class LoopFilter {
 public:
  explicit LoopFilter(const FrameHeader& header);

  // How many rows filter_rows() takes at most. Where vectors have 256 bits, a macroblock of each of two rows shares
  // them.
  static constexpr int kRowsAtOnce = VORLEX_SIMD_BYTES == 32 ? 2 : 1;

  // Filters a row of macroblocks in place, and `lower`, the row below it, if it is not empty; this changes the last
  // three lines of the row above as well. `first` is the first macroblock of `upper` in Y, U and V.
  void filter_rows(const Plane (&first)[3], bool has_above, std::span<const FilterInfo> upper,
                   std::span<const FilterInfo> lower) const;

 private:
  // Filters the macroblocks of a row from `from` up to `to`.
  void filter_row(const Plane (&first)[3], bool has_above, std::span<const FilterInfo> row, int from, int to) const;

  bool simple_;
  qvp8td_lf_limits limits_[kSegments][2];  // By FilterInfo::has_subblocks.
};

}  // namespace VORLEX_SIMD_WIDTH

}  // namespace vorlex::vp8
