// The deblocking of an intra picture, in which every block counts as coded and every macroblock as strong.
#pragma once

#include "frontend/output/frame.h"
#include "platform/simd/simd.h"

namespace vorlex::realvideo::rv34 {

// `qps` has the QP of each macroblock.
void qrvxxtd_deblock_rv8(const Frame& frame, const uint8_t* qps);                // Version 3.
void qrvxxtd_deblock_rv9(const Frame& frame, const uint8_t* qps, Size visible);  // Version 4.

// Both filters work in bytes. A difference that saturates there is far beyond the limit that it is then clamped to.

// A sample less 128, and back.
VORLEX_INLINE simd::i8x16 centred(simd::u8x16 samples) { return simd::as<int8_t>(samples ^ 0x80); }
VORLEX_INLINE simd::u8x16 uncentred(simd::i8x16 values) { return simd::as<uint8_t>(values) ^ 0x80; }

VORLEX_INLINE simd::i8x16 difference(simd::u8x16 a, simd::u8x16 b) { return simd::sub_sat(centred(a), centred(b)); }

// value >> 1, within the limit.
VORLEX_INLINE simd::i8x16 limited_half(simd::i8x16 value, simd::i8x16 limit) {
  return simd::clamp(simd::as<int8_t>((uncentred(value) >> 1) - 64), -limit, limit);
}

VORLEX_INLINE void add_to(simd::u8x16& samples, simd::i8x16 step) {
  samples = uncentred(simd::add_sat(centred(samples), step));
}

VORLEX_INLINE void take_from(simd::u8x16& samples, simd::i8x16 step) {
  samples = uncentred(simd::sub_sat(centred(samples), step));
}

}  // namespace vorlex::realvideo::rv34
