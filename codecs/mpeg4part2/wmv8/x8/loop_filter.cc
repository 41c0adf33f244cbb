#include "codecs/mpeg4part2/wmv8/x8/loop_filter.h"

#include "codecs/shared/windows_media_filter.h"
#include "platform/simd/simd.h"

namespace vorlex::wmv8::x8 {
namespace {

using namespace simd;

// Vector i holds sample i of the eight lines that cross the edge, which lies between 4 and 5.
constexpr int kReach = 5;
using Lines = i16x8[2 * kReach];

// Set for the lines that are nearly level: of their nine steps at most three are steep, and their range is small.
VORLEX_INLINE i16x8 is_level(const Lines& p, int quantiser) {
  const auto gentle = splat<i16x8>(static_cast<int16_t>((quantiser + 10) >> 3));
  i16x8 steep = {};
#pragma GCC unroll 9
  for (int i = 0; i + 1 < 2 * kReach; ++i) steep -= abs(p[i] - p[i + 1]) > gentle;
  i16x8 least = p[1];
  i16x8 greatest = p[1];
#pragma GCC unroll 8
  for (int i = 2; i <= 8; ++i) {
    least = min(least, p[i]);
    greatest = max(greatest, p[i]);
  }
  return (steep < 4) & (greatest - least < splat<i16x8>(static_cast<int16_t>(2 * quantiser)));
}

// Samples 3 and 4, and samples 5 and 6, as bytes.
struct Filtered {
  u8x16 before;
  u8x16 after;
};

// Level lines are smoothed. The others get the filter of ordinary pictures.
VORLEX_INLINE Filtered filter(const Lines& p, int quantiser) {
  const i16x8 level = is_level(p, quantiser);
  const i16x8 inner[8] = {p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]};
  const i16x8 step = windows_media::edge_step(inner, splat<i16x8>(static_cast<int16_t>(quantiser))).step;

  // Sample i keeps three eighths of itself; the rest comes from samples 2 and 7, in shares that follow its place.
  const i16x8 slope = p[7] - p[2];
  const auto smoothed = [&](int i, i16x8 otherwise) {
    return select(level, (p[2] * 5 + 4 + slope * static_cast<int16_t>(i - 2) + p[i] * 3) >> 3, otherwise);
  };
  return {narrow_sat<uint8_t>(smoothed(3, p[3]), smoothed(4, p[4] - step)),
          narrow_sat<uint8_t>(smoothed(5, p[5] + step), smoothed(6, p[6]))};
}

}  // namespace

void qwmv8t_x8_df_hor(Plane block, int quantiser) {
  Lines p;
#pragma GCC unroll 10
  for (int i = 0; i < 2 * kReach; ++i) p[i] = load_widen<i16x8>(block.row(i - kReach));
  const Filtered filtered = filter(p, quantiser);
  store_halves(block.row(-2), block.row(-1), filtered.before);
  store_halves(block.row(0), block.row(1), filtered.after);
}

void qwmv8t_x8_df_ver(Plane block, int quantiser) {
  // Two loads to a row, as the two blocks were stored apart just now. Then each vector holds two columns.
  u8x16 columns[8];
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) columns[y] = load_halves(block.row(y) - 8, block.row(y));
  transpose(columns);
  Lines p;
#pragma GCC unroll 10
  for (int i = 0; i < 2 * kReach; ++i) {
    const int x = 8 - kReach + i;
    p[i] = x % 2 == 0 ? widen_low(columns[x / 2]) : widen_high(columns[x / 2]);
  }
  const Filtered filtered = filter(p, quantiser);
  u8x16 rows[2] = {filtered.before, filtered.after};
  transpose<4>(rows);
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    const Plane to = block.at(-2, 4 * i);
    store_quarter<0>(to.row(0), rows[i]);
    store_quarter<1>(to.row(1), rows[i]);
    store_quarter<2>(to.row(2), rows[i]);
    store_quarter<3>(to.row(3), rows[i]);
  }
}

}  // namespace vorlex::wmv8::x8
