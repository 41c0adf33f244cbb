// The two ways to dequantise the AC coefficients of an intra block (ISO/IEC 14496-2 7.4.4), without mismatch control.
//
// Each is made from the quantiser scale and the weighting matrix, and has
//
//   ordinary(index, level)              for the level of an ordinary code, 1 to 27 with its sign, at an index
//   any(index, level)                   for any level
//   line(levels, step)                  for the first column or row, whose indexes are `step` apart
#pragma once

#include "codecs/mpeg4part2/coefficients.h"
#include "platform/simd/simd.h"

namespace vorlex::mpeg4v {

using mpeg4part2::Block;
using mpeg4part2::kMaxCoefficient;
using mpeg4part2::with_sign;

// The second method, that of H.263. Its range is symmetric.
class H263Quantiser {
 public:
  H263Quantiser(int quant, const Block& /*matrix*/)
      : step_(mpeg4part2::QuantiserStep::of(quant)), scaled_(mpeg4part2::kScaledLevels[quant].at()) {}

  VORLEX_INLINE int ordinary(int /*index*/, int level) const { return scaled_[level]; }

  VORLEX_INLINE int any(int /*index*/, int level) const {
    return std::clamp(step_.dequantise(level), -kMaxCoefficient, kMaxCoefficient);
  }

  VORLEX_INLINE simd::i16x8 line(simd::i16x8 levels, int /*step*/) const {
    using namespace simd;
    constexpr uint16_t kSaturating = 1024;  // At every step; and the largest one keeps it within 16 bits.
    const u16x8 magnitudes = min(as<uint16_t>(abs(levels)), splat<u16x8>(kSaturating));
    const u16x8 scaled = magnitudes * static_cast<uint16_t>(step_.step) + static_cast<uint16_t>(step_.offset);
    const i16x8 limited = as<int16_t>(min(scaled, splat<u16x8>(kMaxCoefficient))) & (levels != 0);
    const i16x8 signs = levels >> 15;
    return (limited ^ signs) - signs;
  }

 private:
  mpeg4part2::QuantiserStep step_;
  const int16_t* scaled_;  // By level.
};

// The first method, with a weight for each coefficient.
class MpegQuantiser {
 public:
  MpegQuantiser(int quant, const Block& matrix) : quant_(quant), weights_(matrix.coefficients) {}

  VORLEX_INLINE int ordinary(int index, int level) const {
    const int sign = level >> 31;
    return with_sign(std::min(std::abs(level) * quant_ * weights_[index] >> 3, kMaxCoefficient - sign), sign);
  }

  VORLEX_INLINE int any(int index, int level) const { return ordinary(index, level); }

  VORLEX_INLINE simd::i16x8 line(simd::i16x8 levels, int step) const {
    simd::i16x8 coefficients = {};
#pragma GCC unroll 8
    for (int i = 1; i < Block::kSide; ++i) coefficients[i] = static_cast<int16_t>(any(i * step, levels[i]));
    return coefficients;
  }

 private:
  int quant_;
  const int16_t* weights_;
};

// Leaves the levels as they are, for the exported macroblock readers.
struct NoQuantiser {
  NoQuantiser(int /*quant*/, const Block& /*matrix*/) {}

  static int ordinary(int /*index*/, int level) { return level; }
  static int any(int /*index*/, int level) { return level; }
  static simd::i16x8 line(simd::i16x8 levels, int /*step*/) { return levels; }
};

}  // namespace vorlex::mpeg4v
