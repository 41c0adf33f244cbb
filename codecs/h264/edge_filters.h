// The filters of one edge (ITU-T H.264 8.7.2), on a vector of lines at a time and in byte arithmetic throughout.
//
// `line` points into an array of vectors that runs across the edge: line[-4] to line[-1] are p3 to p0, and line[0] to
// line[3] are q0 to q3.
#pragma once

#include <algorithm>
#include <cstdint>

#include "codecs/h264/tables.h"
#include "platform/simd/simd.h"

namespace vorlex::h264 {

// indexA or indexB
constexpr int threshold_index(int qp, int offset) { return std::clamp(qp + offset, 0, kQpCount - 1); }
constexpr int mean_qp(int qp, int other) { return (qp + other + 1) >> 1; }

template <class V>
struct Thresholds {
  V alpha;  // 0 leaves a line alone.
  V beta;
  V tc0;
};

// All ones in the lanes where a >= b.
template <class V>
VORLEX_INLINE V reaches(V a, V b) {
  return simd::as<uint8_t>(simd::max(a, b) == a);
}

// All ones in the lanes whose step is too large to be an artefact.
template <class V>
VORLEX_INLINE V is_real_edge(const V* line, const Thresholds<V>& limits) {
  using simd::abs_diff;
  return reaches(abs_diff(line[-1], line[0]), limits.alpha) |
         reaches(simd::max(abs_diff(line[-2], line[-1]), abs_diff(line[1], line[0])), limits.beta);
}

// Moves p0 and q0 towards each other by (4 * (q0 - p0) + p1 - q1 + 4) >> 3, limited to tc. The terms are biased by 128.
// Where q0 - p0 saturates, the step is above any tc either way.
template <class V>
VORLEX_INLINE void close_step(V* line, V tc) {
  using simd::add_sat, simd::as, simd::avg_round, simd::splat, simd::sub_sat;
  const V bias = splat<V>(128);
  const V inner = as<uint8_t>(sub_sat(as<int8_t>(line[0] ^ bias), as<int8_t>(line[-1] ^ bias))) ^ bias;
  const V quarter_outer = avg_round(avg_round(line[-2], ~line[1]), splat<V>(127));
  const V step = avg_round(inner, quarter_outer);
  const V up = simd::min(sub_sat(step, bias), tc);
  const V down = simd::min(sub_sat(bias, step), tc);
  line[-1] = sub_sat(add_sat(line[-1], up), down);
  line[0] = sub_sat(add_sat(line[0], down), up);
}

// (2 * p1 + p0 + q1 + 2) >> 2
template <class V>
VORLEX_INLINE V soften(V p1, V p0, V q1) {
  return simd::avg_round(simd::avg_floor(p0, q1), p1);
}

// Boundary strengths 1 to 3.
template <class V>
VORLEX_INLINE void filter_luma(V* line, const Thresholds<V>& limits) {
  const V keep = is_real_edge(line, limits);
  const V p_is_rough = reaches(simd::abs_diff(line[-3], line[-1]), limits.beta);
  const V q_is_rough = reaches(simd::abs_diff(line[2], line[0]), limits.beta);
  const V middle = simd::avg_round(line[-1], line[0]);
  close_step(line, (limits.tc0 + 2 + p_is_rough + q_is_rough) & ~keep);
  const auto pull = [middle](V p1, V p2, V limit) {
    return simd::clamp(simd::avg_floor(p2, middle), simd::sub_sat(p1, limit), simd::add_sat(p1, limit));
  };
  line[-2] = pull(line[-2], line[-3], limits.tc0 & ~(keep | p_is_rough));
  line[1] = pull(line[1], line[2], limits.tc0 & ~(keep | q_is_rough));
}

template <class V>
VORLEX_INLINE void filter_chroma(V* line, const Thresholds<V>& limits) {
  close_step(line, (limits.tc0 + 1) & ~is_real_edge(line, limits));
}

// sum >> kShift for a sum that has wrapped. A chain of rounded averages gives `estimate`, which is right or one too
// large; the sum still knows whether the result is odd.
template <int kShift, class V>
VORLEX_INLINE V settle(V estimate, V sum) {
  return estimate - ((estimate ^ simd::as<uint8_t>(simd::as<uint16_t>(sum) >> kShift)) & 1);
}

// Boundary strength 4.
template <class V>
VORLEX_INLINE void filter_luma_strongly(V* line, const Thresholds<V>& limits) {
  using simd::abs_diff, simd::avg_round, simd::select;
  const V keep = is_real_edge(line, limits);
  const V is_steep = keep | reaches(abs_diff(line[-1], line[0]), (limits.alpha >> 2) + 2);
  const V middle = avg_round(line[-1], line[0]);
  const V middle_sum = line[-1] + line[0] + 2;
  const V centre = avg_round(avg_round(line[-2], line[1]), middle);
  const V centre_sum = line[-2] + line[1] + middle_sum;

  const auto filter_side = [&](V& p0, V& p1, V& p2, V p3, V q1) {
    const V is_rough = is_steep | reaches(abs_diff(p2, p0), limits.beta);
    const V sum = p2 + p1 + middle_sum;
    const V outer_sum = p3 + p2 + 1;
    const V new_p1 = settle<2>(avg_round(avg_round(p2, p1), middle), sum);
    const V new_p0 = settle<3>(avg_round(new_p1, centre), sum + centre_sum);
    const V new_p2 = settle<3>(avg_round(new_p1, avg_round(p3, p2)), sum + outer_sum + outer_sum);
    p0 = select(is_rough, select(keep, p0, soften(p1, p0, q1)), new_p0);
    p1 = select(is_rough, p1, new_p1);
    p2 = select(is_rough, p2, new_p2);
  };
  const V p1 = line[-2];
  filter_side(line[-1], line[-2], line[-3], line[-4], line[1]);
  filter_side(line[0], line[1], line[2], line[3], p1);
}

template <class V>
VORLEX_INLINE void filter_chroma_strongly(V* line, const Thresholds<V>& limits) {
  const V keep = is_real_edge(line, limits);
  line[-1] = simd::select(keep, line[-1], soften(line[-2], line[-1], line[1]));
  line[0] = simd::select(keep, line[0], soften(line[1], line[0], line[-2]));
}

}  // namespace vorlex::h264
