// Intra prediction (RFC 6386 section 12).
#pragma once

#include <array>

#include "codecs/vp8/macroblock.h"
#include "codecs/vp8/reconstruction.h"
#include "platform/simd/simd.h"

namespace vorlex::vp8 {

using simd::u8x16;

// left + above - corner, clamped. At most one of the two differences is not 0.
VORLEX_INLINE u8x16 true_motion(u8x16 left, u8x16 above, u8x16 corner) {
  using simd::add_sat, simd::sub_sat;
  return sub_sat(add_sat(left, sub_sat(above, corner)), sub_sat(corner, above));
}

template <int kSide>
VORLEX_INLINE void predict_block(const Place& at, Mode mode, bool has_above, bool has_left) {
  using simd::splat;
  const Plane block = at.block;
  const ConstPlane left = at.left;
  const u8x16 above = kSide == 16 ? simd::load<u8x16>(at.above) : simd::load_half(at.above);
  const auto fill = [block](auto row) {
#pragma GCC unroll 16
    for (int y = 0; y < kSide; ++y)
      kSide == 16 ? simd::store(block.row(y), row(y)) : simd::store_half(block.row(y), row(y));
  };
  if (mode == kDcPred) {
    int left_sum = 0;
#pragma GCC unroll 16
    for (int y = 0; y < kSide; ++y) left_sum += *left.row(y);
    const int above_sum = simd::sum(above);
    const int sum = (has_above ? above_sum : left_sum) + (has_left ? left_sum : above_sum);
    const auto dc = splat<u8x16>(has_above || has_left ? (sum + kSide) / (2U * kSide) : kMidGrey);
    fill([dc](int) { return dc; });
  } else if (mode == kVPred) {
    fill([above](int) { return above; });
  } else if (mode == kHPred) {
    fill([left](int y) { return splat<u8x16>(*left.row(y)); });
  } else {
    const auto corner = splat<u8x16>(at.above[-1]);
    fill([=](int y) { return true_motion(splat<u8x16>(*left.row(y)), above, corner); });
  }
}

// The samples around a sub-block in one vector, from the bottom left round the corner to the top right:
//
//   lane  0  1  2  3  4  5  6  7  8  9  10 11 12 13
//         L3 L3 L2 L1 L0 P  A0 A1 A2 A3 A4 A5 A6 A7
inline constexpr int kCornerLane = 5;

constexpr uint8_t Z = 0x80;
inline constexpr u8x16 kThree[8] = {
    {5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8},       {3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0},
    {6, 7, 8, 9, 7, 8, 9, 10, 8, 9, 10, 11, 9, 10, 11, 12}, {4, 5, 6, 7, 3, 4, 5, 6, 2, 3, 4, 5, 1, 2, 3, 4},
    {Z, Z, Z, Z, 4, 5, 6, 7, 3, Z, Z, Z, 2, 4, 5, 6},       {Z, Z, Z, Z, 6, 7, 8, 9, Z, Z, Z, 10, 7, 8, 9, 11},
    {Z, 4, 5, 6, Z, 3, Z, 4, Z, 2, Z, 3, Z, 1, Z, 2},       {Z, 2, Z, 1, Z, 1, Z, 0, Z, 0, Z, Z, Z, Z, Z, Z}};
inline constexpr u8x16 kTwo[8] = {
    {Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z}, {Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z},
    {Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z}, {Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z},
    {5, 6, 7, 8, Z, Z, Z, Z, Z, 5, 6, 7, Z, Z, Z, Z}, {6, 7, 8, 9, Z, Z, Z, Z, 7, 8, 9, Z, Z, Z, Z, Z},
    {4, Z, Z, Z, 3, Z, 4, Z, 2, Z, 3, Z, 1, Z, 2, Z}, {3, Z, 2, Z, 2, Z, 1, Z, 1, Z, 0, 0, 0, 0, 0, 0}};

// The prediction of a sub-block, in raster order.
VORLEX_INLINE u8x16 qvp8t_ipred_4x4_l(u8x16 edge, SubblockMode mode) {
  using namespace simd;
  if (mode == kBDc) {
    u16x8 sums = add_pairs(lookup(edge, u8x16{1, 2, 3, 4, 6, 7, 8, 9, 1, 2, 3, 4, 6, 7, 8, 9}));
    sums += slide<2>(sums, sums);
    sums += slide<1>(sums, sums);
    return lookup(as<uint8_t>(shift_right_round<3>(as<int16_t>(sums))), u8x16{});
  }
  if (mode == kBTm) {
    return true_motion(lookup(edge, u8x16{4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}),
                       lookup(edge, u8x16{6, 7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9}),
                       lookup(edge, splat<u8x16>(kCornerLane)));
  }
  const u8x16 second = slide<1>(edge, edge);
  const u8x16 third = lookup(edge, u8x16{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13, 13, 13});
  return lookup(avg_round(edge, second), kTwo[mode - kBVe]) |
         lookup(avg_round(avg_floor(edge, third), second), kThree[mode - kBVe]);
}

}  // namespace vorlex::vp8
