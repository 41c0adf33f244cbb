/*
 * Compares the inverse transform of 8 by 8 blocks with a plain model of it. Random blocks from
 * fixed seeds go through plain_idct, which runs all rows before the columns, and by way of
 * load_block through the functions under test. The samples have to agree exactly, so a change of
 * rounding or wrapping shows. One test writes whole macroblocks into a frame, the other adds or
 * stores a lone block.
 */
#include "codecs/mpeg4part2/transform.h"

#include <gmock/gmock.h>

#include <array>
#include <random>

#include "codecs/mpeg4part2/macroblock_buffer.h"

namespace vorlex::mpeg4part2 {
namespace {

using Raster = std::array<int16_t, 64>;

// The plain butterfly, in 32 bits that wrap.
void plain_pass(int16_t* c, int step, bool columns) {
  const auto wrap = [](int64_t x) { return int64_t{static_cast<int32_t>(x)}; };
  // The column pass rounds off three bits, which takes the factors from a scale of 2048 to the 256
  // that c[0] gets.
  const auto rotate = [&](int a, int j, int b, int k) {
    const int64_t sum = c[a * step] * j + c[b * step] * k;
    return columns ? (sum + 4) >> 3 : sum;
  };
  const int64_t x4 = rotate(1, 2841, 7, 565), x5 = rotate(1, 565, 7, -2841);
  const int64_t x6 = rotate(5, 1609, 3, 2408), x7 = rotate(5, 2408, 3, -1609);
  const int64_t x3 = rotate(2, 2676, 6, 1108), x2 = rotate(2, 1108, 6, -2676);
  // The 8192 and 128 are half of what the final shifts by 14 and 8 drop. They sit in x0 because
  // each output contains it once.
  const int64_t x0 = columns ? c[0] * 256 + 8192 : c[0] * 2048 + 128, x1 = c[4 * step] * (columns ? 256 : 2048);
  const int64_t even[] = {x0 + x1 + x3, x0 - x1 + x2, x0 - x1 - x2, x0 + x1 - x3};
  const int64_t odd[] = {x4 + x6, wrap(181 * (x4 - x6 + x5 - x7) + 128) >> 8,
                         wrap(181 * (x4 - x6 - x5 + x7) + 128) >> 8, x5 + x7};
  // All inputs are read by now, so the outputs may overwrite them. A lone DC of 8 becomes 64 after
  // the row pass and 1 after the columns.
  for (int i = 0; i < 4; ++i) {
    c[i * step] = static_cast<int16_t>((even[i] + odd[i]) >> (columns ? 14 : 8));
    c[(7 - i) * step] = static_cast<int16_t>((even[i] - odd[i]) >> (columns ? 14 : 8));
  }
}

Raster plain_idct(Raster block) {
  for (int i = 0; i < 8; ++i) plain_pass(&block[8 * i], 1, false);
  for (int i = 0; i < 8; ++i) plain_pass(&block[i], 8, true);
  return block;
}

// A DC alone, the upper rows alone, everything, or a corner at the top left with gaps, since the transform leaves out
// what lies beyond a corner; from small values up to those that overflow the first pass.
Raster random_block(std::mt19937& random) {
  Raster block = {};
  const int range = std::array{20, 300, 2048, 32768}[random() % 4];
  // The difference wraps as unsigned and the cast brings it back: a remainder of 5 in a range of
  // 20 gives -15.
  const auto value = [&] { return static_cast<int16_t>(random() % (2 * range) - range); };
  if (random() % 2 == 0) {
    const int count = std::array{1, 32, 33, 64}[random() % 4];
    for (int i = 0; i < count; ++i) block[i] = value();
    return block;
  }
  constexpr std::array kSides = {1, 2, 3, 4, 5, 8};
  const int rows = kSides[random() % kSides.size()];
  const int columns = kSides[random() % kSides.size()];
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) block[8 * y + x] = random() % 3 != 0 ? value() : 0;
  }
  return block;
}

TEST(Transform, MacroblockEqualsThePlainButterflyAndIsCleared) {
  std::mt19937 random(1);
  Frame frame;
  ASSERT_TRUE(frame.allocate({2, 2}));
  for (int round = 0; round < 300; ++round) {
    MacroblockCoefficients blocks;
    Raster expected[6];
    unsigned pattern = 0;
    for (int b = 0; b < 6; ++b) {
      const Raster block = random_block(random);
      // The bit stays clear for a block with no more than a DC, even when that DC isn't zero.
      if (block != Raster{block[0]}) pattern |= pattern_bit(b);
      blocks[b] = load_block(block.data(), 8);
      expected[b] = plain_idct(block);
    }
    idct_put_macroblock(blocks, pattern, frame, 1, 1);
    for (int b = 0; b < 6; ++b) {
      const Plane at = b < 4 ? frame.macroblock(0, 1, 1).at(b % 2 * 8, b / 2 * 8) : frame.macroblock(b - 3, 1, 1);
      for (int i = 0; i < 64; ++i) ASSERT_EQ(at.row(i / 8)[i % 8], clamp_to_byte(expected[b][i])) << round << " " << b;
      ASSERT_THAT(blocks[b].coefficients, testing::Each(0));
    }
  }
}

TEST(Transform, LoneBlockIsStoredUnsaturatedOrAdded) {
  std::mt19937 random(2);
  for (int round = 0; round < 200; ++round) {
    Raster block = random_block(random);
    const Raster expected = plain_idct(block);
    Block coefficients = load_block(block.data(), 8);
    std::array<uint8_t, 64> samples;
    samples.fill(100);
    idct_add(coefficients, {samples.data(), 8});
    for (int i = 0; i < 64; ++i) ASSERT_EQ(samples[i], clamp_to_byte(100 + expected[i]));
    // Done last, since it overwrites the block.
    idct_in_place(block.data(), 8);
    ASSERT_EQ(block, expected);
  }
}

}  // namespace
}  // namespace vorlex::mpeg4part2
