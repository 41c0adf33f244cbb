#include "codecs/mpeg4part2/wmv8/x8/prediction.h"

#include <algorithm>
#include <array>

namespace vorlex::wmv8::x8 {
namespace {

using namespace simd;

// A directional predictor reads one vector of the surroundings. kRound runs from the left column's lane 9 through the
// corner, in lane 7, along the row above. kBothAbove has the eight samples of each row above.
enum Source : uint8_t { kLeft, kAbove, kRound, kBothAbove };
constexpr int kCornerLane = 7;

// Each of its samples is the rounded mean of two lanes, so it is data and costs no branch.
struct Direction {
  alignas(16) uint8_t lanes[2][kBlockSide * kBlockSide];
  Source source;
};

using Pair = std::array<int, 2>;
constexpr Pair only(int lane) { return {lane, lane}; }

constexpr Pair lanes_of(int orientation, int x, int y) {
  switch (orientation) {
    case 1: return only(std::min(2 * y + x + 2, 15));
    case 2: return only(x + y + 1);
    case 3: return only(x + (y + 1) / 2);
    case kVertical: return {x, kBlockSide + x};
    case 5: return only(kCornerLane + 1 + (2 * x < y ? 2 * x - y : x - (y + 1) / 2));
    case 6: return only(kCornerLane + x - y);
    case 7:
      return x > 2 * y ? Pair{kCornerLane - 1 + x - 2 * y, kCornerLane + x - 2 * y} : only(kCornerLane - y + x / 2);
    case kHorizontal: return {15 - y, 7 - y};
    default: return only(14 - std::min(x + y, 6));
  }
}

// For orientations 1 to 9.
constexpr auto kDirections = [] {
  constexpr Source kSources[] = {kAbove, kAbove, kAbove, kBothAbove, kRound, kRound, kRound, kLeft, kLeft};
  std::array<Direction, std::size(kSources)> directions = {};
  for (size_t i = 0; i < directions.size(); ++i) {
    directions[i].source = kSources[i];
    for (int at = 0; at < kBlockSide * kBlockSide; ++at) {
      const Pair lanes = lanes_of(static_cast<int>(i) + 1, at % kBlockSide, at / kBlockSide);
      for (const int tap : {0, 1}) directions[i].lanes[tap][at] = lanes[tap];
    }
  }
  return directions;
}();

void predict_directional(const Surroundings& around, const Direction& direction, Plane block) {
  u8x16 left_and_corner = slide<1>(around.left, around.left);
  left_and_corner[15] = around.corner;
  const u8x16 sources[] = {around.left, around.above, slide<8>(left_and_corner, around.above),
                           as<uint8_t>(zip_low(as<uint64_t>(around.above), as<uint64_t>(around.far_above)))};
  const u8x16 source = sources[direction.source];
#pragma GCC unroll 4
  for (int y = 0; y < kBlockSide; y += 2) {
    const auto tap = [&](int n) { return lookup(source, load<u8x16>(&direction.lanes[n][y * kBlockSide])); };
    store_halves(block.row(y), block.row(y + 1), avg_round(tap(0), tap(1)));
  }
}

// One 16-bit lane in every lane.
VORLEX_INLINE i16x8 spread(i16x8 v, int lane) { return splat<i16x8>(v[lane]); }

// The column to the left, from the top.
VORLEX_INLINE i16x8 left_column(const Surroundings& around) {
  return as<int16_t>(lookup(around.left, u8x16{15, 128, 14, 128, 13, 128, 12, 128, 11, 128, 10, 128, 9, 128, 8, 128}));
}

// The weight of the row above grows from the left, or falls from the top.
template <Orientation kOrientation>
void predict_blend(const Surroundings& around, Plane block) {
  const i16x8 above = widen_low(around.above);
  const i16x8 left = left_column(around);
  const auto row = [=](int y) {
    const i16x8 weights = kOrientation == kBlendAlongRows ? i16x8{0, 1, 2, 3, 4, 5, 6, 7} : splat<i16x8>(8 - y);
    return above * weights + spread(left, y) * (8 - weights) + 4;
  };
#pragma GCC unroll 4
  for (int y = 0; y < kBlockSide; y += 2) {
    store_halves(block.row(y), block.row(y + 1), narrow_sat<uint8_t, 3>(row(y), row(y + 1)));
  }
}

// What sample i of a side adds to each of the eight sums. It halves with every second step, and the samples past the
// block's corner reach only the nearest sums.
constexpr int kSamplesAbove = 12;
constexpr auto kReach = [] {
  std::array<std::array<int16_t, kBlockSide>, kSamplesAbove> reach = {};
  for (int i = 0; i < kSamplesAbove; ++i) {
    const int first = i < 8 ? 0 : i < 10 ? 5 : 7;
    for (int j = first; j < kBlockSide; ++j) reach[i][j] = static_cast<int16_t>(16 >> (std::max(i - j, j - i) / 2));
  }
  return reach;
}();

// A low-pass of one side. Samples at an odd distance count less by the square root of a half.
template <int kSamples>
VORLEX_INLINE i16x8 smooth_side(i16x8 near, i16x8 beyond) {
  constexpr int16_t kHalfRoot2 = 181 << 7;
  constexpr i16x8 kEvenLanes = {-1, 0, -1, 0, -1, 0, -1, 0};
  i16x8 by_parity[2] = {};
#pragma GCC unroll 12
  for (int i = 0; i < kSamples; ++i) {
    by_parity[i % 2] += spread(i < kBlockSide ? near : beyond, i % kBlockSide) * load<i16x8>(kReach[i].data());
  }
  return select(kEvenLanes, by_parity[0], by_parity[1]) +
         mul_high_round(select(kEvenLanes, by_parity[1], by_parity[0]), splat<i16x8>(kHalfRoot2));
}

// By row, in 65536ths: the weights of the smoothed row above, and those of the smoothed left column.
// clang-format off
constexpr i16x8 qwmv8td_zero_pred_weights[kBlockSide][2] = {
    {{640, 669, 708, 748, 792, 760, 808, 772}, { 640,  480,  354, 257, 198, 143, 101,  72}},
    {{480, 537, 598, 661, 719, 707, 768, 745}, { 669,  537,  416, 316, 250, 185, 134,  97}},
    {{354, 416, 488, 564, 634, 642, 716, 706}, { 708,  598,  488, 388, 317, 241, 179, 132}},
    {{257, 316, 388, 469, 543, 571, 655, 660}, { 748,  661,  564, 469, 395, 311, 238, 180}},
    {{198, 250, 317, 395, 469, 507, 597, 616}, { 792,  719,  634, 543, 469, 380, 299, 231}},
    {{161, 206, 266, 340, 411, 455, 548, 576}, { 855,  788,  710, 623, 548, 455, 366, 288}},
    {{122, 159, 211, 276, 341, 389, 483, 520}, { 972,  914,  842, 758, 682, 584, 483, 390}},
    {{110, 144, 193, 254, 317, 366, 458, 499}, {1172, 1107, 1028, 932, 846, 731, 611, 499}},
};
// clang-format on

void qwmv8t_x8_sc_0(const Surroundings& around, Plane block) {
  const i16x8 above = smooth_side<kSamplesAbove>(widen_low(around.above), widen_high(around.above));
  const i16x8 left = smooth_side<kBlockSide>(left_column(around), i16x8{});
  const auto row = [=](int y) __attribute__((always_inline)) {
    const auto& [of_above, of_left] = qwmv8td_zero_pred_weights[y];
    const i16x8 beside = spread(left, y);
    constexpr int kHalf = 1 << 15;
    return as<uint8_t>(narrow_wrap<16>(dot_low(above, of_above, beside, of_left) + kHalf,
                                       dot_high(above, of_above, beside, of_left) + kHalf));
  };
#pragma GCC unroll 4
  for (int y = 0; y < kBlockSide; y += 2) store_halves(block.row(y), block.row(y + 1), unzip_even(row(y), row(y + 1)));
}

}  // namespace

void qwmv8t_x8_sc(const Surroundings& around, Orientation orientation, Plane block) {
  switch (orientation) {
    case kSmooth: return qwmv8t_x8_sc_0(around, block);
    case kBlendAlongRows: return predict_blend<kBlendAlongRows>(around, block);
    case kBlendDownColumns: return predict_blend<kBlendDownColumns>(around, block);
    default: return predict_directional(around, kDirections[orientation - 1], block);
  }
}

}  // namespace vorlex::wmv8::x8
