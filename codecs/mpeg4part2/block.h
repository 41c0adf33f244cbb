// The transform coefficients of the H.263 and MPEG-4 family.
#pragma once

#include <cstdint>

namespace vorlex::mpeg4part2 {

// 8x8 coefficients, column after column: the transform starts along the rows, and so finds a row in each vector lane.
// A block is all zeros between uses. Parsers store the coded coefficients only, and the transform clears them again.
struct alignas(32) Block {
  static constexpr int kSide = 8;
  static constexpr int kSize = kSide * kSide;

  static constexpr int index(int row, int column) { return column * kSide + row; }

  int16_t& operator[](int i) { return coefficients[i]; }
  int16_t operator[](int i) const { return coefficients[i]; }

  int16_t coefficients[kSize] = {};
};

// Four luma blocks in raster order, then Cb and Cr.
inline constexpr int kLumaBlocks = 4;
inline constexpr int kBlocksPerMacroblock = 6;
using MacroblockCoefficients = Block[kBlocksPerMacroblock];

// For a macroblock that was damaged and so never reached the transform.
inline void clear(MacroblockCoefficients& blocks) {
  for (Block& block : blocks) block = {};
}

// A block's bit in a coded block pattern.
constexpr unsigned pattern_bit(int block) { return 32U >> block; }
inline constexpr unsigned kAllBlocks = 63;

// What dequantised coefficients are limited to.
inline constexpr int kMinCoefficient = -2048;
inline constexpr int kMaxCoefficient = 2047;

}  // namespace vorlex::mpeg4part2
