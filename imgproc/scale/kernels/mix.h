// The arithmetic of scaling, on a vector of outputs, for each kind of sample. Everything truncates.
#pragma once

#include "platform/simd/simd.h"

namespace vorlex::scaling {
inline namespace VORLEX_SIMD_WIDTH {

inline constexpr int kVectorBytes = sizeof(simd::u8x16);

// The two source samples of each output, side by side: the near one, then the far one.
struct SamplePairs {
  simd::u8x16 low;
  simd::u8x16 high;

  template <class Sample>
  simd::u8x16 near() const {
    return simd::as<uint8_t>(simd::unzip_even(simd::as<Sample>(low), simd::as<Sample>(high)));
  }

  template <class Sample>
  simd::u8x16 far() const {
    return simd::as<uint8_t>(simd::unzip_odd(simd::as<Sample>(low), simd::as<Sample>(high)));
  }
};

// Tap::pull for each output. Eight words need only the low half.
struct Pulls {
  simd::i16x8 low;
  simd::i16x8 high;
};

// Tap::mix on eight samples.
VORLEX_INLINE simd::i16x8 mix_lanes(simd::i16x8 near, simd::i16x8 far, simd::i16x8 pull) {
  return near + simd::mul_high(near - far, pull - simd::as<int16_t>(near > far));
}

// In each mixer, mean() averages two pairs, or one pair counted twice. A sample counted twice gives the same truncated
// mean as counted once, so it serves for outputs of one and two samples too.
struct ByteMixer {
  using Sample = uint8_t;

  static VORLEX_INLINE simd::u8x16 mean(SamplePairs upper, SamplePairs lower) {
    return mean(upper.low, upper.high, lower.low, lower.high);
  }

  // The same on vectors of any width, whose lanes hold pairs in place of outputs: a pair of vectors of them makes one
  // vector of outputs.
  template <class V>
  static VORLEX_INLINE V mean(V upper_low, V upper_high, V lower_low, V lower_high) {
    using namespace simd;
    return narrow_sat<uint8_t, 2>(as<int16_t>(add_pairs(upper_low) + add_pairs(lower_low)),
                                  as<int16_t>(add_pairs(upper_high) + add_pairs(lower_high)));
  }

  static VORLEX_INLINE simd::u8x16 mean(SamplePairs pairs) {
    using namespace simd;
    return narrow_sat<uint8_t, 1>(as<int16_t>(add_pairs(pairs.low)), as<int16_t>(add_pairs(pairs.high)));
  }

  static VORLEX_INLINE simd::u8x16 half_way(simd::u8x16 a, simd::u8x16 b) { return simd::avg_floor(a, b); }

  static VORLEX_INLINE simd::u8x16 mix(simd::u8x16 near, simd::u8x16 far, Pulls pulls) {
    using namespace simd;
    return narrow_sat<uint8_t>(mix_lanes(widen_low(near), widen_low(far), pulls.low),
                               mix_lanes(widen_high(near), widen_high(far), pulls.high));
  }
};

struct WordMixer {
  using Sample = uint16_t;

  static VORLEX_INLINE simd::u8x16 mean(SamplePairs upper, SamplePairs lower) {
    using namespace simd;
    const auto sum = [](u8x16 pairs) {
      return as<int32_t>((as<uint32_t>(pairs) & 0xFFFF) + (as<uint32_t>(pairs) >> 16));
    };
    return as<uint8_t>(narrow_sat<uint16_t, 2>(sum(upper.low) + sum(lower.low), sum(upper.high) + sum(lower.high)));
  }

  static VORLEX_INLINE simd::u8x16 mean(SamplePairs pairs) { return mean(pairs, pairs); }
};

struct FieldMixer {
  using Sample = uint16_t;

  static VORLEX_INLINE simd::u8x16 mean(SamplePairs upper, SamplePairs lower) {
    return by_field([](auto a, auto b, auto c, auto d) { return (a + b + c + d) >> 2; }, upper.near<Sample>(),
                    upper.far<Sample>(), lower.near<Sample>(), lower.far<Sample>());
  }

  static VORLEX_INLINE simd::u8x16 mean(SamplePairs pairs) { return mean(pairs, pairs); }

  // The bits that both have, and half of the others, less those that would fall into the field below.
  static VORLEX_INLINE simd::u8x16 half_way(simd::u8x16 a, simd::u8x16 b) {
    using namespace simd;
    constexpr uint16_t kWithoutLowestBits = 0xF7DE;
    return as<uint8_t>(as<Sample>(a & b) + ((as<Sample>(a ^ b) & kWithoutLowestBits) >> 1));
  }

  static VORLEX_INLINE simd::u8x16 mix(simd::u8x16 near, simd::u8x16 far, Pulls pulls) {
    return by_field([&](auto a, auto b) { return mix_lanes(a, b, pulls.low); }, near, far);
  }

 private:
  template <class Formula, class... Words>
  static VORLEX_INLINE simd::u8x16 by_field(Formula formula, Words... words) {
    using namespace simd;
    const auto field = [&](int shift, uint16_t mask) {
      return as<Sample>(formula(as<int16_t>(as<Sample>(words) >> shift & mask)...)) << shift;
    };
    return as<uint8_t>(field(0, 31) | field(5, 63) | field(11, 31));
  }
};

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::scaling
