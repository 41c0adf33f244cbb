// What the macroblock layer hands to the transform.
#pragma once

#include <cstdint>

namespace vorlex::vc1 {

inline constexpr int kBlockSide = 8;
inline constexpr int kBlockSize = kBlockSide * kBlockSide;

// Four luma blocks in raster order, then Cb and Cr.
inline constexpr int kLumaBlocks = 4;
inline constexpr int kBlocks = 6;

// A block's bit in a coded block pattern.
constexpr unsigned pattern_bit(int block) { return 32U >> block; }

struct Macroblock {
  // The quantised AC coefficients, column after column: the transform starts along the rows, and so finds a row in each
  // vector lane. The parser finds zeros here, and the transform leaves zeros.
  alignas(32) int16_t levels[kBlocks][kBlockSize] = {};
  int16_t dc[kBlocks] = {};  // Dequantised.
  int16_t step = 0;          // A level's weight.
  int16_t dead_zone = 0;     // What the non-uniform quantiser adds, away from zero.
  int16_t bias = 0;          // What is added to every sample.
  unsigned ac_pattern = 0;   // The blocks whose levels may not all be zero.
  bool overlap = false;
};

}  // namespace vorlex::vc1
