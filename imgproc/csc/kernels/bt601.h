// YUV to RGB in BT.601 limited range, exact in 16-bit lanes.
//
// Each component is a luma term plus a chroma term, shifted and clamped. A sum that leaves the lane saturates, which is
// harmless: it lies beyond the clamp as well.
#pragma once

#include "imgproc/csc/kernels/rgb_pixel.h"

namespace vorlex::csc {
inline namespace VORLEX_SIMD_WIDTH {

// Samples of 0 to 255, one to a lane.
struct Chroma {
  Terms u, v;
};

struct ChromaTerms {
  Terms r, g, b;
};

// With Y, U and V less 16, 128 and 128:
//   R = (298 Y + 409 V + 128) >> 8,  G = (298 Y - 100 U - 208 V + 128) >> 8,  B = (298 Y + 516 U + 128) >> 8.
// Halving a sum loses nothing while at most one of its terms is odd, so R and G are halved once and B twice.
struct Bt601 {
  static constexpr int kShift = 7;
  static constexpr int kBlueShift = 6;
  static constexpr int16_t kBias = 4096;  // Moved from the luma term to the chroma terms, so that each fits.

  static VORLEX_INLINE Terms luma(Terms y) { return y * 149 - (149 * 16 - 64 + kBias); }
  static VORLEX_INLINE ChromaTerms chroma(Terms u, Terms v) {
    return {v * 204 + (v >> 1) + kBias, kBias - u * 50 - v * 104, u * 129 + kBias / 2};
  }

  // The same with U and V as the low and high bytes of each lane, each term a product of pairs. Shifting the lane
  // right by 9 gives V >> 1: the low byte is less than half of what the shift takes.
  static VORLEX_INLINE ChromaTerms chroma(simd::Like<int8_t, Terms> uv) {
    using simd::dot_pairs;
    const auto factors = [](int u, int v) { return simd::as<uint8_t>(simd::splat<Terms>(int16_t(u | v << 8))); };
    return {dot_pairs(factors(0, 204), uv) + (simd::as<int16_t>(uv) >> 9) + kBias,
            kBias - dot_pairs(factors(50, 104), uv), dot_pairs(factors(129, 0), uv) + kBias / 2};
  }
};

// The same with 6-bit factors.
struct Bt601Coarse {
  static constexpr int kShift = 6;
  static constexpr int kBlueShift = 6;

  static VORLEX_INLINE Terms luma(Terms y) { return y * 75 - (75 * 16 - 32); }
  static VORLEX_INLINE ChromaTerms chroma(Terms u, Terms v) { return {v * 102, u * -25 - v * 52, u * 129}; }
};

// The sums of QIMGP_CS_T8X8, on the samples as they are:
//   R = 298 Y + 408 V - 57059,  G = 298 Y - 100 U - 208 V + 34713,  B = 298 Y + 516 U - 70887, each >> 8.
struct Bt601Tiled : Bt601 {
  static VORLEX_INLINE ChromaTerms chroma(Terms u, Terms v) {
    return {v * 204 + (kBias - 98), (kBias - 36) - u * 50 - v * 104, u * 129 + (kBias - 100) / 2};
  }
};

// The chroma terms of samples of 0 to 255. Where a product of pairs of bytes is one instruction, a matrix that takes
// them so gets U and V less 128 as the two signed bytes of each lane. (A matrix that declares chroma() of its own hides
// the form of the one it derives from.)
template <class Matrix>
VORLEX_INLINE ChromaTerms chroma_of(Terms u, Terms v) {
  using namespace simd;
  if constexpr (kNativeDotPairs) {
    const auto uv = as<int8_t>((v << 8 | u) ^ int16_t(0x8080));
    if constexpr (requires { Matrix::chroma(uv); }) return Matrix::chroma(uv);
  }
  return Matrix::chroma(u - 128, v - 128);
}

// The chroma terms of a block of pixels, in the order that widen_low and widen_high give.
struct BlockChroma {
  ChromaTerms low, high;
};

// From one U and one V for each two pixels.
template <class Matrix>
VORLEX_INLINE BlockChroma chroma_terms(Chroma samples) {
  const auto [r, g, b] = chroma_of<Matrix>(samples.u, samples.v);
  return {{simd::zip_low(r, r), simd::zip_low(g, g), simd::zip_low(b, b)},
          {simd::zip_high(r, r), simd::zip_high(g, g), simd::zip_high(b, b)}};
}

// From one U and one V for each pixel.
template <class Matrix>
VORLEX_INLINE BlockChroma chroma_terms(std::array<Samples, 2> samples) {
  const auto [u, v] = samples;
  return {chroma_of<Matrix>(simd::widen_low(u), simd::widen_low(v)),
          chroma_of<Matrix>(simd::widen_high(u), simd::widen_high(v))};
}

template <class Matrix>
VORLEX_INLINE Rgb to_rgb(Samples luma, const BlockChroma& chroma) {
  using simd::add_sat, simd::narrow_sat;
  constexpr int kShift = Matrix::kShift;
  constexpr int kBlueShift = Matrix::kBlueShift;
  const Terms low = Matrix::luma(simd::widen_low(luma));
  const Terms high = Matrix::luma(simd::widen_high(luma));
  return {narrow_sat<uint8_t, kShift>(add_sat(low, chroma.low.r), add_sat(high, chroma.high.r)),
          narrow_sat<uint8_t, kShift>(add_sat(low, chroma.low.g), add_sat(high, chroma.high.g)),
          narrow_sat<uint8_t, kBlueShift>(add_sat(low >> (kShift - kBlueShift), chroma.low.b),
                                          add_sat(high >> (kShift - kBlueShift), chroma.high.b))};
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::csc
