// Every step has its stated precision, single or double, since the tables are part of the output.
#include "imgproc/tonemap/curves.h"

#include <algorithm>
#include <cmath>

#include "imgproc/picture.h"
#include "platform/bytes.h"
#include "platform/log/log.h"
#include "vorlex/qimgp_tables.h"

namespace vorlex::tonemap {
namespace {

// Settles a picture's peak luminance and builds the tables that rows.cc looks up: code to linear
// light, light to gain, and toned level to output byte. choose_peak() leaves 1000, 2000 or 4000 in
// the picture, and build_tables() works from that number. It sets the scale and the curve first,
// because the linearisation and gain tables are computed from them.
constexpr char kLogTag[] = "QIMGP_HDR";

// Halves go up, for negative values too: -2.5 gives -2, where std::round would give -3.
int rounded(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// With a constant step the compiler makes vector code of this.
template <int kStep>
int brightest_sample(ConstPlane luma, Size size) {
  uint16_t brightest = 0;
  for (int y = 0; y < size.height; y += kStep) {
    const uint8_t* row = luma.row(y);
    for (ptrdiff_t x = 0; x < size.width; x += kStep) brightest = std::max(brightest, load_le<uint16_t>(row + 2 * x));
  }
  return brightest;
}

int measure_peak(ConstPlane luma, Size size) {
  // Wide pictures are sampled more thinly, so the cost stays level: 1920x1080 at step 2 and
  // 3840x2160 at step 4 both read 960 * 540 samples.
  const int brightest = size.width <= 2000 ? brightest_sample<2>(luma, size) : brightest_sample<4>(luma, size);
  VORLEX_LOG_INFO(kLogTag, "maxY = %d, \n", brightest);
  if (brightest > 810) return 4000;
  return brightest > 750 ? 2000 : 1000;
}

qimgp_hdr_curve knee_curve(double slope, double knee) {
  const double level = slope * knee;
  // The power is chosen so that 1 - (1 - x)^power nearly meets the straight part at the knee.
  // Slope 2 and knee 0.1 give level 0.2 and 2.12, rounded to 2; the mix, 0.1 / 0.09 = 1.11, then
  // closes the gap left by rounding.
  const int power = rounded(std::log(1 - level) / std::log(1 - knee));
  return {slope, knee, level, power, (level - knee) / (1 - std::pow(1 - knee, static_cast<double>(power)) - knee)};
}

qimgp_hdr_curve curve_for(int peak) {
  if (peak == 4000) return knee_curve(7.5, 0.0375);
  return peak == 2000 ? knee_curve(3.7, 0.07) : knee_curve(2.0, 0.1);
}

// SMPTE ST 2084: a signal from 0 to 1 as a share of 10000 nits.
double pq_to_linear(double signal) {
  const double e = std::pow(signal, 1 / m2);
  // Without the lower bound, code 0 would raise a negative number to a fractional power and give
  // NaN.
  return std::pow(std::max(e - c1, 0.0) / (c2 - c3 * e), 1 / m1);
}

void build_linearisation(qimgp_hdr_ctx& ctx) {
  for (int code = 0; code <= kMaxCode; ++code) {
    const double signal = static_cast<double>(code) / kMaxCode;
    if (ctx.hlg != 0) {
      ctx.hlg_lut[code] = rounded(std::pow(signal, 2.4) * kMaxLinear);
    } else {
      // Light above the peak is clipped. For a peak of 1000 the scale is 10, so a share of 0.1
      // already reaches kMaxLinear.
      ctx.pq_lut[code] = rounded(std::min(pq_to_linear(signal) * ctx.pq_scale, 1.0) * kMaxLinear);
    }
  }
}

void build_gain(qimgp_hdr_ctx& ctx) {
  ctx.gain_lut[0] = 0;
  for (int i = 1; i <= 255; ++i) {
    const double x = static_cast<float>(i) / 255;
    ctx.gain_lut[i] = rounded(256 * TMO_VD_Norm(x, &ctx.curve) / x);
  }
  // interpolate_gains() reads the entry after each step, so step 255 needs this one.
  ctx.gain_lut[256] = ctx.gain_lut[255];
}

void build_gamma(qimgp_hdr_ctx& ctx) {
  constexpr double kExponent = 0.45454543828964233;  // 1 / 2.2 in single precision.
  constexpr float kLimitedRange = 219.0F / 255;
  for (int i = 0; i <= kMaxToned; ++i) {
    const double x = static_cast<float>(i) / kMaxToned;
    const int full_range = rounded(kMaxToned * std::min(std::pow(x, kExponent), 1.0)) >> 4;
    // The cast drops the fraction: a full-range 128 becomes 16 + 109.9, stored as 125.
    ctx.gamma_lut[i] = static_cast<uint8_t>(16 + static_cast<float>(full_range) * kLimitedRange);
  }
}

}  // namespace

void choose_peak(qimgp_img& src) {
  VORLEX_LOG_INFO(kLogTag, "source : %d, source_nit : %d\n", src.option, src.nits);
  if (src.option == QIMGP_OPT_PEAK) {
    // Other formats are measured as an empty area, which finds 0 and so gives 1000.
    src.nits = measure_peak(plane_of(src, 0), is_hdr_format(src.cs) ? size_of(src) : Size{});
  } else {
    src.nits = src.nits <= 1500 ? 1000 : 4000;
  }
  VORLEX_LOG_INFO(kLogTag, "final nit : %d\n", src.nits);
}

void build_tables(qimgp_hdr_ctx& ctx, int peak) {
  ctx.pq_scale = 10000.0 / peak;
  ctx.curve = curve_for(peak);
  build_linearisation(ctx);
  build_gain(ctx);
  build_gamma(ctx);
}

}  // namespace vorlex::tonemap

int32_t Analyze_SrcLuma(int32_t width, int32_t height, const uint16_t* luma) {
  return vorlex::tonemap::measure_peak({reinterpret_cast<const uint8_t*>(luma), ptrdiff_t{2} * width}, {width, height});
}

double TMO_VD_Norm(double x, const qimgp_hdr_curve* curve) {
  if (x <= curve->knee) return curve->slope * x;
  // At x = 1 both parts add up to 1, so full light stays full light.
  return curve->mix * (1 - std::pow(1 - x, static_cast<double>(curve->power))) + (1 - curve->mix) * x;
}
