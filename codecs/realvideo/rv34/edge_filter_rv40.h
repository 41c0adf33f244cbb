// The arithmetic of the filter of version 4, on the same edge segment of four macroblocks at once, or of eight.
//
// A segment is four lines that cross an edge: p3 p2 p1 p0 | q0 q1 q2 q3. Each of the eight samples has a vector, in
// which lane 4 * line + macroblock is that of one line. A 256-bit vector holds four more macroblocks in its upper half.
#pragma once

#include <array>

#include "codecs/realvideo/rv34/loop_filter.h"
#include "codecs/realvideo/rv34/macroblock.h"

namespace vorlex::realvideo::rv34::rv40 {
inline namespace VORLEX_SIMD_WIDTH {

using namespace simd;

// What the QP decides. A `Value` is a byte, or a vector with those of each macroblock.
template <class Value>
struct Parameters {
  Value beta;
  Value clip;
  Value half_clip;
  Value weak_limit;

  // The largest step across the edge at which a line is still filtered in each way.
  Value weak_step;
  Value normal_step;
  Value strong_step;
  Value unlimited_step;
};

// clang-format off
inline constexpr uint8_t qrvxxt_tbl_rv9_alpha[kQps] = {
    128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 122, 96, 75, 59, 47, 37,
    29, 23, 18, 15, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
};
inline constexpr uint8_t qrvxxt_tbl_rv9_beta[kQps] = {
    0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 4, 4, 4, 6, 6, 6, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 13, 14, 15, 16, 17,
};
inline constexpr uint8_t qrvxxt_tbl_rv9_clip[kQps] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 7, 8, 9,
};

// The rounding of the strong filter on the p and the q side, by the segment's place along the edge and by line.
inline constexpr uint8_t qrvxxt_tbl_dither_l[16] = {64, 80, 32, 96, 48, 80, 64, 48, 80, 64, 80, 48, 96, 32, 80, 64};
inline constexpr uint8_t qrvxxt_tbl_dither_r[16] = {64, 48, 96, 32, 80, 48, 48, 64, 64, 64, 80, 48, 32, 96, 48, 64};
// clang-format on

inline constexpr auto kParameters = [] {
  std::array<Parameters<uint8_t>, kQps> table = {};
  for (int qp = 0; qp < kQps; ++qp) {
    const auto step_below = [qp](int product) { return clamp_to_byte((product - 1) / qrvxxt_tbl_rv9_alpha[qp]); };
    const auto half_clip = static_cast<uint8_t>(qrvxxt_tbl_rv9_clip[qp] / 2);
    table[qp] = {qrvxxt_tbl_rv9_beta[qp], qrvxxt_tbl_rv9_clip[qp], half_clip,       static_cast<uint8_t>(half_clip + 1),
                 step_below(512),         step_below(384),         step_below(256), step_below(128)};
  }
  return table;
}();

// A 4x4 block of each macroblock: four rows or four columns.
template <class V>
using Block = V[4];

template <class V>
struct Thresholds : Parameters<V> {
  Like<int16_t, V> flat;    // For the sum of p1 - p0 over a segment.
  Like<int16_t, V> smooth;  // For that of p1 - p2.
};

// Word kWord of each 128-bit half, in all four words of that half.
template <int kWord, class V>
VORLEX_INLINE V spread_word(V v) {
  const auto words = as<uint32_t>(v);
  if constexpr (sizeof(V) == 16) {
    return as<uint8_t>(__builtin_shufflevector(words, words, kWord, kWord, kWord, kWord));
  } else {
    constexpr int kHigh = 4 + kWord;
    return as<uint8_t>(__builtin_shufflevector(words, words, kWord, kWord, kWord, kWord, kHigh, kHigh, kHigh, kHigh));
  }
}

template <class V>
VORLEX_INLINE V at_most(V value, V limit) {
  return as<uint8_t>(min(value, limit) == value);
}

template <class V>
struct Sides {
  V p;
  V q;
};

// For each side, whether the differences of its two samples sum to less than the threshold over a segment.
template <class V>
VORLEX_INLINE Sides<V> sums_below(V p_one, V p_other, V q_one, V q_other, Like<int16_t, V> threshold) {
  const auto half_sums = [](V a, V b) {
    return as<uint64_t>(widen_low(a) + widen_high(a) - widen_low(b) - widen_high(b));
  };
  const auto p = half_sums(p_one, p_other);
  const auto q = half_sums(q_one, q_other);
  const auto below = abs(as<int16_t>(zip_low(p, q)) + as<int16_t>(zip_high(p, q))) < threshold;
  const V masks = as<uint8_t>(narrow_sat<int8_t>(below, below));
  return {spread_word<0>(masks), spread_word<1>(masks)};
}

// The normal filter where both sides are flat, and the weak one where one is.
template <class V>
VORLEX_INLINE void filter_gently(Block<V>& p, Block<V>& q, Sides<V> flat, const Thresholds<V>& thresholds) {
  auto& [p3, p2, p1, p0] = p;
  auto& [q0, q1, q2, q3] = q;
  const V both = flat.p & flat.q;
  const V gap = abs_diff(p0, q0);
  const V largest_gap = select(both, thresholds.normal_step, thresholds.weak_step);
  const V active = (flat.p | flat.q) & at_most(gap, largest_gap) & ~as<uint8_t>(gap == 0);
  // Most segments of a smooth picture change nothing here. The test moves one word from the vector unit, once for
  // a vector of lines, which costs less than the filter it spares wherever it is taken.
  if (!any(active)) return;

  using Signed = Like<int8_t, V>;
  const V limit = select(both, thresholds.clip + 3, thresholds.weak_limit) & active;
  const Signed outer = (sub_quarter(p1, q1) & as<int8_t>(both)) + 1;
  const Signed step = limited_half(add_sat(outer, difference(q0, p0)), as<int8_t>(limit));

  const V second_limit = select(both, thresholds.clip, thresholds.half_clip) & active;
  const auto correct = [&](V first, V& second, V third, Signed moved, V is_flat) {
    const V own_limit = second_limit & is_flat & at_most(abs_diff(second, third), thresholds.beta);
    const Signed bend = add_sat(as<int8_t>(second - third) - moved, difference(second, first));
    take_from(second, limited_half(bend, as<int8_t>(own_limit)));
  };
  correct(p0, p1, p2, step, flat.p);
  correct(q0, q1, q2, -step, flat.q);
  add_to(p0, step);
  take_from(q0, step);
}

// (26 * (a + b + c) + 25 * (d + e) + round) >> 7
template <class V>
VORLEX_INLINE V weighted_mean(V a, V b, V c, V d, V e, V round) {
  if constexpr (kNativeDotPairs) {
    // As three products of pairs. The largest sum, 26 * 3 * 255 + 25 * 2 * 255 + 96, fits in a signed lane.
    const auto weights = [](int8_t first, int8_t second) {
      return as<int8_t>(splat<Like<uint16_t, V>>(static_cast<uint16_t>(second << 8 | first)));
    };
    const Like<int8_t, V> outer = weights(26, 25);
    const Like<int8_t, V> inner = weights(26, 1);
    const auto half = [&](auto zip) {
      return dot_pairs(zip(a, d), outer) + dot_pairs(zip(b, e), outer) + dot_pairs(zip(c, round), inner);
    };
    return narrow_sat<uint8_t, 7>(half([](V x, V y) { return zip_low(x, y); }),
                                  half([](V x, V y) { return zip_high(x, y); }));
  }
  const auto half = [&](auto widen) {
    return (widen(a) + widen(b) + widen(c)) * 26 + (widen(d) + widen(e)) * 25 + widen(round);
  };
  return narrow_sat<uint8_t, 7>(half([](V v) { return widen_low(v); }), half([](V v) { return widen_high(v); }));
}

// One side of the strong filter. `own` and `other` run away from the edge. A line stays as it is with a limit of 0.
// Each sample is widened where it is used: kept wide from one to the next, they would not fit in the registers.
template <bool kLuma, class V>
VORLEX_INLINE void smooth_side(V (&own)[4], const V (&other)[2], V dither, V limit) {
  const auto near = [limit](V value, V old) { return clamp(value, sub_sat(old, limit), add_sat(old, limit)); };
  V a0 = own[0], a1 = own[1], a2 = own[2], a3 = own[3];
  V b0 = other[0], b1 = other[1];
  own[0] = near(weighted_mean(b0, a0, a1, b1, a2, dither), a0);
  fence(own[0], a1, a2, a3, b0, dither);
  own[1] = near(weighted_mean(a2, a1, own[0], b0, a3, dither), a1);
  if constexpr (kLuma) {
    fence(own[1], own[0], a2, a3);
    const V third = weighted_mean(a3, own[1], a2, a2, own[0], splat<V>(64));
    own[2] = select(limit == 0, a2, third);
  }
}

// The dither of each side and place as a vector's lanes, which hold each line four times; 32 bytes fill the widest.
inline constexpr auto kDither = [] {
  std::array<std::array<std::array<uint8_t, 32>, 4>, 2> dither = {};
  for (int place = 0; place < 4; ++place) {
    for (int i = 0; i < 32; ++i) {
      dither[0][place][i] = qrvxxt_tbl_dither_l[4 * place + i % 16 / 4];
      dither[1][place][i] = qrvxxt_tbl_dither_r[4 * place + i % 16 / 4];
    }
  }
  return dither;
}();

// `strong` marks the segments; `place` is that along the edge, in quarters.
template <bool kLuma, class V>
VORLEX_INLINE void filter_strongly(Block<V>& p, Block<V>& q, V strong, int place, const Thresholds<V>& thresholds) {
  const V gap = abs_diff(p[3], q[0]);
  const V active = strong & at_most(gap, thresholds.strong_step) & ~as<uint8_t>(gap == 0);
  const V limit = ((thresholds.clip + 3) | at_most(gap, thresholds.unlimited_step)) & active;
  V outwards[4] = {p[3], p[2], p[1], p[0]};
  smooth_side<kLuma>(outwards, {q[0], q[1]}, load<V>(kDither[0][place].data()), limit);
  // The sides share nothing they compute. Left to itself the compiler interleaves them, which keeps more vectors alive
  // than there are registers; one after the other they fit.
  V p0 = p[3], p1 = p[2];
  fence(outwards[0], outwards[1], outwards[2], q[0], q[1], q[2], q[3], p0, p1);
  smooth_side<kLuma>(q, {p0, p1}, load<V>(kDither[1][place].data()), limit);
  p[3] = outwards[0];
  p[2] = outwards[1];
  p[1] = outwards[2];
}

// An edge inside a macroblock.
template <class V>
inline void filter_inner_edge(Block<V>& p, Block<V>& q, const Thresholds<V>& thresholds) {
  filter_gently(p, q, sums_below(p[2], p[3], q[1], q[0], thresholds.flat), thresholds);
}

// An edge between macroblocks, of which `exists` marks those that have it.
template <bool kLuma, class V>
void filter_outer_edge(Block<V>& p, Block<V>& q, int place, V exists, const Thresholds<V>& thresholds) {
  const Sides<V> flat = sums_below(p[2], p[3], q[1], q[0], thresholds.flat);
  const Sides<V> smooth = sums_below(p[2], p[1], q[1], q[2], thresholds.smooth);
  const V strong = flat.p & flat.q & smooth.p & smooth.q & exists;
  const V gentle = exists & ~strong;
  filter_gently(p, q, {flat.p & gentle, flat.q & gentle}, thresholds);
  if (any(strong)) filter_strongly<kLuma>(p, q, strong, place, thresholds);
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::realvideo::rv34::rv40
