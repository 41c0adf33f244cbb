#include "codecs/shared/edge_samples.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlex::test {
namespace {

// Loads kCount samples of each line, inverts them all and stores kChanged; nothing else may change.
template <Edge kEdge, bool kPaired, int kCount, int kChanged>
void check_lines() {
  constexpr int kStride = 48;
  std::vector<uint8_t> picture(kStride * kStride);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = i % 251;
  std::vector<uint8_t> expected = picture;
  const Plane first = Plane{picture.data(), kStride}.at(8, 8), second = first.at(20, 20);
  const auto lines = [&] {
    if constexpr (kPaired) {
      return PairedEdgeLines<kEdge>(first, second);
    } else {
      return EdgeLines<kEdge>(first);
    }
  }();

  simd::u8x16 samples[kCount];
  lines.load(samples);
  for (int i = 0; i < kCount; ++i) {
    const int across = i - kCount / 2;
    for (int line = 0; line < 16; ++line) {
      const Plane from = kPaired && line >= 8 ? second : first;
      const int along = kPaired ? line % 8 : line;
      const Plane at = kEdge == Edge::kVertical ? from.at(across, along) : from.at(along, across);
      ASSERT_EQ(samples[i][line], *at.data) << "sample " << i << " of " << kCount << ", line " << line;
      if (across >= -kChanged / 2 && across < kChanged / 2) {
        expected[at.data - picture.data()] = samples[i][line] = ~*at.data;
      }
    }
  }
  lines.template store<kChanged>(samples);
  EXPECT_EQ(picture, expected) << kChanged << " of " << kCount;
}

template <int kCount, int kChanged>
void check() {
  check_lines<Edge::kHorizontal, false, kCount, kChanged>();
  check_lines<Edge::kHorizontal, true, kCount, kChanged>();
  check_lines<Edge::kVertical, false, kCount, kChanged>();
  check_lines<Edge::kVertical, true, kCount, kChanged>();
}

TEST(EdgeLines, LoadsEachLineIntoItsLaneAndStoresTheChangedSamples) {
  check<4, 2>();
  check<6, 4>();
  check<8, 6>();
  check<10, 8>();
}

}  // namespace
}  // namespace vorlex::test
