// Intra prediction (ITU-T H.264 8.3). Blocks lie in the work area, where even a missing neighbour can be read.
#pragma once

#include <array>
#include <type_traits>

#include "codecs/h264/macroblock.h"
#include "codecs/shared/intra_prediction.h"

namespace vorlex::h264 {

using simd::u8x16;

inline constexpr intra::Taps4x4 kTaps4x4[kBlockModes] = {
    intra::make_taps(intra::vertical),
    intra::make_taps(intra::horizontal),
    {},
    intra::make_taps(intra::diagonal_down_left),
    intra::make_taps(intra::diagonal_down_right),
    intra::make_taps(intra::vertical_right),
    intra::make_taps(intra::horizontal_down),
    intra::make_taps(intra::vertical_left),
    intra::make_taps(intra::horizontal_up),
};

// The mean of those sides of a block that are there, from the sums of their 1 << kLog2 samples.
template <int kLog2>
VORLEX_INLINE uint8_t mean_of_sides(int left, int above, int neighbours) {
  if ((neighbours & kAboveAndLeft) == 0) return kMidGrey;
  if ((neighbours & kLeft) == 0) left = above;
  if ((neighbours & kAbove) == 0) above = left;
  return (left + above + (1 << kLog2)) >> (kLog2 + 1);
}

VORLEX_INLINE u8x16 q264t_ipred_4x4_l(u8x16 edge, int mode, int neighbours) {
  constexpr u8x16 kLeftLanes = {255, 255, 255, 255};
  constexpr u8x16 kAboveLanes = {0, 0, 0, 0, 0, 255, 255, 255, 255};
  if (mode != kDc) return intra::predict_4x4(edge, kTaps4x4[mode]);
  if ((neighbours & kAboveAndLeft) == kAboveAndLeft) [[likely]] {
    return intra::predict_dc_4x4(edge);
  }
  return simd::splat<u8x16>(mean_of_sides<2>(simd::sum(edge & kLeftLanes), simd::sum(edge & kAboveLanes), neighbours));
}

// The edge of an 8x8 block is numbered up its left side (0 to 7), through the corner and along its top (9 to 24). Each
// pair of rows needs at most 16 neighbouring places of it, so it is predicted like a 4x4 block from a window of them.
namespace edge_8x8 {

inline constexpr int kCorner = 8;
constexpr int left(int y) { return kCorner - 1 - y; }
constexpr int above(int x) { return kCorner + 1 + x; }

constexpr bool uses_top_only(int mode) {
  return mode == kVertical || mode == kDiagonalDownLeft || mode == kVerticalLeft;
}

// The first place of the window of a pair of rows. Only the first pair can reach place 16 from the left side.
constexpr int window_start(int mode, int pair) {
  if (uses_top_only(mode)) return above(0);
  return pair == 0 ? 1 : 0;
}

// 8.3.2.2.2 to 8.3.2.2.10
constexpr intra::Tap tap_at(int mode, int x, int y) {
  using intra::copy_of, intra::smoothed;
  const auto between_or_at = [](int parity, int place, int step) {
    return parity % 2 == 0 ? intra::mean_of(place, place + step) : smoothed(place);
  };
  switch (mode) {
    case kHorizontal: return copy_of(left(y));
    case kDiagonalDownLeft: return smoothed(above(x + y + 1));
    case kDiagonalDownRight: return smoothed(kCorner + x - y);
    case kVerticalRight:
      return 2 * x - y < -1 ? smoothed(left(y - 2 * x - 2)) : between_or_at(y, kCorner + x - y / 2, 1);
    case kHorizontalDown:
      return 2 * y - x < -1 ? smoothed(above(x - 2 * y - 2)) : between_or_at(x, kCorner - y + x / 2, -1);
    case kVerticalLeft: return between_or_at(y, above(x + y / 2 + 1), -1);
    case kHorizontalUp: return between_or_at(x, left(y + x / 2 + 1), 1);
    default: return copy_of(above(x));
  }
}

// The places of the left side that the pairs of rows of kHorizontal repeat.
inline constexpr auto kHorizontalPairs = [] {
  std::array<std::array<uint8_t, 16>, 4> pairs = {};
  for (int pair = 0; pair < 4; ++pair) {
    for (int i = 0; i < 16; ++i) pairs[pair][i] = left(2 * pair + i / 8);
  }
  return pairs;
}();

struct Mode {
  intra::Taps4x4 pairs[4];
  alignas(16) uint8_t top_only_mask[16];
};

inline constexpr auto kModes = [] {
  std::array<Mode, kBlockModes> modes = {};
  for (int mode = 0; mode < kBlockModes; ++mode) {
    for (int pair = 0; pair < 4; ++pair) {
      const auto tap_in_window = [=](int x, int y) {
        const intra::Tap tap = tap_at(mode, x + 4 * (y % 2), 2 * pair + y / 2);
        const int start = window_start(mode, pair);
        return intra::Tap{tap.a - start, tap.b - start, tap.c - start};
      };
      modes[mode].pairs[pair] = intra::make_taps(tap_in_window, 0, 15);
    }
    std::fill_n(modes[mode].top_only_mask, 16, uses_top_only(mode) ? 255 : 0);
  }
  return modes;
}();

}  // namespace edge_8x8

// 8x8 samples, two rows in each vector.
struct Block8x8 {
  u8x16 pairs[4];
};

// The last lane of each vector, as a lane of T, in the last kCount lanes of one vector, the first vector's first.
template <class T, size_t kCount>
VORLEX_INLINE u8x16 last_lanes(const u8x16 (&v)[kCount]) {
  using simd::as;
  if constexpr (kCount == 1) {
    return v[0];
  } else {
    using Wider = std::conditional_t<sizeof(T) == 1, uint16_t, std::conditional_t<sizeof(T) == 2, uint32_t, uint64_t>>;
    u8x16 pairs[kCount / 2];
#pragma GCC unroll 4
    for (size_t i = 0; i < kCount / 2; ++i)
      pairs[i] = as<uint8_t>(simd::zip_high(as<T>(v[2 * i]), as<T>(v[2 * i + 1])));
    return last_lanes<Wider>(pairs);
  }
}

// The samples left of an 8x8 block in its lanes 0 to 7, from the lowest one up, as the block's edge begins. On x86-64
// the rows of the neighbour are loaded whole, as they were stored, and their last samples are gathered by shuffles:
// fewer instructions than a byte at a time.
VORLEX_INLINE u8x16 load_left_8x8(ConstPlane block) {
  using simd::as;
  if constexpr (!simd::kFewerScalarInstructions) {
    u8x16 rows[8];
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) rows[y] = simd::load<u8x16>(block.row(7 - y) - 16);
    const auto column = as<uint64_t>(last_lanes<uint8_t>(rows));
    return as<uint8_t>(simd::zip_high(column, column));
  }
  return as<uint8_t>(
      simd::u32x4{intra::load_column_upwards(block.at(-1, 4)), intra::load_column_upwards(block.at(-1, 0))});
}

// The right column of a predicted 8x8 block, as load_left_8x8() gives it: the block to the right is predicted before
// this one is stored.
VORLEX_INLINE u8x16 right_column_8x8(const Block8x8& block) {
  using simd::lookup;
  constexpr uint8_t kNone = 0x80;
  const auto rows = [](int lower, int upper) {
    auto lanes = simd::splat<u8x16>(kNone);
    lanes[lower] = 15;
    lanes[upper] = 7;
    return lanes;
  };
  return lookup(block.pairs[3], rows(0, 1)) | lookup(block.pairs[2], rows(2, 3)) | lookup(block.pairs[1], rows(4, 5)) |
         lookup(block.pairs[0], rows(6, 7));
}

// `left` as load_left_8x8() gives it, `corner` the sample above and left of the block, and `top` the 16 samples above
// the block and beyond it.
VORLEX_INLINE Block8x8 q264t_ipred_8x8_l(u8x16 left, int corner, u8x16 top, int mode, int neighbours) {
  using intra::smooth_for_build, simd::as, simd::lookup, simd::slide;
  constexpr u8x16 kBefore = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  constexpr u8x16 kAfter = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15};

  // 8.3.2.2.1. Without the corner, each side repeats its own first sample.
  const bool has_corner = (neighbours & kAboveLeft) != 0;
  const u8x16 from_corner = has_corner ? slide<15>(simd::splat<u8x16>(corner), top) : lookup(top, kBefore);
  const u8x16 smooth_top = smooth_for_build(from_corner, top, lookup(top, kAfter));
  if (mode == kVertical) {
    const u8x16 rows = simd::as<uint8_t>(simd::zip_low(as<uint64_t>(smooth_top), as<uint64_t>(smooth_top)));
    return {rows, rows, rows, rows};
  }
  u8x16 side = as<uint8_t>(simd::zip_low(as<uint64_t>(left), as<uint64_t>(from_corner)));
  if (!has_corner) side[edge_8x8::kCorner] = left[edge_8x8::left(0)];
  const u8x16 smooth_side = smooth_for_build(lookup(side, kBefore), side, slide<1>(side, slide<7>(top, top)));

  // On x86-64 a mispredicted branch on the mode costs more than the lookups that this form spares, so there kHorizontal
  // takes the taps of the other directions.
  if (simd::kFewerScalarInstructions && mode == kHorizontal) {
    const auto pair = [&](int i) {
      return lookup(smooth_side, simd::load<u8x16>(edge_8x8::kHorizontalPairs[i].data()));
    };
    return {pair(0), pair(1), pair(2), pair(3)};
  }
  if (mode == kDc) {
    constexpr u8x16 kHalf = {255, 255, 255, 255, 255, 255, 255, 255};
    const auto mean =
        simd::splat<u8x16>(mean_of_sides<3>(simd::sum(smooth_side & kHalf), simd::sum(smooth_top & kHalf), neighbours));
    return {mean, mean, mean, mean};
  }
  const edge_8x8::Mode& taps = edge_8x8::kModes[mode];
  const auto top_only = simd::load<u8x16>(taps.top_only_mask);
  const u8x16 first = simd::select(top_only, smooth_top, slide<1>(smooth_side, slide<7>(smooth_top, smooth_top)));
  const u8x16 others = simd::select(top_only, smooth_top, smooth_side);
  return {intra::predict_4x4(first, taps.pairs[0]), intra::predict_4x4(others, taps.pairs[1]),
          intra::predict_4x4(others, taps.pairs[2]), intra::predict_4x4(others, taps.pairs[3])};
}

template <int kSide, int kScale>
VORLEX_INLINE void predict_plane(Plane block) {
  const intra::Slope slope = intra::measure_slope<kSide>(block);
  intra::predict_plane<kSide>(block, {(kScale * slope.x + 32) >> 6, (kScale * slope.y + 32) >> 6});
}

VORLEX_INLINE void q264t_ipred_16x16_l(Plane block, int mode, int neighbours) {
  switch (mode) {
    case kVertical: return intra::predict_vertical<16>(block);
    case kHorizontal: return intra::predict_horizontal<16>(block);
    case kDc: return intra::predict_dc<16>(block, (neighbours & kAbove) != 0, (neighbours & kLeft) != 0);
    default: return predict_plane<16, 5>(block);
  }
}

// Eight rows of both chroma blocks, those of Cb in the low half of each vector and those of Cr in the high one.
struct ChromaRows {
  u8x16 rows[8];
};

// The samples left of a block, from the top down, in lanes 0 to 7.
VORLEX_INLINE u8x16 load_left_column(ConstPlane block) {
  u8x16 left = {};
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) left[y] = block.row(y)[-1];
  return left;
}

// The same for both chroma blocks: Cb in lanes 0 to 7, Cr in lanes 8 to 15.
VORLEX_INLINE u8x16 load_chroma_left(ConstPlane cb, ConstPlane cr) {
  using simd::as;
  return as<uint8_t>(simd::zip_low(as<uint64_t>(load_left_column(cb)), as<uint64_t>(load_left_column(cr))));
}

// 8.3.4.1 to 8.3.4.3. Each quarter off the diagonal takes only the side that it touches, if that is there. The sums
// of four samples come in 16-bit lanes as Cb above left and right, Cr the same, then Cb left upper and lower and Cr the
// same; each quarter's mean is (a + b + 4) >> 3 of two of them, which the sides that are there choose.
VORLEX_INLINE ChromaRows predict_chroma_dc(u8x16 top, u8x16 left, int neighbours) {
  using simd::as, simd::lookup;
  constexpr int kAboveFirst = 0, kAboveSecond = 1, kLeftFirst = 4, kLeftSecond = 5;
  // The quarters in the order upper left, upper right of Cb, the same of Cr, then the lower ones.
  const auto pick = [](const std::array<int, 4>& of_cb) {
    std::array<uint8_t, 16> lanes = {};
    for (int i = 0; i < 8; ++i) {
      const int sum = of_cb[(i & 1) | (i >> 1 & 2)] + (i & 2);
      lanes[2 * i] = static_cast<uint8_t>(2 * sum);
      lanes[2 * i + 1] = static_cast<uint8_t>(2 * sum + 1);
    }
    return lanes;
  };
  // By neighbours & kAboveAndLeft; without either side every sum stands for four mid-grey samples.
  static constexpr std::array<uint8_t, 16> kFirst[4] = {
      pick({kAboveFirst, kAboveFirst, kAboveFirst, kAboveFirst}),
      pick({kAboveFirst, kAboveSecond, kAboveFirst, kAboveSecond}),
      pick({kLeftFirst, kLeftFirst, kLeftSecond, kLeftSecond}),
      pick({kAboveFirst, kAboveSecond, kLeftSecond, kAboveSecond}),
  };
  static constexpr std::array<uint8_t, 16> kSecond[4] = {
      kFirst[0],
      kFirst[1],
      kFirst[2],
      pick({kLeftFirst, kAboveSecond, kLeftSecond, kLeftSecond}),
  };
  const int sides = neighbours & kAboveAndLeft;
  const auto sums = sides == 0 ? simd::splat<simd::i16x8>(4 * kMidGrey)
                               : simd::add_pairs(as<int16_t>(simd::add_pairs(top)), as<int16_t>(simd::add_pairs(left)));
  const auto bytes = as<uint8_t>(sums);
  const auto both = as<int16_t>(lookup(bytes, simd::load<u8x16>(kFirst[sides].data()))) +
                    as<int16_t>(lookup(bytes, simd::load<u8x16>(kSecond[sides].data())));
  const auto means = as<uint8_t>(simd::shift_right_round<3>(both));
  constexpr u8x16 kUpper = {0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6};
  const u8x16 upper = lookup(means, kUpper);
  const u8x16 lower = lookup(means, kUpper + 8);
  return {upper, upper, upper, upper, lower, lower, lower, lower};
}

VORLEX_INLINE ChromaRows predict_chroma_horizontal(u8x16 left) {
  ChromaRows rows;
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) {
    constexpr u8x16 kFirstRow = {0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8};
    rows.rows[y] = simd::lookup(left, kFirstRow + static_cast<uint8_t>(y));
  }
  return rows;
}

// The plane is worked out in place, as other formats do, and read back.
VORLEX_INLINE ChromaRows predict_chroma_plane(Plane cb, Plane cr) {
  predict_plane<8, 34>(cb);
  predict_plane<8, 34>(cr);
  ChromaRows rows;
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) rows.rows[y] = simd::load_halves(cb.row(y), cr.row(y));
  return rows;
}

VORLEX_INLINE ChromaRows q264t_ipred_8x8_c(Plane cb, Plane cr, int mode, int neighbours) {
  switch (mode) {
    case kChromaDc:
      return predict_chroma_dc(simd::load_halves(cb.row(-1), cr.row(-1)), load_chroma_left(cb, cr), neighbours);
    case kChromaHorizontal: return predict_chroma_horizontal(load_chroma_left(cb, cr));
    case kChromaVertical: {
      const u8x16 top = simd::load_halves(cb.row(-1), cr.row(-1));
      return {top, top, top, top, top, top, top, top};
    }
    default: return predict_chroma_plane(cb, cr);
  }
}

}  // namespace vorlex::h264
