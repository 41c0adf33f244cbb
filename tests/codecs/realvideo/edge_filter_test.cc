#include <gtest/gtest.h>

#include <random>

#include "codecs/realvideo/rv34/edge_filter_rv40.h"

namespace vorlex::realvideo::rv34::rv40 {
namespace {

// The strong filter's mean over its whole range, brightest samples and largest rounding included, where a sum in 16
// bits has least room.
TEST(RealVideo4Filter, WeighsTheStrongFilterOverTheWholeRange) {
  std::minstd_rand random(1);
  for (int round = 0; round < 64; ++round) {
    const auto samples = [&] {
      u8x16 v;
      for (int i = 0; i < 16; ++i) v[i] = static_cast<uint8_t>(round == 0 ? 255 : 255 - random() % (4 * round));
      return v;
    };
    const u8x16 a = samples(), b = samples(), c = samples(), d = samples(), e = samples();
    const u8x16 rounding = splat<u8x16>(static_cast<uint8_t>(round == 0 ? 96 : 32 + random() % 65));
    const u8x16 mean = weighted_mean(a, b, c, d, e, rounding);
    for (int i = 0; i < 16; ++i) {
      ASSERT_EQ(mean[i], (26 * (a[i] + b[i] + c[i]) + 25 * (d[i] + e[i]) + rounding[i]) >> 7) << round << " " << i;
    }
  }
}

}  // namespace
}  // namespace vorlex::realvideo::rv34::rv40
