/*
 * Holds the HDR to SDR conversion to a scalar model of it. For each pixel model_rgb takes one
 * YCbCr sample through the lookup tables to R, G and B, and model_pixel packs these into the
 * destination format. The model reads the tables that build_tables makes, so the comparison covers
 * only the arithmetic around them, and a separate test pins table values. The other tests pin the
 * choice of the peak, the log lines and the answer to unsupported formats and types.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "imgproc/tonemap/curves.h"
#include "platform/bytes.h"
#include "platform/math.h"
#include "tests/support/log.h"
#include "tests/support/picture.h"
#include "tests/support/thread.h"

namespace vorlex::test {
namespace {

using testing::ElementsAre;

qimgp_hdr_ctx tables_for(int peak, bool hlg) {
  qimgp_hdr_ctx ctx = {};
  ctx.hlg = hlg;
  tonemap::build_tables(ctx, peak);
  return ctx;
}

TEST(ToneTables, HoldTheirKnownValues) {
  const struct {
    int peak, power;
    double mix;
    int first_saturated_code, straight_gain, last_straight_entry;
  } cases[] = {
      {1000, 2, 1.11111111, 770, 512, 25}, {2000, 4, 1.03875838, 847, 947, 17}, {4000, 9, 0.96129337, 924, 1920, 9}};
  for (const auto& c : cases) {
    const qimgp_hdr_ctx ctx = tables_for(c.peak, false);
    EXPECT_EQ(ctx.curve.power, c.power);
    EXPECT_NEAR(ctx.curve.mix, c.mix, 1e-8);
    // The index of the first entry at full scale; a table that never reached 32767 would give
    // 1024.
    EXPECT_EQ(std::find(ctx.pq_lut, ctx.pq_lut + 1024, 32767) - ctx.pq_lut, c.first_saturated_code);
    EXPECT_EQ(std::count(ctx.gain_lut, ctx.gain_lut + 257, c.straight_gain), c.last_straight_entry);
    // With the shift by 11 in model_rgb, a gain of 256 takes 32767 to 4095, the highest index used
    // in gamma_lut.
    EXPECT_EQ(ctx.gain_lut[256], 256);
  }
  const qimgp_hdr_ctx hlg = tables_for(4000, true);
  EXPECT_THAT((std::array<int, 5>{hlg.hlg_lut[512], hlg.hlg_lut[1023], hlg.gain_lut[10], hlg.gamma_lut[0],
                                  hlg.gamma_lut[4095]}),
              ElementsAre(6223, 32767, 1907, 16, 235));
  // In limited-range 10-bit video 64 is black and 940 is white. White gives 1024, one above the
  // highest index that model_rgb uses, so the sum has to be clamped there.
  EXPECT_THAT((std::array{LUT_Y10[64], LUT_Y10[940], LUT_R_CR10[0], LUT_G_CB10[0], LUT_G_CR10[1023], LUT_B_CB10[960]}),
              ElementsAre(0, 1024, -755, 84, -293, 963));
}

// The output R, G and B of one pixel, by the plain formulas.
std::array<int, 3> model_rgb(const Picture& src, int x, int y, const qimgp_hdr_ctx& ctx, int variant) {
  // P010 keeps its ten bits at the top of each 16-bit word, the planar format at the bottom, where
  // a sample can exceed 1023 and must be limited before it serves as a table index.
  const bool p010 = src.img()->cs == QIMGP_CS_P010LE;
  const auto code = [&](const uint8_t* at) {
    return p010 ? load_le<uint16_t>(at) >> 6 : std::min<int>(load_le<uint16_t>(at), 1023);
  };
  const int luma = LUT_Y10[code(src.at(0, x, y))];
  const int cb = code(src.at(1, x / 2, y / 2));
  const int cr = code(p010 ? src.at(1, x / 2, y / 2) + 2 : src.at(2, x / 2, y / 2));
  const uint16_t* table = ctx.hlg ? ctx.hlg_lut : ctx.pq_lut;
  const auto linear = [&](int sum) { return table[std::clamp(luma + sum, 0, 1023)]; };
  const int r = linear(LUT_R_CR10[cr]), g = linear(LUT_G_CB10[cb] + LUT_G_CR10[cr]), b = linear(LUT_B_CB10[cb]);
  // Each row adds up to 256, so grey keeps its level through the shift by 8. Strong colours can
  // come out negative, hence the clamp.
  std::array<int, 3> rgb = {425 * r - 150 * g - 19 * b, -32 * r + 290 * g - 2 * b, -5 * r - 26 * g + 287 * b};
  if (variant == 1) rgb = {344 * r - 72 * g - 16 * b, -17 * r + 276 * g - 3 * b, r - 5 * g + 261 * b};
  for (int& c : rgb) c = std::clamp(c >> 8, 0, 32767);
  // The bits above the lowest seven pick a gain entry and the next four blend it with the
  // following one: 1000 gives entry 7 and f = 13, so 3 parts of entry 7 and 13 of entry 8. A top
  // of 32767 also reads entry 256, the last of the 257.
  const int top = std::max({rgb[0], rgb[1], rgb[2]}), f = top >> 3 & 15;
  const int gain = ((16 - f) * ctx.gain_lut[top >> 7] + f * ctx.gain_lut[(top >> 7) + 1]) >> 4;
  // PQ scales all three channels by the one gain of the largest; HLG takes no gain here, and its
  // shift by 3 already brings 32767 to 4095.
  for (int& c : rgb) c = ctx.gamma_lut[ctx.hlg ? c >> 3 : std::min(c * gain >> 11, 4095)];
  return rgb;
}

void model_pixel(std::array<int, 3> rgb, int variant, const Picture& dst, int x, int y) {
  const auto [r, g, b] = rgb;
  const int cs = dst.img()->cs;
  if (cs >= QIMGP_CS_RGB888) {
    // Filling first leaves 255 in each byte that holds no colour, such as the leading alpha of
    // ARGB8888.
    std::fill_n(dst.at(0, x, y), dst.pixel_bytes(), 255);
    std::copy(rgb.begin(), rgb.end(), dst.at(0, x, y) + (cs == QIMGP_CS_ARGB8888));
    return;
  }
  *dst.at(0, x, y) = (variant == 0 ? 871 * r + 2929 * g + 296 * b : 859 * r + 2955 * g + 283 * b) >> 12;
  // Chroma comes from the top left pixel of each 2x2 block, without averaging: (2, 2) writes
  // sample (1, 1), (3, 2) writes none.
  if (x % 2 != 0 || y % 2 != 0 || cs == QIMGP_CS_YUV444) return;
  // The weights in each sum cancel out, so grey gives exactly 128.
  int cb = variant == 0 ? -480 * r - 1615 * g + 2095 * b : -461 * r - 1587 * g + 2048 * b;
  int cr = variant == 0 ? 2095 * r - 1903 * g - 192 * b : 2048 * r - 1869 * g - 179 * b;
  if (cs == QIMGP_CS_YV12 || cs == QIMGP_CS_NV21) std::swap(cb, cr);
  *dst.at(1, x / 2, y / 2) = clamp_to_byte(128 + (cb >> 12));
  *(dst.planes() == 2 ? dst.at(1, x / 2, y / 2) + 1 : dst.at(2, x / 2, y / 2)) = clamp_to_byte(128 + (cr >> 12));
}

// Random samples; a few of a planar picture's lie above 1023.
Picture random_source(int cs, int width, int height) {
  Picture src(cs, width, height);
  src.randomise();
  for (int p = 0; cs == QIMGP_CS_YUV420P16 && p < 3; ++p) {
    for (int i = 0; i < src.width(p) * src.height(p); ++i) src.at(p, i, 0)[1] &= i % 50 == 9 ? 255 : 3;
  }
  return src;
}

TEST(ToneMapping, FollowsTheFormulasForEveryFormatEvenWhenThreadsDoNotStart) {
  unsigned round = 0;
  for (const int type : {QIMGP_HDR_PQ_STD, QIMGP_HDR_PQ, QIMGP_HDR_HLG}) {
    const qimgp_hdr_ctx ctx = tables_for(4000, type == QIMGP_HDR_HLG);
    const int variant = type == QIMGP_HDR_PQ;
    for (const int from : {QIMGP_CS_YUV420P16, QIMGP_CS_P010LE}) {
      for (const int to : {1, 3, 4, 6, 7, 400, 500, 502}) {
        for (const auto& [width, height] : {std::pair{1, 1}, {30, 10}, {261, 43}}) {
          Picture src = random_source(from, width, height), dst(to, width, height), expected(to, width, height);
          for (int i = 0; i < width * height; ++i) {
            model_pixel(model_rgb(src, i % width, i / width, ctx, variant), variant, expected, i % width, i / width);
          }
          ThreadWatch threads;
          // There are 8 formats and 3 sizes, and 3 shares no factor with 8, so each size meets all
          // of 0 to 7 for every type and source. Another number of sizes or formats can break
          // that.
          threads.failing = round++ % 8;
          // Has to match the peak that tables_for was given above.
          src.img()->nits = 4000;
          ASSERT_EQ(qimgp_hdr_to_sdr(src.img(), dst.img(), type), 0);
          ASSERT_EQ(dst.difference_from(expected), "") << type << ": " << from << " to " << to << ", " << width;
          ASSERT_EQ(threads.attempts, 3);
        }
      }
    }
  }
}

// A measured value of -1 stands for a case that logs no measurement. With option 1 the stated nits
// do not count: 9000 still ends at 1000 because the brightest sample is 750. The last cases place
// the bright sample where the measurement skips it: column 1, or column 2 once the picture is
// wider than 2000.
TEST(ToneMapping, ChoosesThePeakAndLogsIt) {
  const struct {
    int option, nits, width, x, code, measured, peak;
  } cases[] = {{0, 1500, 8, 2, 1000, -1, 1000}, {0, 1501, 8, 2, 0, -1, 4000},    {1, 9000, 8, 2, 750, 750, 1000},
               {1, 0, 8, 2, 751, 751, 2000},    {1, 0, 2000, 2, 810, 810, 2000}, {1, 0, 2001, 4, 811, 811, 4000},
               {1, 0, 2001, 2, 811, 0, 1000},   {1, 0, 8, 1, 811, 0, 1000}};
  for (const auto& c : cases) {
    // The padding is bright and must not be measured.
    Picture src(QIMGP_CS_P010LE, c.width, 5, 6), dst(QIMGP_CS_YUV400, c.width, 5);
    for (int y = 0; y < 5; ++y) std::fill(src.at(0, 0, y), src.at(0, c.width, y), 0);
    store_le<uint16_t>(src.at(0, c.x, 4), c.code);
    src.img()->option = c.option;
    src.img()->nits = c.nits;
    const LogCapture log;
    ASSERT_EQ(qimgp_hdr_to_sdr(src.img(), dst.img(), QIMGP_HDR_PQ), 0);
    // The call writes the chosen peak back into the source picture.
    EXPECT_EQ(src.img()->nits, c.peak);

    using std::to_string;
    std::vector<std::string> lines = {"QIMGP_HDR: source : " + to_string(c.option) +
                                      ", source_nit : " + to_string(c.nits) + "\n"};
    if (c.measured >= 0) lines.push_back("QIMGP_HDR: maxY = " + to_string(c.measured) + ", \n");
    lines.push_back("QIMGP_HDR: final nit : " + to_string(c.peak) + "\n");
    EXPECT_EQ(log.lines, lines);
  }
  // Only even columns of even rows count, so the maximum is the 760 in the corner, not 999, which
  // would give 4000.
  const uint16_t packed[] = {0, 999, 0, 999, 999, 999, 0, 999, 760};
  EXPECT_EQ(Analyze_SrcLuma(3, 3, packed), 2000);
}

TEST(ToneMapping, RefusesWhatItDoesNotKnow) {
  Picture src(QIMGP_CS_YUV420P16, 48, 1), dst(QIMGP_CS_BGR888, 48, 1);
  const LogCapture log;
  EXPECT_EQ(qimgp_hdr_to_sdr(src.img(), dst.img(), 3), QIMGP_ERR_PARAM);
  EXPECT_TRUE(log.lines.empty());

  testing::internal::CaptureStderr();
  // An unsupported destination is no error to the caller: the result is 0, and only stderr tells
  // of it.
  EXPECT_EQ(qimgp_hdr_to_sdr(src.img(), dst.img(), QIMGP_HDR_HLG), 0);
  const std::string line = "_qimgp_hdr10_to_sdr8(438): Unsupported Color Space [401]\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line + line);
  EXPECT_TRUE(dst.is_untouched());

  Picture eight_bit(QIMGP_CS_YUV420, 4, 1), black(QIMGP_CS_YUV420, 4, 1);
  eight_bit.img()->option = QIMGP_OPT_PEAK;
  // An 8-bit source also returns 0, but here the destination turns black: four luma bytes of 16,
  // then two bytes of 128 for each chroma plane.
  EXPECT_EQ(qimgp_hdr_to_sdr(eight_bit.img(), black.img(), QIMGP_HDR_PQ_STD), 0);
  EXPECT_THAT(black.pixels(), ElementsAre(16, 16, 16, 16, 128, 128, 128, 128));
}

}  // namespace
}  // namespace vorlex::test
