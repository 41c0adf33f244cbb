// The spatial prediction of an X8 block.
#pragma once

#include "codecs/mpeg4part2/wmv8/x8/orientation.h"
#include "imgproc/plane.h"
#include "platform/bytes.h"
#include "platform/simd/simd.h"

namespace vorlex::wmv8::x8 {

inline constexpr int kBlockSide = 8;

// The samples around a block, by their lanes:
//
//               far_above 0 ... 7
//        corner above     0 ... 7 8 ... 15
//   left 7   15 +-------------+
//        :    : |             |
//        0    8 +-------------+
struct Surroundings {
  simd::u8x16 left;
  simd::u8x16 above;
  simd::u8x16 far_above;
  uint8_t corner;
};

// The sides of its plane that a block touches.
struct Borders {
  bool left;
  bool top;
  bool right;
};

VORLEX_INLINE simd::u8x16 load_left_columns(ConstPlane block) {
  const auto pair = [block](int y) { return load_le<uint16_t>(block.row(y) - 2); };
  const simd::u16x8 pairs = {pair(7), pair(6), pair(5), pair(4), pair(3), pair(2), pair(1), pair(0)};
  return simd::lookup(simd::as<uint8_t>(pairs), simd::u8x16{0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15});
}

VORLEX_INLINE simd::u8x16 load_row_above(ConstPlane block, bool at_right) {
  if (!at_right) return simd::load<simd::u8x16>(block.row(-1));
  return simd::lookup(simd::load_half(block.row(-1)), simd::u8x16{0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7});
}

// A missing side is the mean of the other.
VORLEX_INLINE Surroundings x8_setup_comp(ConstPlane block, Borders borders) {
  using namespace simd;
  if (!borders.left && !borders.top) [[likely]] {
    return {load_left_columns(block), load_row_above(block, borders.right), load_half(block.row(-2)),
            block.row(-1)[-1]};
  }
  const auto mean_of = [](u8x16 half) { return splat<u8x16>((sum(half) + 4) >> 3); };
  if (!borders.top) {
    const u8x16 mean = mean_of(load_half(block.row(-1)));
    return {mean, load_row_above(block, borders.right), load_half(block.row(-2)), mean[0]};
  }
  const u8x16 left = borders.left ? splat<u8x16>(kMidGrey) : load_left_columns(block);
  const u8x16 mean = mean_of(slide<8>(left, u8x16{}));
  return {left, mean, mean, mean[0]};
}

// The sixteen samples that touch the block.
VORLEX_INLINE simd::u8x16 nearest(const Surroundings& around) { return simd::slide<8>(around.left, around.above); }

// Their greatest less their least.
VORLEX_INLINE int range_of(const Surroundings& around) {
  using namespace simd;
  const u8x16 samples = nearest(around);
  // The greatest in the even lanes, and the complement of the least in the odd ones.
  u8x16 extremes = max(zip_low(samples, ~samples), zip_high(samples, ~samples));
  extremes = max(extremes, slide<8>(extremes, extremes));
  extremes = max(extremes, slide<4>(extremes, extremes));
  extremes = max(extremes, slide<2>(extremes, extremes));
  const int both = as<uint16_t>(extremes)[0];
  return (both & 255) + (both >> 8) - 255;
}

// The mean of those, the corner and the next two above.
VORLEX_INLINE uint8_t flat_value_of(const Surroundings& around) {
  constexpr int kNineteenth = 6899;
  const int sum = simd::sum(nearest(around)) + around.corner + around.above[8] + around.above[9];
  return static_cast<uint8_t>((sum + 9) * kNineteenth >> 17);
}

VORLEX_INLINE void x8_put_pel(uint8_t value, Plane block) {
#pragma GCC unroll 8
  for (int y = 0; y < kBlockSide; ++y) simd::store_half(block.row(y), simd::splat<simd::u8x16>(value));
}

void qwmv8t_x8_sc(const Surroundings& around, Orientation orientation, Plane block);

}  // namespace vorlex::wmv8::x8
