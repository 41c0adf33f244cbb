// The deblocking of an intra picture, in which every block counts as coded and every macroblock as strong.
#pragma once

#include "frontend/output/frame.h"
#include "platform/simd/simd.h"

namespace vorlex::realvideo::rv34 {

// `qps` has the QP of each macroblock.
void qrvxxtd_deblock_rv8(const Frame& frame, const uint8_t* qps);                // Version 3.
void qrvxxtd_deblock_rv9(const Frame& frame, const uint8_t* qps, Size visible);  // Version 4.

// Both filters work in bytes, in vectors of any width. A difference that saturates there is far beyond the limit that
// it is then clamped to.
inline namespace VORLEX_SIMD_WIDTH {

// A sample less 128, and back.
template <class V>
VORLEX_INLINE simd::Like<int8_t, V> centred(V samples) {
  return simd::as<int8_t>(samples ^ 0x80);
}
template <class V>
VORLEX_INLINE simd::Like<uint8_t, V> uncentred(V values) {
  return simd::as<uint8_t>(values) ^ 0x80;
}

template <class V>
VORLEX_INLINE simd::Like<int8_t, V> difference(V a, V b) {
  return simd::sub_sat(centred(a), centred(b));
}

// value >> 1, within the limit.
template <class V>
VORLEX_INLINE V limited_half(V value, V limit) {
  return simd::clamp(simd::as<int8_t>((uncentred(value) >> 1) - 64), -limit, limit);
}

template <class V>
VORLEX_INLINE void add_to(V& samples, simd::Like<int8_t, V> step) {
  samples = uncentred(simd::add_sat(centred(samples), step));
}

template <class V>
VORLEX_INLINE void take_from(V& samples, simd::Like<int8_t, V> step) {
  samples = uncentred(simd::sub_sat(centred(samples), step));
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::realvideo::rv34
