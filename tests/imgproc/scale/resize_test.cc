/*
 * Checks qimgp_rsz and qimgp_rsz_rot against rows worked out by hand and against resize_by_model.
 * Most tests go through expect_model, which builds a random source, lets the model fill one
 * picture and the library another of the same shape, and requires them to be equal. The remaining
 * tests cover refusals, where the destination must stay untouched, and the scratch memory. Sizes
 * are written as they are before a turn, and expect_model swaps them when the turn calls for it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/imgproc/scale/model.h"
#include "tests/support/heap.h"

namespace vorlex::test {
namespace {

TEST(Resize, GivesTheWorkedRows) {
  // The last two cases differ only in the option. Between 63 and 255 the run is three long, so the
  // linear weights are 21 and 42 of 64 and give 126 and 189, while the plain blend gives (2 * 63 +
  // 255) / 3 = 127 and (63 + 2 * 255) / 3 = 191.
  const struct {
    std::vector<uint8_t> from, to;
    int option;
  } cases[] = {{{0, 10, 20, 31, 40, 50, 60, 70, 81, 90}, {0, 25, 50, 75}, 0},
               {{0, 90, 30, 200}, {0, 45, 90, 70, 50, 30, 115, 200, 200, 200}, 0},
               {{0, 100}, {0, 25, 25, 25, 100, 100, 100, 100}, 0},
               {{0, 100}, {0, 25, 50, 75, 100, 100, 100, 100}, QIMGP_OPT_MOD1},
               {{0, 192}, {0, 63, 126, 192, 192, 192}, QIMGP_OPT_MOD1},
               {{0, 63, 255}, {0, 31, 63, 126, 189, 255, 255, 255}, QIMGP_OPT_MOD1},
               {{0, 63, 255}, {0, 31, 63, 127, 191, 255, 255, 255}, 0}};
  for (const auto& c : cases) {
    Picture src(QIMGP_CS_YUV400, c.from.size(), 1), dst(QIMGP_CS_YUV400, c.to.size(), 1);
    std::copy(c.from.begin(), c.from.end(), src.at(0, 0, 0));
    dst.img()->option = c.option;
    ASSERT_EQ(qimgp_rsz(src.img(), dst.img()), 0);
    EXPECT_EQ(dst.pixels(), c.to);
  }
}

// Source width and height, then those of the destination before any turn.
struct Sizes {
  int sw, sh, dw, dh;
};

// clang-format off
constexpr Sizes kSizes[] = {
    {76, 36, 38, 18}, {96, 12, 32, 4}, {132, 8, 33, 2}, {210, 12, 35, 2}, {340, 6, 17, 3}, {2, 2, 1, 1},  // whole factors
    {67, 41, 50, 13}, {192, 27, 50, 7}, {64, 48, 32, 30}, {301, 9, 19, 8}, {15, 7, 4, 3}, {9, 9, 1, 2},   // fractions
    {1100, 5, 1031, 3}, {5, 1100, 3, 531}, {530, 3, 1075, 5},                                             // several strips
    {8, 5, 16, 10}, {16, 4, 64, 16}, {21, 13, 37, 70}, {3, 2, 70, 47}, {1, 1, 5, 35},                     // enlargements
    {3, 3, 200, 197}, {2, 4, 601, 9}, {4, 2, 9, 601},                                                     // by 65 and more
    {40, 6, 20, 15}, {41, 6, 17, 6}, {7, 40, 30, 10}, {33, 45, 33, 20}, {19, 5, 19, 11}, {5, 1, 8, 1},    // one way each
    {1, 9, 1, 4}, {4, 4, 3, 3}, {4, 3, 1, 7},
    {80, 27, 40, 10}, {160, 90, 80, 14}, {66, 20, 33, 7}};                                                // halved across only
// clang-format on

void expect_model(int32_t cs, Sizes sizes, int turn, int32_t option, int padding) {
  auto [sw, sh, dw, dh] = sizes;
  if (exchanges_sides(turn)) std::swap(dw, dh);
  // The destination gets three times the padding of the source, so for a nonzero padding mixing up
  // the two strides shows in the result.
  Picture src(cs, sw, sh, padding), dst(cs, dw, dh, 3 * padding), expected(cs, dw, dh, 3 * padding);
  resize_by_model(src.randomise(sw + dh), expected, turn, option == QIMGP_OPT_MOD1);
  dst.img()->option = option;
  // A failed ASSERT leaves only this helper, and the calling test goes on with its next size.
  ASSERT_EQ(turn == 0 ? qimgp_rsz(src.img(), dst.img()) : qimgp_rsz_rot(src.img(), turn, dst.img()), 0);
  EXPECT_EQ(dst.difference_from(expected), "") << "format " << cs << ", " << sw << "x" << sh << " to " << dw << "x"
                                               << dh << ", turn " << turn << ", option " << option;
}

TEST(Resize, MatchesTheModel) {
  for (const int32_t cs : {QIMGP_CS_YUV420, QIMGP_CS_NV21, QIMGP_CS_RGB565, QIMGP_CS_BGR888, QIMGP_CS_ARGB8888}) {
    for (const Sizes sizes : kSizes) {
      expect_model(cs, sizes, QIMGP_ROT_NONE, 0, 0);
      // RGB565 takes an even padding, since its pixels are two bytes wide.
      expect_model(cs, sizes, QIMGP_ROT_NONE, QIMGP_OPT_MOD1, cs == QIMGP_CS_RGB565 ? 2 : 1);
    }
    // Equal sizes involve no scaling, so this must come out as a plain copy.
    expect_model(cs, {37, 5, 37, 5}, QIMGP_ROT_NONE, 0, 2);
  }
}

TEST(Resize, MatchesTheModelWhenTurning) {
  for (const int turn : {QIMGP_ROT_90L, QIMGP_ROT_90R, QIMGP_ROT_180}) {
    for (const Sizes sizes : kSizes) {
      expect_model(QIMGP_CS_YUV444, sizes, turn, 0, 0);
      expect_model(QIMGP_CS_NV12, sizes, turn, QIMGP_OPT_MOD1, 1);
    }
    // The size before the turn equals that of the source, which leaves a pure rotation of 9x20
    // into 20x9.
    expect_model(QIMGP_CS_RGB565, {9, 20, 9, 20}, turn, 0, 2);
  }
}

TEST(Resize, MatchesTheModelForEveryShortRow) {
  for (int sw = 1; sw <= 24; ++sw) {
    for (int dw = 1; dw <= 24; ++dw) {
      // Three rows to two is never a whole factor, so a narrower output always takes the
      // fractional reduction on both sides. Any other width is enlarged or kept while the rows
      // shrink on their own.
      for (const int32_t cs : {QIMGP_CS_YUV400, QIMGP_CS_RGB888}) expect_model(cs, {sw, 3, dw, 2}, 0, 0, 0);
    }
  }
}

// The kernels multiply where the formula divides.
TEST(Resize, BlendsEveryDifferenceExactly) {
  // Each value fills two columns, one rising from 0 to it and one falling back, so the 512 columns
  // hold every difference from -255 to 255. The width stays the same and only the vertical blend
  // is at work.
  Grid steps(2);
  for (int value = 0; value < 256; ++value) {
    steps[0].insert(steps[0].end(), {0, value});
    steps[1].insert(steps[1].end(), {value, 0});
  }
  Picture src(QIMGP_CS_YUV400, 512, 2);
  write_channel(src, 0, 0, steps);
  // For whole factors the run equals k. The list has both sides of a change in the model's ramp
  // step, such as 22 and 23, and lengths past 64 where the ramp is capped.
  for (const int k : {2, 3, 5, 7, 13, 14, 22, 23, 32, 64, 127, 254, 255, 256, 300}) {
    for (const bool linear : {false, true}) {
      Picture dst(QIMGP_CS_YUV400, 512, 2 * k), expected(QIMGP_CS_YUV400, 512, 2 * k);
      resize_by_model(src, expected, QIMGP_ROT_NONE, linear);
      dst.img()->option = linear ? QIMGP_OPT_MOD1 : 0;
      ASSERT_EQ(qimgp_rsz(src.img(), dst.img()), 0);
      EXPECT_EQ(dst.difference_from(expected), "") << "factor " << k << ", linear " << linear;
    }
  }
}

TEST(Resize, TakesSixteenBitsOnlyByWholeFactors) {
  for (const Sizes sizes : {Sizes{4, 4, 2, 2}, {76, 12, 38, 4}, {1120, 4, 280, 2}, {90, 8, 10, 4}, {6, 4, 6, 4}}) {
    expect_model(QIMGP_CS_P010LE, sizes, QIMGP_ROT_NONE, 0, 2);
  }
  Picture src(QIMGP_CS_P010LE, 16, 8);
  // Each size fails in its own way: one side unchanged in the first two, a fractional width, a
  // fractional height, and an enlarged width.
  for (const auto& [width, height] : {std::pair{8, 8}, {16, 4}, {6, 4}, {8, 3}, {32, 4}}) {
    Picture dst(QIMGP_CS_P010LE, width, height);
    EXPECT_EQ(qimgp_rsz(src.img(), dst.img()), QIMGP_ERR_UNSUPPORTED) << width << "x" << height;
    EXPECT_TRUE(dst.is_untouched());
  }
}

TEST(Resize, MirrorsOnlyAtTheSameSize) {
  Picture src(QIMGP_CS_YUV420, 12, 8), expected(QIMGP_CS_YUV420, 7, 11);
  resize_by_model(src.randomise(), expected, QIMGP_ROT_NONE, false);
  // With a change of size these types, even 6 and -1, are accepted and yield plain scaling. At
  // equal sizes rotate_test.cc expects -1 and 6 to be refused.
  for (const int type : {0, 4, 5, 6, -1}) {
    Picture dst(QIMGP_CS_YUV420, 7, 11);
    ASSERT_EQ(qimgp_rsz_rot(src.img(), type, dst.img()), 0);
    EXPECT_EQ(dst.difference_from(expected), "") << type;
  }
  expect_model(QIMGP_CS_YUV420, {12, 8, 12, 8}, QIMGP_ROT_HORI, 0, 0);
}

TEST(Resize, RefusesWhatItCannotScale) {
  const struct {
    // The last two columns are the results of qimgp_rsz and qimgp_rsz_rot. The RGB888 row shows
    // that turning reports the format ahead of the negative width, giving -3 instead of -1.
    int32_t from, to, width, plain, turning;
  } cases[] = {{QIMGP_CS_NV12, QIMGP_CS_NV21, 4, -1, -1},           {QIMGP_CS_YUV420, QIMGP_CS_YUV420, 0, -1, -1},
               {QIMGP_CS_RGB888, QIMGP_CS_RGB888, -4, -1, -3},      {QIMGP_CS_T64X32, QIMGP_CS_T64X32, 4, -3, -3},
               {QIMGP_CS_UYVY, QIMGP_CS_UYVY, 8, -3, -3},           {QIMGP_CS_PIX16_A, QIMGP_CS_PIX16_A, 4, -3, -3},
               {QIMGP_CS_YUV420P16, QIMGP_CS_YUV420P16, 4, -3, -3}, {-1, -1, 4, -3, -3}};
  for (const auto& c : cases) {
    Picture src(QIMGP_CS_YUV420, 8, 8), dst(QIMGP_CS_YUV420, 8, 8);
    src.randomise().img()->cs = c.from;
    // The copy still points at the planes of dst, so is_untouched also covers writes made through
    // it.
    qimgp_img to = *dst.img();
    to.cs = c.to;
    to.width[0] = c.width;
    EXPECT_EQ(qimgp_rsz(src.img(), &to), c.plain) << c.from;
    EXPECT_EQ(qimgp_rsz_rot(src.img(), QIMGP_ROT_90L, &to), c.turning) << c.from;
    EXPECT_TRUE(dst.is_untouched());
  }
}

TEST(Resize, AllocatesOneScratchThatFitsEveryPlane) {
  Picture src(QIMGP_CS_NV12, 3, 1), dst(QIMGP_CS_NV12, 5, 5);
  src.randomise();
  HeapWatch heap;
  heap.fail_allocation(1);
  EXPECT_EQ(qimgp_rsz(src.img(), dst.img()), QIMGP_ERR_PARAM);
  // The failure is armed anew for each call, so that the turning path meets it too.
  heap.fail_allocation(1);
  EXPECT_EQ(qimgp_rsz_rot(src.img(), QIMGP_ROT_90R, dst.img()), QIMGP_ERR_PARAM);
  EXPECT_TRUE(dst.is_untouched());

  // Here it is the later planes that need by far the most.
  Picture large_src(QIMGP_CS_YUV444, 40, 30), large_dst(QIMGP_CS_YUV444, 90, 50);
  // Plane 0 now needs scratch for one row of 90, but the later planes for 30 rows. A size taken
  // from the first plane would miss the 90 * 30 bytes expected below.
  large_src.randomise().img()->height[0] = 1;
  // Clears the armed failure and the count, so that only the next call is measured.
  heap.allocations = heap.failing = 0;
  EXPECT_EQ(qimgp_rsz(large_src.img(), large_dst.img()), 0);
  EXPECT_EQ(heap.allocations, 1);
  EXPECT_GE(heap.peak_bytes, 90 * 30);
  EXPECT_EQ(heap.live_bytes, 0);
}

}  // namespace
}  // namespace vorlex::test
