// The dequantisation of AC levels: that of H.263, except that the results wrap at 16 bits.
#pragma once

#include "codecs/mpeg4part2/coefficients.h"
#include "platform/simd/simd.h"

namespace vorlex::windows_media {

VORLEX_INLINE simd::i16x8 dequantise(simd::i16x8 levels, mpeg4part2::QuantiserStep quantiser) {
  using namespace simd;
  const u16x8 signs = as<uint16_t>(levels >> 15);
  const u16x8 offsets = (splat<u16x8>(static_cast<uint16_t>(quantiser.offset)) ^ signs) - signs;
  return as<int16_t>(as<uint16_t>(levels) * static_cast<uint16_t>(quantiser.step) + offsets) & (levels != 0);
}

// The value of every level that a code can give. A picture has one quantiser, so a coefficient costs one load.
class DequantisedLevels {
 public:
  explicit DequantisedLevels(mpeg4part2::QuantiserStep quantiser) {
    simd::i16x8 levels = simd::i16x8{0, 1, 2, 3, 4, 5, 6, 7} - kLimit;
    for (int i = 0; i < 2 * kLimit; i += 8, levels += 8) simd::store(values_ + i, dequantise(levels, quantiser));
  }

  // To be indexed by the signed level.
  const int16_t* by_level() const { return values_ + kLimit; }

 private:
  static constexpr int16_t kLimit = 512;  // The longest escape has 9 bits and a sign.

  alignas(16) int16_t values_[2 * kLimit];
};

}  // namespace vorlex::windows_media
