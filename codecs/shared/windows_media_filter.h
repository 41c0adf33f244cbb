// The arithmetic of the loop filter of WMV8 and VC-1 (SMPTE 421M 8.6.4). Lines lie in lanes, as in edge_samples.h.
#pragma once

#include "platform/simd/simd.h"

namespace vorlex::windows_media {
inline namespace VORLEX_SIMD_WIDTH {

template <class V>
struct EdgeStep {
  V step;      // To take from the sample before the edge and add to the one after it. Both stay within a byte.
  V filtered;  // Set where the line meets the filter's conditions, though its step may be 0.
};

// How far four successive samples are from a smooth slope.
template <class V>
VORLEX_INLINE V edge_activity(V a, V b, V c, V d) {
  const V inner = c - b;
  const V mixed = a - d + inner + inner;
  return simd::shift_right_round<3>(mixed + mixed + inner);
}

// `p` holds the eight samples of each line in 16-bit lanes.
template <class V>
VORLEX_INLINE EdgeStep<V> edge_step(const V (&p)[8], V quantiser) {
  const V across = edge_activity(p[2], p[3], p[4], p[5]);
  const V beside =
      simd::min(simd::abs(edge_activity(p[0], p[1], p[2], p[3])), simd::abs(edge_activity(p[4], p[5], p[6], p[7])));
  const V excess = simd::abs(across) - beside;
  const V gap = p[4] - p[3];
  const V limit = simd::abs(gap) >> 1;
  const V filtered = (simd::abs(across) < quantiser) & (simd::min(excess, limit) > 0);

  // The step only ever narrows the gap.
  const V size = simd::min((excess * 5) >> 3, limit) & filtered & ~((across ^ gap) >> 15);
  const V falling = gap >> 15;
  return {falling - (size ^ falling), filtered};
}

// The same for sixteen lines of bytes. A negative step wraps.
VORLEX_INLINE EdgeStep<simd::u8x16> edge_step_of_bytes(const simd::u8x16 (&samples)[8], int quantiser) {
  simd::i16x8 low[8];
  simd::i16x8 high[8];
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    low[i] = simd::widen_low(samples[i]);
    high[i] = simd::widen_high(samples[i]);
  }
  const auto bound = simd::splat<simd::i16x8>(static_cast<int16_t>(quantiser));
  const auto first = edge_step(low, bound);
  const auto second = edge_step(high, bound);
  return {simd::as<uint8_t>(simd::narrow_sat<int8_t>(first.step, second.step)),
          simd::as<uint8_t>(simd::narrow_sat<int8_t>(first.filtered, second.filtered))};
}

// Filters sixteen lines, each by itself. Only samples[3] and samples[4] change.
VORLEX_INLINE void filter_edge_lines(simd::u8x16 (&samples)[8], int quantiser) {
  const simd::u8x16 step = edge_step_of_bytes(samples, quantiser).step;
  samples[3] -= step;
  samples[4] += step;
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::windows_media
