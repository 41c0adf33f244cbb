// What the token reader hands to the transforms.
#pragma once

#include <cstdint>

namespace vorlex::vp8 {

// Blocks 0 to 15 are luma in raster order, 16 to 19 U, 20 to 23 V.
inline constexpr int kFirstChromaBlock = 16;
inline constexpr int kY2Block = 24;

// Two blocks that lie side by side in the picture, so that a row of both fills a vector.
using BlockPair = int16_t[4][8];

// The factors of one kind of block, by lane of a row of a BlockPair. Only the first row has DC coefficients.
struct Dequantiser {
  alignas(16) int16_t first_row[8];
  int16_t ac;
};

// Those of one segment.
struct Dequantisers {
  Dequantiser y1;
  Dequantiser y1_after_y2;  // Whose DC coefficients come from Y2, dequantised already.
  Dequantiser y2;
  Dequantiser chroma;
};

// The coefficients of a macroblock as the tokens give them, to be dequantised by the transforms. All are zero between
// macroblocks: whoever uses one clears it.
struct Coefficients {
  alignas(16) BlockPair pairs[kY2Block / 2 + 1];

  // A bit for each block that has tokens, and for each that has some past the first position.
  uint32_t coded;
  uint32_t has_ac;
  const Dequantisers* factors;

  int16_t* block(int index) { return &pairs[index >> 1][0][(index & 1) * 4]; }
};

}  // namespace vorlex::vp8
