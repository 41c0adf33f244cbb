/*
 * Checks rotation, mirroring and plain copying at unchanged size. The table of byte routines is
 * tried on a plane worked out by hand, and qimgp_rot is then compared with resize_by_model over
 * several formats, sizes and all six turns. Further tests pin down which error a bad index or
 * format gives, and how copying treats strides.
 */
#include <gtest/gtest.h>

#include "tests/imgproc/scale/model.h"
#include "vorlex/qimgp_scale.h"

namespace vorlex::test {
namespace {

TEST(Rotate, GivesTheWorkedPlanes) {
  // The first entry is both the 3x2 source and the result of turn 0. Entries 1 and 2 are two
  // samples wide and three high.
  const std::vector<uint8_t> expected[] = {{1, 2, 3, 4, 5, 6}, {3, 6, 2, 5, 1, 4}, {4, 1, 5, 2, 6, 3},
                                           {6, 5, 4, 3, 2, 1}, {3, 2, 1, 6, 5, 4}, {4, 5, 6, 1, 2, 3}};
  for (int turn = 0; turn < 6; ++turn) {
    std::vector<uint8_t> result(6);
    qimgp_tbl_fn_rot_8b[turn](expected[0].data(), 3, 2, 3, exchanges_sides(turn) ? 2 : 3, result.data());
    EXPECT_EQ(result, expected[turn]) << turn;
  }
}

TEST(Rotate, MatchesTheModel) {
  const std::pair<int, int> sizes[] = {{1, 1},  {5, 20}, {20, 5}, {3, 3},   {4, 4},
                                       {15, 9}, {16, 8}, {17, 7}, {33, 65}, {139, 131}};
  for (const int32_t cs :
       {QIMGP_CS_YUV400, QIMGP_CS_YUV420, QIMGP_CS_NV12, QIMGP_CS_RGB565, QIMGP_CS_RGB888, QIMGP_CS_RGBA8888}) {
    for (const auto& [width, height] : sizes) {
      for (int turn = 0; turn < 6; ++turn) {
        // Gives 0, 2 or 4, always even, so that the two-byte pixels of RGB565 stay aligned from
        // row to row.
        const int padding = height % 3 * 2;
        const int dw = exchanges_sides(turn) ? height : width;
        const int dh = exchanges_sides(turn) ? width : height;
        Picture src(cs, width, height, padding), dst(cs, dw, dh, 2 * padding), expected(cs, dw, dh, 2 * padding);
        // With equal sizes the model's scaling changes no sample, which leaves only the turn.
        resize_by_model(src.randomise(), expected, turn, false);
        ASSERT_EQ(qimgp_rot(src.img(), turn, dst.img()), 0);
        EXPECT_EQ(dst.difference_from(expected), "")
            << "format " << cs << ", " << width << "x" << height << ", turn " << turn;
      }
    }
  }
}

TEST(Rotate, RefusesUnknownIndexesAndFormats) {
  Picture src(QIMGP_CS_YUV420, 8, 8), dst(QIMGP_CS_YUV420, 8, 8);
  src.randomise();
  for (const int index : {-1, 6, INT32_MIN}) {
    EXPECT_EQ(qimgp_rot(src.img(), index, dst.img()), QIMGP_ERR_PARAM);
    EXPECT_EQ(qimgp_rsz_rot(src.img(), index, dst.img()), QIMGP_ERR_PARAM);
  }
  for (const int32_t cs : {-1, -200, 11, 100, 199, 300, 399, 600, 601}) {
    // Only the source changes format, yet the answer is unsupported and not a complaint about the
    // mismatch with dst.
    src.img()->cs = cs;
    EXPECT_EQ(qimgp_rot(src.img(), QIMGP_ROT_180, dst.img()), QIMGP_ERR_UNSUPPORTED) << cs;
  }
  EXPECT_TRUE(dst.is_untouched());
}

TEST(Copy, TakesPlanarAndTwoByteFormats) {
  for (const int32_t cs : {QIMGP_CS_YUV400, QIMGP_CS_YUV420, QIMGP_CS_NV21, QIMGP_CS_BGR565}) {
    for (const int padding : {0, 6}) {
      Picture src(cs, 21, 5), dst(cs, 21, 5, padding), expected(cs, 21, 5, padding);
      resize_by_model(src.randomise(), expected, QIMGP_ROT_NONE, false);
      ASSERT_EQ(qimgp_cpy(src.img(), dst.img()), 0);
      EXPECT_EQ(dst.difference_from(expected), "") << cs;
    }
  }
  Picture src(QIMGP_CS_RGB888, 4, 4), same(QIMGP_CS_RGB888, 4, 4), other(QIMGP_CS_BGR888, 4, 4);
  EXPECT_EQ(qimgp_cpy(src.img(), same.img()), QIMGP_ERR_UNSUPPORTED);
  // Differing formats are reported first, although RGB888 cannot be copied to its own kind either.
  EXPECT_EQ(qimgp_cpy(src.img(), other.img()), QIMGP_ERR_PARAM);
}

TEST(Copy, RoundsTheStridesOfWordsDown) {
  const uint8_t src[] = {1, 2, 3, 4};
  std::vector<uint8_t> dst(7);
  // The strides of 3 and 5 bytes become one and two words. The second row is therefore read from
  // byte 2 and written at byte 4, and the bytes between rows keep their zeros.
  qimgp_cpy_16b(src, 1, 2, 3, 5, dst.data());
  EXPECT_EQ(dst, (std::vector<uint8_t>{1, 2, 0, 0, 3, 4, 0}));
}

}  // namespace
}  // namespace vorlex::test
