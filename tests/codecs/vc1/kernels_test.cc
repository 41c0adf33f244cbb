/*
 * Checks the kernels of the VC-1 decoder against results worked out here. The inverse transform
 * runs on random macroblocks from a fixed seed and has to agree, sample by sample, with a plain
 * matrix version of two passes. Dequantising, edge filtering and the skip to the end of a bit
 * reader run through their exported functions on small inputs, with the expected numbers written
 * out. The tests share no state.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "codecs/vc1/transform.h"
#include "tests/support/guarded_bytes.h"
#include "vorlex/vc1.h"

namespace vorlex::vc1 {
namespace {

using testing::ElementsAre;
using Block = std::array<int, kBlockSize>;

// SMPTE 421M Annex A, from columns of coefficients to rows of samples.
Block plain_transform(const Block& coefficients) {
  // Each row has the first four of its eight factors. The other four mirror them, with the sign
  // turned in the odd rows: 16 15 9 4 goes on with -4 -9 -15 -16.
  constexpr int kBasis[8][4] = {{12, 12, 12, 12},   {16, 15, 9, 4},  {16, 6, -6, -16}, {15, -4, -16, -9},
                                {12, -12, -12, 12}, {9, -16, 4, 15}, {6, -16, 16, -6}, {4, -9, 15, -16}};
  const auto pass = [&](const Block& in, int shift, int extra) {
    Block out;
    for (int line = 0; line < 8; ++line) {
      for (int i = 0; i < 8; ++i) {
        // Half of the divisor rounds to nearest; extra adds 1 more for the last four positions, in
        // the second pass alone.
        int sum = (1 << (shift - 1)) + (i >= 4 ? extra : 0);
        for (int k = 0; k < 8; ++k)
          sum += in[k * 8 + line] * (i < 4 ? kBasis[k][i] : kBasis[k][7 - i] * (k % 2 ? -1 : 1));
        // The first pass, told by its shift of 3, writes its result transposed, so that the second
        // one, which reads in the same way, works along the other direction.
        out[shift == 3 ? line * 8 + i : i * 8 + line] = sum >> shift;
      }
    }
    return out;
  };
  return pass(pass(coefficients, 3, 0), 7, 1);
}

TEST(Vc1Transform, IsExactOverTheWholeRangeOfSamples) {
  std::minstd_rand random(1);
  const auto around_zero = [&](int limit) { return static_cast<int>(random() % (2 * limit + 1)) - limit; };
  Macroblock macroblock;
  macroblock.step = 3;
  int largest = 0;
  for (int round = 0; round < 600; ++round) {
    macroblock.dead_zone = round % 2;
    macroblock.ac_pattern = round % 64;
    Block expected[kBlocks] = {};
    for (int block = 0; block < kBlocks; ++block) {
      expected[block][0] = macroblock.dc[block] = around_zero(2400);
      for (int i = 1; i < kBlockSize && (macroblock.ac_pattern & pattern_bit(block)) != 0; ++i) {
        const int level = macroblock.levels[block][i] = around_zero(round / 16);
        // A level of -2 with a dead zone of 1 gives 3 x -2 - 1 = -7, and 0 stays 0.
        expected[block][i] = 3 * level + std::clamp(level, -1, 1) * macroblock.dead_zone;
      }
      expected[block] = plain_transform(expected[block]);
    }
    Samples samples;
    // Both widths, where the processor has both.
    qvc1td_itrans_mb(macroblock, samples, round % 3 == 0 && simd::has_wide_vectors());
    for (int block = 0; block < kBlocks; ++block) {
      const auto [low, high] = std::ranges::minmax(expected[block]);
      if (low < -512 || high > 511) continue;  // No valid stream has such a block.
      largest = std::max(largest, high);
      for (int i = 0; i < kBlockSize; ++i) {
        ASSERT_EQ(samples.rows[block / 2 * 8 + i / 8][block % 2 * 8 + i % 8], expected[block][i]);
      }
    }
  }
  // Guards against a run in which the skip above leaves just small values to compare.
  EXPECT_GT(largest, 500);
}

TEST(Vc1Exports, DequantisesTheMaskedBlocks) {
  for (const bool uniform : {false, true}) {
    int16_t blocks[kBlocks][kBlockSize] = {{3, 1, 0, -2}, {3, 1}};
    blocks[5][63] = -1;
    qvc1t_dq_mb(blocks[0], 5, 0b100001, 1, uniform, 8);
    // The AC step is 2 x 5 + 1 = 11 and the dead zone adds 5 away from zero, so -2 gives -27; the
    // DC is 3 x 8 = 24. The mask has bits 0 and 5, so block 1 stays as it is.
    const int zone = uniform ? 0 : 5;
    EXPECT_THAT(std::span(blocks[0], 4), ElementsAre(24, 11 + zone, 0, -22 - zone));
    EXPECT_THAT(std::span(blocks[1], 2), ElementsAre(3, 1));
    EXPECT_EQ(blocks[5][63], -11 - zone);
  }
}

TEST(Vc1Exports, TheThirdLineAndTheMaskDecideForASegment) {
  const struct {
    int mask;
    int second_segments_gap;
    std::array<int, 8> steps;
  } cases[] = {
      {3, 16, {3, 3, 3, 3, 3, 3, 3, 3}}, {1, 16, {0, 0, 0, 0, 3, 3, 3, 3}}, {2, 16, {3, 3, 3, 3, 0, 0, 0, 0}},
      {3, 1, {3, 3, 3, 3, 0, 0, 0, 0}},  {3, 40, {3, 3, 3, 3, 0, 0, 0, 0}},
  };
  for (const bool vertical : {false, true}) {
    for (const auto& [mask, gap, steps] : cases) {
      const test::GuardedBytes block(kBlockSize, 100);
      const auto sample = [&](int line, int i) -> uint8_t& {
        return block.data()[vertical ? 8 * line + i : 8 * i + line];
      };
      const auto after = [gap = gap](int line) { return 100 + (line == 6 ? gap : 16); };
      for (int i = 0; i < 32; ++i) sample(i / 4, 4 + i % 4) = after(i / 4);
      (vertical ? qvc1td_df_vblk : qvc1td_df_hblk)(&sample(0, 4), 8, 10, mask);
      for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(sample(line, 3), 100 + steps[line]);
        EXPECT_EQ(sample(line, 4), after(line) - steps[line]);
      }
    }
  }
}

TEST(Vc1Exports, SkippingToTheEndTellsWhetherAByteWasLeft) {
  const uint8_t data[6] = {};
  for (const auto& [bits, result] : {std::pair{1, 0}, {24, 0}, {25, -1}}) {
    qcmn_bsr reader;
    qcmn_bsr_init(&reader, data, sizeof data, nullptr);
    qcmn_bsr_read(&reader, 16);
    qcmn_bsr_read(&reader, bits);
    // The reader stands at bit 17, 40 or 41 of 48. Rounded up to a byte that is 24, 40 or 48, and
    // just the last leaves no byte.
    EXPECT_EQ(qvc1td_bsr_skip_to_align(&reader), result);
    EXPECT_EQ(qcmn_bsr_read1(&reader), -1);
  }
}

}  // namespace
}  // namespace vorlex::vc1
