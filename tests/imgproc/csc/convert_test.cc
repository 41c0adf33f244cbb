#include <gtest/gtest.h>

#include "common/math.h"
#include "tests/support/picture.h"

namespace vorlex::test {
namespace {

TEST(Convert, Yuv420ToRgbaFollowsTheFormula) {
  for (const int width : {8, 33, 511}) {
    Picture src(QIMGP_CS_YUV420, width, 201, 5), dst(QIMGP_CS_RGBA8888, width, 201, 4);
    Picture expected(QIMGP_CS_RGBA8888, width, 201, 4);
    src.randomise();
    for (int y = 0; y < src.height(); ++y) {
      for (int x = 0; x < width; ++x) {
        const int luma = 298 * (*src.at(0, x, y) - 16) + 128;
        const int u = *src.at(1, x / 2, y / 2) - 128, v = *src.at(2, x / 2, y / 2) - 128;
        const uint8_t pixel[] = {clamp_to_byte((luma + 409 * v) >> 8), clamp_to_byte((luma - 100 * u - 208 * v) >> 8),
                                 clamp_to_byte((luma + 516 * u) >> 8), 255};
        std::copy_n(pixel, 4, expected.at(0, x, y));
      }
    }
    ASSERT_EQ(qimgp_csc(src.img(), dst.img()), 0);
    EXPECT_EQ(dst.difference_from(expected), "") << width;
  }
}

}  // namespace
}  // namespace vorlex::test
