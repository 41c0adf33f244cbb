/*
 * Records the macroblocks of one picture out of order and checks that complete_rows() counts
 * unbroken rows from the top only, until picture_init() starts again from none.
 */
#include "codecs/h264/picture.h"

#include <gtest/gtest.h>

namespace vorlex::h264 {
namespace {

// Rows of 33 macroblocks cross the words in which the picture keeps what is decoded.
TEST(H264Picture, CountsTheCompleteRowsFromTheTop) {
  constexpr Size kSize = {33, 4};
  Picture picture;
  ASSERT_TRUE(picture.sequence_init(kSize));
  picture.picture_init();
  const auto decode = [&](int first, int end) {
    for (int address = first; address < end; ++address) picture.record(address, {26, kIntra4x4, 0});
  };
  // Addresses 33 to 98 fill rows 1 and 2, which count only once address 0 completes row 0: the
  // result then jumps to 3.
  decode(33, 99);
  EXPECT_EQ(picture.complete_rows(), 0) << "the first row is missing";
  decode(1, 33);
  EXPECT_EQ(picture.complete_rows(), 0) << "its first macroblock is missing";
  decode(0, 1);
  EXPECT_EQ(picture.complete_rows(), 3);
  decode(99, 131);
  EXPECT_EQ(picture.complete_rows(), 3) << "the last macroblock is missing";
  decode(131, 132);
  EXPECT_EQ(picture.complete_rows(), 4);
  picture.picture_init();
  EXPECT_EQ(picture.complete_rows(), 0);
}

}  // namespace
}  // namespace vorlex::h264
