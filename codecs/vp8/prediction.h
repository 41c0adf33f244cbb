// Intra prediction (RFC 6386 section 12): the shared predictors, and those that only VP8 has.
#pragma once

#include <array>

#include "codecs/shared/intra_prediction.h"
#include "codecs/vp8/macroblock.h"
#include "platform/compiler.h"

namespace vorlex::vp8 {

using simd::u8x16;

// left + above - corner, clamped. At most one of the two differences is not 0.
VORLEX_INLINE u8x16 true_motion(u8x16 left, u8x16 above, u8x16 corner) {
  using simd::add_sat, simd::sub_sat;
  return sub_sat(add_sat(left, sub_sat(above, corner)), sub_sat(corner, above));
}

template <int kSide>
VORLEX_INLINE void predict_true_motion(Plane block) {
  const u8x16 above = intra::load_row<kSide>(block.row(-1));
  const auto corner = simd::splat<u8x16>(block.row(-1)[-1]);
#pragma GCC unroll 16
  for (int y = 0; y < kSide; ++y) {
    intra::store_row<kSide>(block.row(y), true_motion(simd::splat<u8x16>(block.row(y)[-1]), above, corner));
  }
}

// The rows are walked one after the other, and sixteen of them one at a time: the compiler would otherwise work out
// every row's address ahead, more than there are registers for, and keep them on the stack until the residual is added.
template <int kSide>
VORLEX_INLINE void fill_block(Plane block, u8x16 row) {
  uint8_t* to = block.data;
#pragma GCC unroll 16
  for (int y = 0; y < kSide; ++y, to += block.stride)
    intra::store_row<kSide>(kSide == 16 ? computed_here(to) : to, row);
}

// The luma of a macroblock, or both its chroma blocks.
template <int kSide, class... Planes>
VORLEX_INLINE void predict_blocks(Mode mode, bool has_above, bool has_left, Planes... blocks) {
  // Each predictor finds its own rows: the compiler would otherwise work out every row's address ahead, for all of them
  // and for the residuals after them, more than 32-bit ARM has registers for.
  (compute_here(blocks.data), ...);
  if (mode == kDcPred) {
    (fill_block<kSide>(blocks, intra::mean_of_sides<kSide>(blocks, has_above, has_left)), ...);
  } else if (mode == kVPred) {
    (fill_block<kSide>(blocks, intra::load_row<kSide>(blocks.row(-1))), ...);
  } else if (mode == kHPred) {
    (intra::predict_horizontal<kSide>(blocks), ...);
  } else {
    (predict_true_motion<kSide>(blocks), ...);
  }
}

// For B_TM_PRED the three taps are the arguments of true_motion().
constexpr intra::Tap true_motion_taps(int x, int y) {
  return {intra::left_lane(y), intra::above_lane(x), intra::kCornerLane};
}

constexpr intra::Tap smoothed_vertical(int x, int /*y*/) { return intra::smoothed(intra::above_lane(x)); }
constexpr intra::Tap smoothed_horizontal(int /*x*/, int y) { return intra::smoothed(intra::left_lane(y)); }

// Two samples of B_VL_PRED break the pattern.
constexpr intra::Tap vertical_left(int x, int y) {
  return x == 3 && y >= 2 ? intra::smoothed(intra::above_lane(y + 3)) : intra::vertical_left(x, y);
}

// By SubblockMode.
inline constexpr intra::Taps4x4 kSubblockTaps[kSubblockModes] = {
    {},
    intra::make_taps(true_motion_taps),
    intra::make_taps(smoothed_vertical),
    intra::make_taps(smoothed_horizontal),
    intra::make_taps(intra::diagonal_down_left),
    intra::make_taps(intra::diagonal_down_right),
    intra::make_taps(intra::vertical_right),
    intra::make_taps(vertical_left),
    intra::make_taps(intra::horizontal_down),
    intra::make_taps(intra::horizontal_up),
};

// A sub-block mode's taps, and which of true motion, the smoothed sample and the mean it takes, a mask for each.
struct SubblockPredictor {
  intra::Taps4x4 taps;
  alignas(16) uint8_t true_motion[16];
  alignas(16) uint8_t smoothed[16];
  alignas(16) uint8_t mean[16];
};

// By SubblockMode.
inline constexpr auto kSubblockPredictors = [] {
  std::array<SubblockPredictor, kSubblockModes> predictors = {};
  const auto all_if = [](bool is) { return static_cast<uint8_t>(is ? 0xFF : 0); };
  for (int mode = 0; mode < kSubblockModes; ++mode) {
    SubblockPredictor& predictor = predictors[mode];
    predictor.taps = kSubblockTaps[mode];
    for (int i = 0; i < 16; ++i) {
      predictor.true_motion[i] = all_if(mode == kBTm);
      predictor.smoothed[i] = all_if(mode != kBTm && mode != kBDc);
      predictor.mean[i] = all_if(mode == kBDc);
    }
  }
  return predictors;
}();

// The mean of a sub-block's sides on x86-64, where the sub-blocks of a row wait each for the one on its left: the row
// above is summed apart, and the column on the left straight from the sub-block before, two steps sooner than from the
// whole edge. `upper` holds the corner and then the row above; `left` the column upwards in lanes 12 to 15, and 0 in
// lanes 8 to 11.
struct SubblockMean {
  simd::u16x8 above;  // the row's sum and the rounding, in 16-bit lane 4, where sum_halves() puts the left column's

  static VORLEX_INLINE SubblockMean of_above(u8x16 upper) {
    constexpr u8x16 kAboveInHighHalf = {128, 128, 128, 128, 128, 128, 128, 128, 1, 2, 3, 4, 128, 128, 128, 128};
    return {simd::as<uint16_t>(simd::sum_halves(simd::lookup(upper, kAboveInHighHalf))) + 4};
  }

  VORLEX_INLINE u8x16 with_left(u8x16 left) const {
    const auto sum = simd::as<uint16_t>(simd::sum_halves(left)) + above;
    return simd::lookup(simd::as<uint8_t>(sum >> 3), simd::splat<u8x16>(8));
  }
};

// The prediction of a sub-block, row after row, from `left` and `upper` as SubblockMean takes them. The modes follow no
// pattern that a branch predictor learns, so where masks stand in for selections, the mode's three taps give both true
// motion and the smoothed sample, and its masks choose among those and the mean.
VORLEX_INLINE u8x16 qvp8t_ipred_4x4_l(u8x16 left, u8x16 upper, SubblockMode mode) {
  using simd::load, simd::lookup;
  const u8x16 edge = simd::slide<16 - intra::kCornerLane>(left, upper);
  if constexpr (!simd::kFewerScalarInstructions) {
    const SubblockPredictor& predictor = kSubblockPredictors[mode];
    const u8x16 a = lookup(edge, load<u8x16>(predictor.taps.lanes[0]));
    const u8x16 b = lookup(edge, load<u8x16>(predictor.taps.lanes[1]));
    const u8x16 c = lookup(edge, load<u8x16>(predictor.taps.lanes[2]));
    // Each is masked as soon as it is ready, so that the last, the mean, waits for one AND and one OR.
    return (true_motion(a, b, c) & load<u8x16>(predictor.true_motion)) |
           (intra::smooth(a, b, c) & load<u8x16>(predictor.smoothed)) |
           (SubblockMean::of_above(upper).with_left(left) & load<u8x16>(predictor.mean));
  }
  if (mode == kBDc) return intra::predict_dc_4x4(edge);
  if (mode != kBTm) return intra::predict_4x4(edge, kSubblockTaps[mode]);
  const auto tap = [edge](int i) { return lookup(edge, load<u8x16>(kSubblockTaps[kBTm].lanes[i])); };
  return true_motion(tap(0), tap(1), tap(2));
}

}  // namespace vorlex::vp8
