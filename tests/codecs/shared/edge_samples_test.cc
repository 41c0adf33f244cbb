/*
 * Fills a picture with numbered samples, loads lines across an edge into vectors, and checks which
 * lane each sample lands in and which bytes a store changes. check_lines() works out the positions
 * itself with Plane::at(), while check_beside() takes the single load and store as its reference,
 * so its result means little unless the first test passes. Both end by comparing the whole
 * picture, which also catches a write outside the lines.
 */
#include "codecs/shared/edge_samples.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlex::test {
namespace {

// 251 is prime and fits a byte, so rows do not repeat at the strides used here. Wrapping at 256
// would make rows four apart equal at stride 64, and a load from the wrong row could pass unseen.
std::vector<uint8_t> numbered(size_t size) {
  std::vector<uint8_t> samples(size);
  for (size_t i = 0; i < size; ++i) samples[i] = i % 251;
  return samples;
}

// The lines from `first`, and with kPaired from a place further down and right as well.
template <Edge kEdge, bool kPaired>
auto lines_from(Plane first) {
  if constexpr (kPaired) {
    return PairedEdgeLines<kEdge>(first, first.at(20, 20));
  } else {
    return EdgeLines<kEdge>(first);
  }
}

// Loads kCount samples of each line, inverts them all and stores kChanged; nothing else may change.
template <Edge kEdge, bool kPaired, int kCount, int kChanged>
void check_lines() {
  constexpr int kStride = 48;
  std::vector<uint8_t> picture = numbered(kStride * kStride);
  std::vector<uint8_t> expected = picture;
  // The second place is (28, 28), so the farthest line is at 28 + 7 = 35 and the nearest sample at
  // 8 - 5 = 3, both inside the 48 by 48 picture.
  const Plane first = Plane{picture.data(), kStride}.at(8, 8), second = first.at(20, 20);
  const auto lines = lines_from<kEdge, kPaired>(first);

  simd::u8x16 samples[kCount];
  lines.load(samples);
  for (int i = 0; i < kCount; ++i) {
    const int across = i - kCount / 2;
    for (int line = 0; line < 16; ++line) {
      const Plane from = kPaired && line >= 8 ? second : first;
      const int along = kPaired ? line % 8 : line;
      const Plane at = kEdge == Edge::kVertical ? from.at(across, along) : from.at(along, across);
      ASSERT_EQ(samples[i][line], *at.data) << "sample " << i << " of " << kCount << ", line " << line;
      // Half of the changed samples lie on each side of the edge. With kCount 6 and kChanged 4,
      // across runs from -3 to 2 and the samples from -2 to 1 are written.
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

#if VORLEX_SIMD_BYTES == 32
// load_beside() and store_beside() of two places give what load() and store() of each give, one to each half.
template <Edge kEdge, bool kPaired, int kCount, int kChanged>
void check_beside() {
  constexpr int kStride = 64;
  std::vector<uint8_t> picture = numbered(kStride * kStride);
  std::vector<uint8_t> expected = picture;
  const Plane at{picture.data(), kStride}, unchanged{expected.data(), kStride};
  // With pairs on a horizontal edge the right place reaches x = 36 + 20 + 7 = 63, the last column
  // of the picture. The left and right lines do not overlap, so the order of the two single stores
  // below has no effect.
  const auto left = lines_from<kEdge, kPaired>(at.at(8, 8)), right = lines_from<kEdge, kPaired>(at.at(36, 12));
  const auto left_alone = lines_from<kEdge, kPaired>(unchanged.at(8, 8));
  const auto right_alone = lines_from<kEdge, kPaired>(unchanged.at(36, 12));

  simd::u8x16 alone[2][kCount];
  left_alone.load(alone[0]);
  right_alone.load(alone[1]);
  simd::Vector<uint8_t, 32> both[kCount];
  left.load_beside(right, both);
  for (int i = 0; i < kCount; ++i) {
    for (int lane = 0; lane < 16; ++lane) {
      ASSERT_EQ(both[i][lane], alone[0][i][lane]) << "sample " << i << " of " << kCount << ", line " << lane;
      ASSERT_EQ(both[i][16 + lane], alone[1][i][lane]) << "sample " << i << " of " << kCount << ", line " << lane;
    }
    // No byte equals its own inverse, so a sample that the store leaves out shows up in the
    // comparison.
    both[i] = ~both[i];
    alone[0][i] = ~alone[0][i];
    alone[1][i] = ~alone[1][i];
  }
  left.template store_beside<kChanged>(right, both);
  left_alone.template store<kChanged>(alone[0]);
  right_alone.template store<kChanged>(alone[1]);
  EXPECT_EQ(picture, expected) << kChanged << " of " << kCount;
}

TEST(EdgeLines, LoadsAndStoresTheLinesOfTwoPlacesBesideEachOther) {
  check_beside<Edge::kHorizontal, false, 4, 4>();
  check_beside<Edge::kVertical, false, 4, 4>();
  check_beside<Edge::kVertical, true, 4, 4>();
  check_beside<Edge::kVertical, false, 8, 6>();
  check_beside<Edge::kHorizontal, true, 8, 6>();
  check_beside<Edge::kHorizontal, false, 16, 16>();
  check_beside<Edge::kHorizontal, true, 16, 16>();
}
#endif

}  // namespace
}  // namespace vorlex::test
