/*
 * Checks the block layer and the edge filter of the Windows Media codecs against results worked
 * out separately. The block tests give hand-written bits and the pattern or levels that must come
 * out of them. The filter test runs random lines through the vector code and through plain_step(),
 * a scalar form of the same formula, and compares the two samples next to the edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codecs/shared/windows_media_block.h"
#include "codecs/shared/windows_media_filter.h"
#include "tests/support/bit_writer.h"

namespace vorlex::windows_media {
namespace {

// The top four bits are the luma blocks, row by row, and the low two pass through. A luma bit is
// predicted from the block on its left if the blocks above and above left agree, else from the one
// above, and the first argument flips it. In the second case 0b010000 on the left sets the upper
// two blocks, and the lower two stay clear.
TEST(WindowsMediaBlock, PatternBitsFollowTheirNeighbours) {
  EXPECT_EQ(predict_pattern(0, 0, 0, 0), 0U);
  EXPECT_EQ(predict_pattern(0b100001, 0, 0, 0), 0b111101U);
  EXPECT_EQ(predict_pattern(0, 0b010000, 0, 0), 0b110000U);
  EXPECT_EQ(predict_pattern(0, 0b010100, 0, 0b000100), 0U);
  EXPECT_EQ(predict_pattern(0b000010, 0, 0b001000, 0), 0b101010U);
}

TEST(WindowsMediaBlock, ReadsEveryEscape) {
  using Levels = std::vector<std::pair<int, int>>;  // (position, level); none for a failure.
  // In the inter set 10 is (run 0, level 1) and 0111 the same as the last. The largest level of that run is 12, or 3 as
  // the last, and the largest run of that level 26, or 40. In the intra set 1111 is (run 0, level 3), whose level no
  // code has with a run above 7, and 0111 is the last (run 0, level 1). Both sets have the same escape.
  const std::string escape = "0000011 ";
  // After the escape, 1 raises the level of the code that follows, 01 raises its run, and 00
  // spells out last, run and level. Positions start from 1 here, so a last code of run 0 raised by
  // 40 lands on 41 with of_msmpeg4(); of_wmv7() adds one more and gives 42.
  const struct {
    // Some forms put field lengths before the values. With of_wmv7(7), 000 1 means 9 level bits
    // and 00 means 3 run bits, so 010 1 100000000 is run 2, level -256. The case of of_vc1(8,
    // false) has two such escapes, and the second reuses the lengths of the first.
    Escapes escapes;
    std::string bits;
    // A run of 62 ends on position 63, the last of a block. A run of 63 would reach 64 and must
    // fail.
    Levels levels;
    const RunLevelSet* set = &kMidRateInter;
  } cases[] = {
      {Escapes::of_wmv7(4), "10 1  10 0  0111 0", {{1, -1}, {2, 1}, {3, 1}}},
      {Escapes::of_wmv7(4), escape + "1 10 1" + escape + "1 0111 0", {{1, -13}, {2, 4}}},
      {Escapes::of_wmv7(4), escape + "01 0111 0", {{42, 1}}},
      {Escapes::of_msmpeg4(), escape + "01 0111 0", {{41, 1}}},
      {Escapes::of_msmpeg4(), escape + "01 1111 0  0111 0", {{8, 3}, {9, 1}}, &kMidRateIntra},
      {Escapes::of_wmv7(4), escape + "01 1111 0  0111 0", {{9, 3}, {10, 1}}, &kMidRateIntra},
      {Escapes::of_msmpeg4(), escape + "00 1 000011 11111011", {{4, -5}}},
      {Escapes::of_wmv7(7), escape + "00 1 000 1 00 010 1 100000000", {{3, -256}}},
      {Escapes::of_vc1(9, true), escape + "00 1 000 11 00 010 0 10000000000", {{3, 1024}}},
      {Escapes::of_vc1(8, false), escape + "00 0 01 01 0001 0 101" + escape + "00 1 0000 1 011", {{2, 5}, {3, -3}}},
      {Escapes::of_wmv7(8), escape + "00 1 000000 11 111110 0 10000001", {{63, 129}}},
      {Escapes::of_wmv7(8), escape + "00 1 000000 11 111111 0 10000001", {}},
      {Escapes::of_wmv7(4), escape + "1" + escape, {}},
      {Escapes::of_vc1(4, false), "000000000000", {}},
      {Escapes::of_wmv7(4), "00000000011 1", {{2, -2}}},
      {Escapes::of_wmv8(4), "0 00000000100 1", {{1, 1}, {3, -2}}},
  };
  for (auto [escapes, bits, expected, set] : cases) {
    SCOPED_TRACE(bits);
    const test::BitWriter writer = test::BitWriter().put(bits);
    const std::vector<uint8_t> bytes = writer.bytes();
    BitReader reader(bytes);
    Levels levels;
    const bool read =
        read_coefficients(reader, *set, escapes, [&](int at, int level) { levels.emplace_back(at, level); });
    EXPECT_EQ(read, !expected.empty());
    EXPECT_EQ(levels, expected);
    // The bytes may hold padding after the last bit written, so the reader has to stop exactly at
    // the written size.
    EXPECT_TRUE(!read || reader.position() == writer.size_in_bits());
  }
}

// For 10 10 10 10 20 20 20 20 and quantiser 5, across is 34 >> 3 = 4 and beside is 0. The step is
// 5 * -4 / 8 = -2, within the limit of -5, and the samples at the edge become 12 and 18. A step
// whose sign differs from the limit's is clamped to 0.
int plain_step(const int (&p)[8], int quantiser) {
  const auto activity = [&](int i) { return (2 * (p[i] - p[i + 3]) - 5 * (p[i + 1] - p[i + 2]) + 4) >> 3; };
  const int across = activity(2);
  const int beside = std::min(std::abs(activity(0)), std::abs(activity(4)));
  if (std::abs(across) >= quantiser || std::abs(across) <= beside) return 0;
  const int limit = (p[3] - p[4]) / 2;
  return std::clamp(5 * ((across < 0 ? -beside : beside) - across) / 8, std::min(limit, 0), std::max(limit, 0));
}

TEST(WindowsMediaFilter, MatchesThePlainFormula) {
  std::minstd_rand random(1);
  for (int round = 0; round < 2000; ++round) {
    const int quantiser = 1 + round % 31;
    // The spread goes from 2 to 256 and the samples end at 255 for each of them. Small spreads
    // keep the activity below the quantiser, and large ones go past it. As 8 and 31 share no
    // factor, 2000 rounds meet every pair of spread and quantiser.
    const int spread = 2 << round % 8;
    int lines[16][8];
    simd::u8x16 samples[8];
    for (int line = 0; line < 16; ++line) {
      for (int i = 0; i < 8; ++i) samples[i][line] = lines[line][i] = 256 - spread + random() % spread;
    }
    filter_edge_lines(samples, quantiser);
    for (int line = 0; line < 16; ++line) {
      const int step = plain_step(lines[line], quantiser);
      // The step is at most half the difference of the two samples, so neither result can leave
      // the range of a byte.
      ASSERT_EQ(samples[3][line], lines[line][3] - step);
      ASSERT_EQ(samples[4][line], lines[line][4] + step);
    }
  }
}

}  // namespace
}  // namespace vorlex::windows_media
