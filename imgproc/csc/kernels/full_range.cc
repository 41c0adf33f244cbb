// 4:2:0 to RGBA8888 in BT.601 full range. With U and V less 128, it is defined in double precision:
//   R = Y + 1.371 V,  G = Y - 0.698 V - 0.336 U,  B = Y + 1.732 U,  each truncated and clamped.
// Integers give the same, except where green's two terms add up to a whole number and rounding errors tip the result.
// That is one pair of U and V in 500; those are done again by the definition.
#include "imgproc/csc/kernels/yuv_source.h"
#include "platform/math.h"

namespace vorlex::csc {
namespace {

// Green's two terms, as a quotient rounded down and a remainder in 500ths.
struct GreenTerm {
  Terms quotient, remainder;

  VORLEX_INLINE GreenTerm(Terms u, Terms v) {
    quotient = (v * -89 - u * 43) >> 7;               // Off by one at most.
    remainder = v * -349 - u * 168 - quotient * 500;  // The products wrap, but the result is small.
    const Terms correction = (remainder < 0) - (remainder >= 500);
    quotient += correction;
    remainder -= correction * 500;
  }
};

struct FullRange {
  static constexpr int kShift = 0;
  static constexpr int kBlueShift = 0;

  static VORLEX_INLINE Terms luma(Terms y) { return y; }
  static VORLEX_INLINE ChromaTerms chroma(Terms u, Terms v) {
    constexpr int16_t kRed = 24314;    // 0.371 in 65536ths.
    constexpr int16_t kBlue = -17564;  // -0.268.
    return {v + simd::mul_high(v, simd::splat<Terms>(kRed)), GreenTerm(u, v).quotient,
            u + u + simd::mul_high(u, simd::splat<Terms>(kBlue))};
  }
};

// Rewrites the green of the pixels whose chroma `chosen` marks, in one row of a block.
VORLEX_COLD void redo_green(const uint8_t* luma, Terms u, Terms v, Terms chosen, uint8_t* out) {
  for (int x = 0; x < kBlock; ++x) {
    const int pair = x / 2;
    if (chosen[pair] == 0) continue;
    out[4 * x + 1] = clamp_to_byte(static_cast<int>(luma[x] + -0.698 * v[pair] + -0.336 * u[pair]));
  }
}

template <class Source>
void full_range_to_rgba(const Conversion& job) {
  for_each_block(job, Source::kFormat, Rgba8888::kFormat, [](const Rows& rows, ptrdiff_t x) {
    const Chroma samples = Source::chroma(rows, x);
    const Terms u = samples.u - 128;
    const Terms v = samples.v - 128;
    const Terms doubtful = (GreenTerm(u, v).remainder == 0) & ((u | v) != 0);
    convert_block<Source, Rgba8888, FullRange>(rows, x);
    if (!simd::any(doubtful)) return;
    for (const int row : {0, 1}) redo_green(rows.in[0][row] + x, u, v, doubtful, rows.out[0][row] + 4 * x);
  });
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex::csc;

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt601_fr_yuv420_to_rgba8888, in_whole_pixels<1, 4, full_range_to_rgba<Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt601_fr_nv12_to_rgba8888, in_whole_pixels<1, 4, full_range_to_rgba<Nv12>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt601_fr_nv21_to_rgba8888, in_whole_pixels<1, 4, full_range_to_rgba<Nv21>>)
