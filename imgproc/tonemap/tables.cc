// The constants of SMPTE ST 2084, and ITU-R BT.2020 Y'CbCr to R'G'B' as tables.
#include <algorithm>

#include "imgproc/tonemap/ycbcr.h"
#include "vorlex/qimgp_tables.h"
#include "vorlex/qimgp_tonemap.h"

using namespace vorlex::tonemap;

namespace {

constexpr int16_t nearest(double value) { return static_cast<int16_t>(value < 0 ? value - 0.5 : value + 0.5); }

constexpr int16_t luma(double /*factor*/, int code) { return nearest((std::clamp(code, 64, 940) - 64) * 1024.0 / 876); }

constexpr int16_t chroma(double factor, int code) {
  return nearest(factor * (std::clamp(code, 64, 960) - 512) * 1024 / 896);
}

}  // namespace

constexpr double m1 = 0.1593017578125;
constexpr double m2 = 78.84375;
constexpr double c1 = 0.8359375;
constexpr double c2 = 18.8515625;
constexpr double c3 = 18.6875;

// An exported C array cannot be returned by a constexpr function, so the preprocessor lists its entries.
#define CODES_4(f, k, v) f(k, v), f(k, v + 1), f(k, v + 2), f(k, v + 3)
#define CODES_16(f, k, v) CODES_4(f, k, v), CODES_4(f, k, v + 4), CODES_4(f, k, v + 8), CODES_4(f, k, v + 12)
#define CODES_64(f, k, v) CODES_16(f, k, v), CODES_16(f, k, v + 16), CODES_16(f, k, v + 32), CODES_16(f, k, v + 48)
#define CODES_256(f, k, v) CODES_64(f, k, v), CODES_64(f, k, v + 64), CODES_64(f, k, v + 128), CODES_64(f, k, v + 192)
#define ALL_CODES(f, k) CODES_256(f, k, 0), CODES_256(f, k, 256), CODES_256(f, k, 512), CODES_256(f, k, 768)

constexpr int16_t LUT_Y10[1024] = {ALL_CODES(luma, 1)};
constexpr int16_t LUT_R_CR10[1024] = {ALL_CODES(chroma, kRedByCr)};
constexpr int16_t LUT_G_CB10[1024] = {ALL_CODES(chroma, kGreenByCb)};
constexpr int16_t LUT_G_CR10[1024] = {ALL_CODES(chroma, kGreenByCr)};
constexpr int16_t LUT_B_CB10[1024] = {ALL_CODES(chroma, kBlueByCb)};

// The rows compute these terms instead of looking them up.
static_assert([] {
  for (uint16_t code = 0; code < 1024; ++code) {
    if (LUT_Y10[code] != luma_term(code) || LUT_R_CR10[code] != chroma_term(kRedByCr, code) ||
        LUT_G_CB10[code] != chroma_term(kGreenByCb, code) || LUT_G_CR10[code] != chroma_term(kGreenByCr, code) ||
        LUT_B_CB10[code] != chroma_term(kBlueByCb, code)) {
      return false;
    }
  }
  return true;
}());
