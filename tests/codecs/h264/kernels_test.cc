// The exported kernels. The filters, which the decoder shares, are held to the plain formulas of ITU-T H.264 8.7.2.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "vorlex/h264.h"

namespace {

constexpr int kStride = 24;
// The macroblock starts at row 4 and column 4, index 100. The 4 samples left on every side hold
// the p samples of the first edges, and whole areas are compared, so a stray write there fails
// too.
constexpr int kOrigin = 4 * kStride + 4;
using Area = std::array<uint8_t, kStride * kStride>;

// Samples across an edge at one position. The q samples lie at 0 to 3 times step from q0, the p
// samples at -1 to -4 times step.
struct Line {
  uint8_t* q0;
  int step;
  bool is_luma;
};

void filter_line(Line line, int bs, int tc0, int alpha, int beta) {
  int samples[2][4];  // p, then q
  const auto at = [line](int side, int i) -> uint8_t& { return line.q0[(side == 0 ? -1 - i : i) * line.step]; };
  // All eight samples are copied before any is written, because the q side is computed after the p
  // side has changed.
  for (int i = 0; i < 8; ++i) samples[i / 4][i % 4] = at(i / 4, i % 4);
  const auto& [p, q] = samples;
  if (bs == 0 || std::abs(p[0] - q[0]) >= alpha || std::abs(p[1] - p[0]) >= beta || std::abs(q[1] - q[0]) >= beta)
    return;

  const bool is_smooth[2] = {line.is_luma && std::abs(p[2] - p[0]) < beta,
                             line.is_luma && std::abs(q[2] - q[0]) < beta};
  const int tc = tc0 + (line.is_luma ? is_smooth[0] + is_smooth[1] : 1);
  // With p1 = p0 = 60, q0 = q1 = 70 and tc = 5, delta is (40 - 10 + 4) >> 3 = 4, and the two
  // samples at the edge become 64 and 66.
  const int delta = std::clamp((4 * (q[0] - p[0]) + p[1] - q[1] + 4) >> 3, -tc, tc);
  for (int side = 0; side < 2; ++side) {
    const int* a = samples[side];
    const int* b = samples[1 - side];
    if (bs < 4) {
      at(side, 0) = std::clamp(a[0] + (side == 0 ? delta : -delta), 0, 255);
      // This needs no clamp to 0..255: without the limit the result is half of a[2] plus an
      // average, and the limit only keeps it nearer to a[1].
      if (is_smooth[side]) at(side, 1) += std::clamp((a[2] + ((a[0] + b[0] + 1) >> 1) - 2 * a[1]) >> 1, -tc0, tc0);
    } else if (is_smooth[side] && std::abs(a[0] - b[0]) < (alpha >> 2) + 2) {
      at(side, 0) = (a[2] + 2 * a[1] + 2 * a[0] + 2 * b[0] + b[1] + 4) >> 3;
      at(side, 1) = (a[2] + a[1] + a[0] + b[0] + 2) >> 2;
      at(side, 2) = (2 * a[3] + 3 * a[2] + a[1] + a[0] + b[0] + 4) >> 3;
    } else {
      at(side, 0) = (2 * a[1] + a[0] + b[1] + 2) >> 2;
    }
  }
}

// Noisy 4x4 blocks, with small and large steps between them.
Area blocky_area(std::mt19937& random) {
  Area area;
  int levels[6][6];
  const int spread = 4 << random() % 8;
  const int noise = 1 + random() % 20;
  const int lowest = static_cast<int>(random() % 256) - spread / 2;
  for (auto& row : levels) std::ranges::generate(row, [&] { return lowest + static_cast<int>(random() % spread); });
  for (int i = 0; i < kStride * kStride; ++i) {
    area[i] = std::clamp(levels[i / kStride / 4][i % kStride / 4] + static_cast<int>(random() % noise), 0, 255);
  }
  return area;
}

TEST(H264Kernels, FilterTheEdgesOfAMacroblock) {
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    uint8_t bs[16], tc0[16], alpha[2], beta[2];
    std::ranges::generate(bs, [&] { return random() % 4; });
    std::ranges::generate(tc0, [&] { return random() % 26; });
    std::ranges::generate(alpha, [&] { return random() % 256; });
    std::ranges::generate(beta, [&] { return random() % 19; });
    // Random strengths stop at 3, so strength 4 occurs on the first edge only, in half of the
    // rounds of each direction.
    if (round % 4 < 2) std::fill_n(bs, 4, 4);
    const bool is_vertical = round % 2 == 0;

    std::array<Area, 3> planes = {blocky_area(random), blocky_area(random), blocky_area(random)};
    std::array<Area, 3> expected = planes;
    for (int plane = 0; plane < 3; ++plane) {
      const int scale = plane == 0 ? 1 : 2;
      const int across = is_vertical ? 1 : kStride;
      for (int edge = 0; edge < 4; edge += scale) {
        for (int line = 0; line < 16 / scale; ++line) {
          const int segment = 4 * edge + line * scale / 4;
          uint8_t* q0 = &expected[plane][kOrigin + 4 * edge / scale * across + line * (kStride / across)];
          filter_line({q0, across, plane == 0}, bs[segment], tc0[segment], alpha[edge != 0], beta[edge != 0]);
        }
      }
    }
    (is_vertical ? q264t_df_ver_l : q264t_df_hor_l)(&planes[0][kOrigin], bs, tc0, alpha, beta, kStride);
    (is_vertical ? q264t_df_ver_c : q264t_df_hor_c)(&planes[1][kOrigin], &planes[2][kOrigin], bs, tc0, alpha, beta,
                                                    kStride);
    ASSERT_EQ(planes, expected) << round;
  }
}

TEST(H264Kernels, FilterOneEdge) {
  const std::tuple<q264t_filt_fn*, q264t_filt4_fn*, int, bool> kernels[] = {
      {q264t_filt_ver_l, q264t_filt_ver_l4, 1, true},
      {q264t_filt_hor_l, q264t_filt_hor_l4, kStride, true},
      {q264t_filt_ver_c, q264t_filt_ver_c4, 1, false},
      {q264t_filt_hor_c, q264t_filt_hor_c4, kStride, false},
  };
  std::mt19937 random(2);
  for (int round = 0; round < 160; ++round) {
    const auto [normal, strong, across, is_luma] = kernels[round % 4];
    const bool is_strong = round % 8 < 4;
    Area area = blocky_area(random);
    Area expected = area;
    // A strong kernel filters a whole edge of 16 luma or 8 chroma lines, a normal one a single
    // segment of 4 or 2.
    for (int line = 0; line < (is_luma ? 4 : 2) * (is_strong ? 4 : 1); ++line) {
      filter_line({&expected[kOrigin + line * (kStride / across)], across, is_luma}, is_strong ? 4 : 1, 3, 90, 12);
    }
    is_strong ? strong(&area[kOrigin], 90, 12, kStride) : normal(&area[kOrigin], 3, 90, 12, kStride);
    ASSERT_EQ(area, expected) << round;
  }
}

TEST(H264Kernels, FindStrengths) {
  const auto strengths = [](auto* kernel, auto... arguments) {
    uint8_t bs[16];
    kernel(0, arguments..., bs);
    std::string digits;
    for (int i = 0; i < 16; ++i) digits += (i % 4 == 0 && i > 0 ? " " : "") + std::to_string(bs[i]);
    return digits;
  };
  EXPECT_EQ(strengths(q264t_df_get_bs_ver, 1, 0, 5, 0, nullptr, nullptr), "4444 3333 3333 3333");
  EXPECT_EQ(strengths(q264t_df_get_bs_hor, 0, 1, 0, 0, nullptr, nullptr), "0000 0000 3333 0000");
  EXPECT_EQ(strengths(q264t_df_get_bs_hor, 1, 5, 2, 0x0002, nullptr, nullptr), "4444 0200 0000 0000");

  // The 25 entries are a grid of 5 x 5 whose first row and column are the neighbours. Entry 5, a
  // left neighbour, has another reference and gives the first 1 of the vertical result. Entry 24
  // differs by 4 and gives the last 1 of both, while the 3 of entry 12 is too small to count.
  int16_t motion[50] = {};
  int8_t references[25] = {};
  motion[2 * 24 + 1] = 4;
  motion[2 * 12] = 3;
  references[5] = 1;
  EXPECT_EQ(strengths(q264t_df_get_bs_ver_sub, 1, 0x80000002, motion, references), "1002 2000 2000 0001");
  EXPECT_EQ(strengths(q264t_df_get_bs_hor_sub, 1, 0x10000000, motion, references), "2000 0000 0000 0001");
}

TEST(H264Kernels, FindThresholds) {
  const uint8_t bs[16] = {4, 4, 4, 4, 0, 1, 2, 3};
  uint8_t tc0[16], alpha[2], beta[2];
  // The first edge averages the QPs to (50 + 21 + 1) >> 1 = 36, and the offset 4 leads to index 40
  // and alpha 80. Inner edges reach 54, limited to 51, for alpha 255. The offset -100 is limited
  // to index 0, where beta is 0.
  q264t_df_get_tc0_alpha_beta(bs, 1, 50, 21, 4, -100, tc0, alpha, beta);
  EXPECT_EQ(std::vector(tc0, tc0 + 8), (std::vector<uint8_t>{7, 7, 7, 7, 0, 13, 17, 25}));
  EXPECT_EQ((std::vector<int>{alpha[0], alpha[1], beta[0], beta[1]}), (std::vector{80, 255, 0, 0}));
}

TEST(H264Kernels, ReadTruncatedExpGolomb) {
  const uint8_t data[] = {0b0'1'00110'0};
  qcmn_bsr reader;
  qcmn_bsr_init(&reader, data, sizeof data, nullptr);
  // Range 1 reads one inverted bit and range 0 reads nothing, or the third read would not find the
  // 1. Range 7 reads 00110 as 5, and the single 0 left is no complete code, which gives the error
  // value.
  const std::pair<int, uint32_t> reads[] = {{1, 1}, {0, 0}, {1, 0}, {7, 5}, {7, 0xFFFFFFFE}};
  for (const auto& [range, expected] : reads) EXPECT_EQ(q264td_bs_read_te(&reader, range), expected);
}

}  // namespace
