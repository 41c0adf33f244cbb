// The macroblock buffer that the exported kernels of the family work on: 24 rows of 16 int16_t, in raster order.
//
//   +----+----+
//   | Y1 | Y2 |
//   | Y3 | Y4 |
//   | Cb | Cr |
//   +----+----+
#pragma once

#include <cstdint>

#include "codecs/mpeg4part2/block.h"
#include "imgproc/plane.h"

namespace vorlex::mpeg4part2 {

inline constexpr int kBufferStride = 16;
inline constexpr int kBufferSize = kBlocksPerMacroblock * Block::kSize;

// Where a block starts, and where within it lies the coefficient of an index in a Block.
constexpr int buffer_offset(int block) { return block / 2 * Block::kSide * kBufferStride + block % 2 * Block::kSide; }
constexpr int buffer_place(int index) { return index % Block::kSide * kBufferStride + index / Block::kSide; }

// To and from a block in raster order, whose rows are `stride` elements apart.
Block load_block(const int16_t* from, int stride = kBufferStride);
void store_block(const Block& block, int16_t* to, int stride = kBufferStride);

void idct_in_place(int16_t* block, int stride = kBufferStride);
void fill_block(int16_t* block, int value);

// Transforms a block of the buffer, or only spreads its DC.
void idct_in_buffer(int16_t* block, bool dc_only);

// The same for each block that has its pattern_bit() in `pattern`.
void idct_blocks_in_buffer(int16_t* buffer, unsigned pattern, const uint8_t* dc_only);

// Saturates a square of the buffer, 8 or 16 samples a side, into a plane.
void copy_out(const int16_t* from, int side, Plane to);

}  // namespace vorlex::mpeg4part2
