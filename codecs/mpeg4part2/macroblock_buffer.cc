/*
 * Moves blocks between the raster order of the macroblock buffer and the transposed order of a
 * Block, and runs the inverse transform on them in the buffer. A block is either transformed in
 * full through a temporary Block or filled from its DC, and copy_out() then narrows the samples
 * into a plane.
 */
#include "codecs/mpeg4part2/macroblock_buffer.h"

#include "codecs/mpeg4part2/transform.h"
#include "platform/simd/simd.h"

namespace vorlex::mpeg4part2 {
namespace {

using simd::i16x8;

// Rows become columns, so one routine serves both directions: element 1 of a Block lies at element
// 16 of the buffer, one row down.
void copy_transposed(const int16_t* from, int from_stride, int16_t* to, int to_stride) {
  i16x8 lines[Block::kSide];
  for (int i = 0; i < Block::kSide; ++i) lines[i] = simd::load<i16x8>(from + i * from_stride);
  simd::transpose(lines);
  for (int i = 0; i < Block::kSide; ++i) simd::store(to + i * to_stride, lines[i]);
}

}  // namespace

Block load_block(const int16_t* from, int stride) {
  Block block;
  copy_transposed(from, stride, block.coefficients, Block::kSide);
  return block;
}

void store_block(const Block& block, int16_t* to, int stride) {
  copy_transposed(block.coefficients, Block::kSide, to, stride);
}

void idct_in_place(int16_t* block, int stride) {
  Block coefficients = load_block(block, stride);
  idct_store(coefficients, block, stride);
}

void fill_block(int16_t* block, int value) {
  const auto row = simd::splat<i16x8>(static_cast<int16_t>(value));
  for (int y = 0; y < Block::kSide; ++y) simd::store(block + y * kBufferStride, row);
}

void idct_in_buffer(int16_t* block, bool dc_only) {
  // The DC is read before the fill overwrites it, and the other coefficients are ignored.
  dc_only ? fill_block(block, idct_of_dc(block[0])) : idct_in_place(block);
}

void idct_blocks_in_buffer(int16_t* buffer, unsigned pattern, const uint8_t* dc_only) {
  for (int block = 0; block < kBlocksPerMacroblock; ++block) {
    // Blocks outside the pattern keep their contents. Block 3 starts at 1 * 8 * 16 + 8 = 136.
    if ((pattern & pattern_bit(block)) != 0) idct_in_buffer(buffer + buffer_offset(block), dc_only[block] != 0);
  }
}

void copy_out(const int16_t* from, int side, Plane to) {
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; x += Block::kSide) {
      const auto samples = simd::load<i16x8>(from + y * kBufferStride + x);
      // Narrowing turns -5 into 0 and 300 into 255; both halves hold the same eight samples, so
      // one is stored.
      simd::store_half(to.row(y) + x, simd::narrow_sat<uint8_t>(samples, samples));
    }
  }
}

}  // namespace vorlex::mpeg4part2
