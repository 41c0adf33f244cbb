// What the token reader hands to the transforms.
#pragma once

#include <cstdint>

namespace vorlex::vp8 {

// Blocks 0 to 15 are luma in raster order, 16 to 19 U, 20 to 23 V.
inline constexpr int kFirstChromaBlock = 16;
inline constexpr int kY2Block = 24;

// Two blocks that lie side by side in the picture, so that a row of both fills a vector.
using BlockPair = int16_t[4][8];

// The dequantised coefficients of a macroblock. All are zero between macroblocks: whoever uses one clears it.
struct Coefficients {
  alignas(16) BlockPair pairs[kY2Block / 2 + 1];

  // A bit for each block that has tokens, and for each that has some past the first position.
  uint32_t coded;
  uint32_t has_ac;

  int16_t* block(int index) { return &pairs[index >> 1][0][(index & 1) * 4]; }
};

}  // namespace vorlex::vp8
