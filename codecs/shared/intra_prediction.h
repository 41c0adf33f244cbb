// The intra predictors that H.264, VP8 and RealVideo 3 and 4 have in common (ITU-T H.264 8.3).
//
// A block is given as a Plane at its first sample, in a frame or a work area; its neighbours are read from row -1 and
// column -1. A 4x4 prediction is returned as one vector, row after row, so that the residual can be added before it
// is stored. Larger ones are written in place.
#pragma once

#include <algorithm>
#include <bit>

#include "imgproc/plane.h"
#include "platform/bytes.h"
#include "platform/simd/simd.h"

namespace vorlex::intra {

using simd::i16x8, simd::u8x16;

// (a + 2 * b + c + 2) >> 2
VORLEX_INLINE u8x16 smooth(u8x16 a, u8x16 b, u8x16 c) { return simd::avg_round(simd::avg_floor(a, c), b); }

// Four samples of a column as a word, the lowest one in the low byte.
VORLEX_INLINE uint32_t load_column_upwards(ConstPlane column) {
  return *column.row(3) | *column.row(2) << 8 | *column.row(1) << 16 | uint32_t{*column.row(0)} << 24;
}

// The edge of a 4x4 block is one vector that runs up its left side and along its top:
//
//   4 | 5 6 7 8 9 10 11 12
//   --+--------
//   3 |
//   2 |   lanes 13 to 15 are zero
//   1 |
//   0 |
inline constexpr int kCornerLane = 4;
constexpr int left_lane(int y) { return kCornerLane - 1 - y; }
constexpr int above_lane(int x) { return kCornerLane + 1 + x; }

// `left` as load_column_upwards() gives it; `above` and `above_right` as they lie in memory.
VORLEX_INLINE u8x16 make_edge_4x4(uint32_t left, uint8_t corner, uint32_t above, uint32_t above_right) {
  const simd::u32x4 words = {left, corner | above << 8, above >> 24 | above_right << 8, above_right >> 24};
  return simd::as<uint8_t>(words);
}

// Reads the left, corner and upper neighbours, all of which must be addressable.
VORLEX_INLINE u8x16 load_edge_4x4(ConstPlane block, uint32_t above_right) {
  return make_edge_4x4(load_column_upwards(block.at(-1, 0)), block.row(-1)[-1], load_le<uint32_t>(block.row(-1)),
                       above_right);
}

VORLEX_INLINE u8x16 load_edge_4x4(ConstPlane block) {
  return load_edge_4x4(block, load_le<uint32_t>(block.row(-1) + 4));
}

// Every sample of a directional mode is smooth() of three lanes of the edge, so a mode is data and costs no branch.
struct Tap {
  int a, b, c;
};
constexpr Tap copy_of(int lane) { return {lane, lane, lane}; }
constexpr Tap mean_of(int lane, int other) { return {lane, other, lane}; }
constexpr Tap smoothed(int lane) { return {lane - 1, lane, lane + 1}; }

struct Taps4x4 {
  alignas(16) uint8_t lanes[3][16];
};

// `tap_at(x, y)` gives the Tap of each sample. Lanes outside `first` to `last` stand for the nearest one inside.
constexpr Taps4x4 make_taps(auto tap_at, int first = left_lane(3), int last = above_lane(7)) {
  Taps4x4 taps = {};
  for (int i = 0; i < 16; ++i) {
    const Tap tap = tap_at(i % 4, i / 4);
    taps.lanes[0][i] = std::clamp(tap.a, first, last);
    taps.lanes[1][i] = std::clamp(tap.b, first, last);
    taps.lanes[2][i] = std::clamp(tap.c, first, last);
  }
  return taps;
}

constexpr Tap vertical(int x, int /*y*/) { return copy_of(above_lane(x)); }
constexpr Tap horizontal(int /*x*/, int y) { return copy_of(left_lane(y)); }
constexpr Tap diagonal_down_left(int x, int y) { return smoothed(above_lane(x + y + 1)); }
constexpr Tap diagonal_down_right(int x, int y) { return smoothed(kCornerLane + x - y); }

constexpr Tap vertical_right(int x, int y) {
  const int lane = kCornerLane + x - y / 2;
  if (2 * x - y < -1) return smoothed(left_lane(y - 2));
  return y % 2 == 0 ? mean_of(lane, lane + 1) : smoothed(lane);
}

constexpr Tap horizontal_down(int x, int y) {
  const int lane = kCornerLane - y + x / 2;
  if (2 * y - x < -1) return smoothed(above_lane(x - 2));
  return x % 2 == 0 ? mean_of(lane, lane - 1) : smoothed(lane);
}

constexpr Tap vertical_left(int x, int y) {
  const int lane = above_lane(x + y / 2 + 1);
  return y % 2 == 0 ? mean_of(lane - 1, lane) : smoothed(lane);
}

constexpr Tap horizontal_up(int x, int y) {
  const int lane = left_lane(y + x / 2 + 1);
  return x % 2 == 0 ? mean_of(lane + 1, lane) : smoothed(lane);
}

// The builds with 256-bit vectors, on x86-64, have no instruction for the floor of a mean but do have three operands.
// There the floor of the mean of the outer samples is the complement of the rounded mean of their complements: as
// many instructions or fewer, and no constant of ones, which the compiler makes again at each block.
inline constexpr bool kSmoothsComplements = sizeof(simd::Native<uint8_t>) > sizeof(u8x16);

// smooth() of the complements of a and c.
VORLEX_INLINE u8x16 smooth_complements(u8x16 not_a, u8x16 b, u8x16 not_c) {
  return simd::avg_round(~simd::avg_round(not_a, not_c), b);
}

// smooth(), through the complements where kSmoothsComplements.
VORLEX_INLINE u8x16 smooth_for_build(u8x16 a, u8x16 b, u8x16 c) {
  return kSmoothsComplements ? smooth_complements(~a, b, ~c) : smooth(a, b, c);
}

// The outer taps are looked up in the complement of the edge, where kSmoothsComplements.
VORLEX_INLINE u8x16 predict_4x4(u8x16 edge, const Taps4x4& taps) {
  using simd::load, simd::lookup;
  const u8x16 middle = lookup(edge, load<u8x16>(taps.lanes[1]));
  if constexpr (kSmoothsComplements) {
    const u8x16 complement = ~edge;
    return smooth_complements(lookup(complement, load<u8x16>(taps.lanes[0])), middle,
                              lookup(complement, load<u8x16>(taps.lanes[2])));
  }
  return smooth(lookup(edge, load<u8x16>(taps.lanes[0])), middle, lookup(edge, load<u8x16>(taps.lanes[2])));
}

// The mean of the four samples above and the four to the left. On x86-64 it stays in the vector registers, as the way
// through a general register and back would lengthen the chain from one 4x4 block to the next: the sides, gathered in
// the low half, sum to its first 16-bit lane, whose low byte is then spread.
VORLEX_INLINE u8x16 predict_dc_4x4(u8x16 edge) {
  if constexpr (!simd::kFewerScalarInstructions) {
    constexpr u8x16 kSidesLow = {left_lane(3),  left_lane(2),  left_lane(1), left_lane(0), above_lane(0), above_lane(1),
                                 above_lane(2), above_lane(3), 128,          128,          128,           128,
                                 128,           128,           128,          128};
    const auto sum = simd::as<uint16_t>(simd::sum_halves(simd::lookup(edge, kSidesLow)));
    return simd::lookup(simd::as<uint8_t>((sum + 4) >> 3), u8x16{});
  }
  constexpr u8x16 kSides = {255, 255, 255, 255, 0, 255, 255, 255, 255};
  return simd::splat<u8x16>((simd::sum(edge & kSides) + 4) >> 3);
}

VORLEX_INLINE u8x16 load_4x4(ConstPlane block) {
  return simd::as<uint8_t>(simd::u32x4{load_le<uint32_t>(block.row(0)), load_le<uint32_t>(block.row(1)),
                                       load_le<uint32_t>(block.row(2)), load_le<uint32_t>(block.row(3))});
}

VORLEX_INLINE void store_4x4(Plane block, u8x16 samples) {
  simd::store_quarter<0>(block.row(0), samples);
  simd::store_quarter<1>(block.row(1), samples);
  simd::store_quarter<2>(block.row(2), samples);
  simd::store_quarter<3>(block.row(3), samples);
}

// The predictors below are for a kSide of 8 or 16.

template <int kSide>
VORLEX_INLINE u8x16 load_row(const uint8_t* from) {
  return kSide == 16 ? simd::load<u8x16>(from) : simd::load_half(from);
}

template <int kSide>
VORLEX_INLINE void store_row(uint8_t* to, u8x16 row) {
  kSide == 16 ? simd::store(to, row) : simd::store_half(to, row);
}

template <int kSide, int kRows = kSide>
VORLEX_INLINE void fill_rows(Plane block, u8x16 row) {
#pragma GCC unroll 16
  for (int y = 0; y < kRows; ++y) store_row<kSide>(block.row(y), row);
}

template <int kCount>
VORLEX_INLINE int sum_left(ConstPlane block) {
  int sum = 0;
#pragma GCC unroll 16
  for (int y = 0; y < kCount; ++y) sum += block.row(y)[-1];
  return sum;
}

template <int kSide>
VORLEX_INLINE void predict_vertical(Plane block) {
  fill_rows<kSide>(block, load_row<kSide>(block.row(-1)));
}

template <int kSide>
VORLEX_INLINE void predict_horizontal(Plane block) {
#pragma GCC unroll 16
  for (int y = 0; y < kSide; ++y) store_row<kSide>(block.row(y), simd::splat<u8x16>(block.row(y)[-1]));
}

// The mean of the sides that are there, or mid-grey, in every lane. A missing side is not read.
template <int kSide>
VORLEX_INLINE u8x16 mean_of_sides(ConstPlane block, bool has_above, bool has_left) {
  const int sum = (has_above ? simd::sum(load_row<kSide>(block.row(-1))) : 0) + (has_left ? sum_left<kSide>(block) : 0);
  const int shift = std::countr_zero(unsigned{kSide}) + (has_above && has_left ? 1 : 0);
  const int mean = has_above || has_left ? (sum + (1 << (shift - 1))) >> shift : kMidGrey;
  return simd::splat<u8x16>(mean);
}

template <int kSide>
VORLEX_INLINE void predict_dc(Plane block, bool has_above, bool has_left) {
  fill_rows<kSide>(block, mean_of_sides<kSide>(block, has_above, has_left));
}

struct Slope {
  int x;
  int y;
};

// The weighted differences H and V along the two edges, which each format scales in its own way.
template <int kSide>
VORLEX_INLINE Slope measure_slope(ConstPlane block) {
  constexpr int kCentre = kSide / 2 - 1;
  Slope slope = {};
#pragma GCC unroll 8
  for (int i = 1; i <= kSide / 2; ++i) {
    slope.x += i * (block.row(-1)[kCentre + i] - block.row(-1)[kCentre - i]);
    slope.y += i * (block.row(kCentre + i)[-1] - block.row(kCentre - i)[-1]);
  }
  return slope;
}

// `slope` is in 32nds of a level for each sample.
template <int kSide>
VORLEX_INLINE void predict_plane(Plane block, Slope slope) {
  constexpr int kCentre = kSide / 2 - 1;
  const int first = 16 * (block.row(kSide - 1)[-1] + block.row(-1)[kSide - 1] + 1) - kCentre * (slope.x + slope.y);
  const auto step = simd::splat<i16x8>(slope.y);
  const auto half_row = simd::splat<i16x8>(8 * slope.x);
  i16x8 row = simd::splat<i16x8>(first) + simd::splat<i16x8>(slope.x) * i16x8{0, 1, 2, 3, 4, 5, 6, 7};
#pragma GCC unroll 16
  for (int y = 0; y < kSide; ++y, row += step) {
    store_row<kSide>(block.row(y), simd::narrow_sat<uint8_t, 5>(row, kSide == 16 ? row + half_row : row));
  }
}

}  // namespace vorlex::intra
