// Dequantisation and the inverse transforms.
#pragma once

#include "codecs/realvideo/records.h"
#include "codecs/realvideo/rv34/macroblock.h"
#include "platform/simd/simd.h"
#include "platform/simd/width.h"

namespace vorlex::realvideo::rv34 {

// Takes a level to (level * scale + 8) >> 4, in 16 bits. The scale is split, so that no product needs more.
struct Scales {
  simd::i16x8 whole;
  simd::i16x8 sixteenths;  // As fractions of 32768.

  // By quantiser index: `first` serves the first `count` lanes, `rest` the others.
  static Scales of(int first, int count, int rest);

  // For the levels of a block, or of two blocks, one in each 128-bit half of a vector.
  template <class V>
  VORLEX_INLINE V apply(V levels) const {
    return levels * simd::in_each_half<V>(whole) + simd::mul_high_round(levels, simd::in_each_half<V>(sixteenths));
  }
};

// The scales of the two halves of a block's Levels. The first half starts with the DC and its two neighbours.
using BlockScales = std::array<Scales, 2>;

// Where the coefficient of each raster position lies in Levels.
inline constexpr uint8_t kPlaceInLevels[16] = {0, 1, 8, 9, 2, 3, 10, 11, 4, 6, 12, 13, 5, 7, 14, 15};

struct Quantiser {
  BlockScales luma;
  BlockScales luma_dc;
  BlockScales chroma;

  static Quantiser of(Version version, int qp);

  // With the quantiser indexes of the luma DC block: that of its first three coefficients, and that of the others.
  static Quantiser of(int qp, int first_dc_index, int second_dc_index);
};

// Fills all of the residual.
void qrvxxtd_itdq(const Macroblock& macroblock, const Quantiser& quantiser, Residual& residual);

// Its 256-bit form, where the build has it, and the form for this processor, for a loop that chooses once.
void qrvxxtd_itdq_wide(const Macroblock& macroblock, const Quantiser& quantiser, Residual& residual);
inline auto* transform_for_this_processor() { return VORLEX_WIDTH_CHOICE(qrvxxtd_itdq, qrvxxtd_itdq); }

// Dequantises and transforms a luma DC block, which gives the DC of each luma block.
void it_i16_dc(const Levels& levels, const Quantiser& quantiser, int16_t (&dcs)[kLumaBlocks]);

}  // namespace vorlex::realvideo::rv34
