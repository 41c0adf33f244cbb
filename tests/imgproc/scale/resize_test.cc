#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/picture.h"

namespace vorlex::test {
namespace {

TEST(Resize, GivesTheWorkedRows) {
  const struct {
    std::vector<uint8_t> from, to;
    int option;
  } cases[] = {{{0, 10, 20, 31, 40, 50, 60, 70, 81, 90}, {0, 25, 50, 75}, 0},
               {{0, 90, 30, 200}, {0, 45, 90, 70, 50, 30, 115, 200, 200, 200}, 0},
               {{0, 100}, {0, 25, 25, 25, 100, 100, 100, 100}, 0},
               {{0, 100}, {0, 25, 50, 75, 100, 100, 100, 100}, QIMGP_OPT_MOD1}};
  for (const auto& c : cases) {
    Picture src(QIMGP_CS_YUV400, c.from.size(), 1), dst(QIMGP_CS_YUV400, c.to.size(), 1);
    std::copy(c.from.begin(), c.from.end(), src.at(0, 0, 0));
    dst.img()->option = c.option;
    ASSERT_EQ(qimgp_rsz(src.img(), dst.img()), 0);
    EXPECT_EQ(dst.pixels(), c.to);
  }
}

}  // namespace
}  // namespace vorlex::test
