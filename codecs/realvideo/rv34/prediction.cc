#include "codecs/realvideo/rv34/prediction.h"

#include <cstring>

#include "codecs/shared/intra_prediction.h"
#include "platform/compiler.h"

namespace vorlex::realvideo::rv34 {
namespace {

using namespace simd;
using intra::Tap;

// The edge of a 4x4 block is one vector: eight samples along its top, then eight down its left side. Only the
// down-left mode needs the last of these; the others have the corner in its place.
constexpr int top(int x) { return x; }
constexpr int side(int y) { return 8 + y; }
constexpr int kCorner = side(7);

// Every predicted sample is the rounded mean of eight lanes of the edge, so a mode is data and costs no branch.
using Mean = std::array<int, 8>;

// Of two taps with the weights 1, 2, 1.
constexpr Mean mean_of(Tap one, Tap other) { return {one.a, one.b, one.b, one.c, other.a, other.b, other.b, other.c}; }

// A sample that is predicted as in H.264.
constexpr Mean common(Tap tap) {
  const auto lane = [](int shared) {
    if (shared == intra::kCornerLane) return kCorner;
    return shared > intra::kCornerLane ? top(shared - intra::above_lane(0)) : side(intra::left_lane(0) - shared);
  };
  const Tap own = {lane(tap.a), lane(tap.b), lane(tap.c)};
  return mean_of(own, own);
}

constexpr Mean down_left(int step) {
  if (step == 6) return mean_of(intra::mean_of(top(6), top(7)), intra::mean_of(side(6), side(7)));
  return mean_of(intra::smoothed(top(step + 1)), intra::smoothed(side(step + 1)));
}

constexpr Mean vertical_left(int x, int y) {
  if (x > 0 || y > 1) return common(intra::vertical_left(x, y));
  return mean_of(y == 0 ? intra::mean_of(top(0), top(1)) : intra::smoothed(top(1)), intra::smoothed(side(y + 2)));
}

constexpr Mean horizontal_up(int x, int y) {
  const int step = x + 2 * y;
  if (step > 6) return common(intra::horizontal_up(x, y));
  if (step == 6) return mean_of(intra::mean_of(top(6), top(7)), intra::mean_of(side(3), side(4)));
  if (step == 5) return mean_of({top(6), top(7), top(7)}, {side(2), side(3), side(3)});
  const int below = side(step / 2 + 1);
  return mean_of(intra::smoothed(top(step + 2)),
                 step % 2 == 0 ? intra::mean_of(below - 1, below) : intra::smoothed(below));
}

constexpr Mean sample_of(int mode, int x, int y) {
  switch (mode) {
    case kVertical: return common(intra::vertical(x, y));
    case kHorizontal: return common(intra::horizontal(x, y));
    case kDownRight: return common(intra::diagonal_down_right(x, y));
    case kDownLeft: return down_left(x + y);
    case kVerticalRight: return common(intra::vertical_right(x, y));
    case kVerticalLeft: return vertical_left(x, y);
    case kHorizontalUp: return horizontal_up(x, y);
    case kHorizontalDown: return common(intra::horizontal_down(x, y));
    default: return {top(0), top(1), top(2), top(3), side(0), side(1), side(2), side(3)};
  }
}

// For each half of the block, four lookups that give two of the eight lanes of each sample.
struct Lookups {
  alignas(16) uint8_t lanes[2][4][16];
};

constexpr auto kLookups = [] {
  std::array<Lookups, kModes> modes = {};
  for (int mode = 0; mode < kModes; ++mode) {
    for (int sample = 0; sample < 16; ++sample) {
      const Mean mean = sample_of(mode, sample % 4, sample / 4);
      for (int i = 0; i < 8; ++i) modes[mode].lanes[sample / 8][i / 2][sample % 8 * 2 + i % 2] = mean[i];
    }
  }
  return modes;
}();

// Most modes take each sample from a single tap, counted twice, which the three lookups of H.264's taps give.
constexpr bool is_one_tap(int mode) {
  for (int sample = 0; sample < 16; ++sample) {
    const Mean mean = sample_of(mode, sample % 4, sample / 4);
    for (int i = 0; i < 4; ++i) {
      if (mean[i] != mean[i + 4]) return false;
    }
    if (mean[1] != mean[2]) return false;
  }
  return true;
}

constexpr uint32_t kOneTapModes = [] {
  uint32_t modes = 0;
  for (int mode = 0; mode < kModes; ++mode) modes |= uint32_t{is_one_tap(mode)} << mode;
  return modes;
}();

constexpr Tap one_tap(int mode, int x, int y) {
  const Mean mean = sample_of(mode, x, y);
  return {mean[0], mean[1], mean[3]};
}

constexpr auto kTaps = [] {
  std::array<intra::Taps4x4, kModes> taps = {};
  for (int mode = 0; mode < kModes; ++mode) {
    if (is_one_tap(mode))
      taps[mode] = intra::make_taps([mode](int x, int y) { return one_tap(mode, x, y); }, top(0), side(7));
  }
  return taps;
}();

VORLEX_INLINE i16x8 predict_half(u8x16 edge, const uint8_t (&lanes)[4][16]) {
  const auto pairs = [&](int i) { return add_pairs(lookup(edge, load<u8x16>(lanes[i]))); };
  return shift_right_round<3>(as<int16_t>((pairs(0) + pairs(1)) + (pairs(2) + pairs(3))));
}

// The mean of the four samples above and the four to the left, in every lane, without leaving the vector unit.
VORLEX_INLINE i16x8 predict_dc(u8x16 edge) {
  constexpr u8x16 kSides = {255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255};
  const u16x8 pairs = add_pairs(edge & kSides);
  const u64x2 halves = as<uint64_t>(pairs);
  const u16x8 quarters = pairs + as<uint16_t>(u64x2{halves[1], halves[0]});
  const u16x8 total = quarters + __builtin_shufflevector(quarters, quarters, 1, 0, 3, 2, 5, 4, 7, 6);
  return shift_right_round<3>(as<int16_t>(__builtin_shufflevector(total, total, 0, 0, 0, 0, 0, 0, 0, 0)));
}

VORLEX_INLINE u8x16 add_residual(i16x8 upper, i16x8 lower, const int16_t* residual) {
  return narrow_sat<uint8_t>(add_sat(upper, load<i16x8>(residual)), add_sat(lower, load<i16x8>(residual + 8)));
}

// The modes of one tap are most of those but DC; the rest mean two taps for some samples. Out of line, so that the
// blocks of a macroblock, each with its place known to the compiler, share one copy.
__attribute__((noinline)) u8x16 predict_directional_4x4(u8x16 edge, int mode, const int16_t* residual) {
  if ((kOneTapModes >> mode & 1) != 0) {
    const u8x16 samples = intra::predict_4x4(edge, kTaps[mode]);
    return add_residual(widen_low(samples), widen_high(samples), residual);
  }
  const auto& lanes = kLookups[mode].lanes;
  return add_residual(predict_half(edge, lanes[0]), predict_half(edge, lanes[1]), residual);
}

// DC, the most common mode, is short enough to stay in place.
VORLEX_INLINE u8x16 predict_4x4(u8x16 edge, int mode, const int16_t* residual) {
  if (mode != kDc) return predict_directional_4x4(edge, mode, residual);
  const i16x8 dc = predict_dc(edge);
  return add_residual(dc, dc, residual);
}

constexpr uint32_t kEveryByte = 0x01010101;
constexpr uint32_t repeat_last(uint32_t samples) { return (samples >> 24) * kEveryByte; }
constexpr uint32_t with_last(uint32_t samples, uint32_t last) { return (samples & 0xFFFFFF) | last << 24; }

// A missing side is a copy of the other one, and neither goes on beyond the block.
VORLEX_INLINE u32x4 border_edge(ConstPlane block, uint32_t left, bool has_above, bool has_left, int mode) {
  uint32_t samples = has_left ? left : kMidGrey * kEveryByte;
  if (has_above) samples = load_le<uint32_t>(block.row(-1));
  return u32x4{samples, 0, samples, mode == kDownLeft ? 0 : with_last(0, kMidGrey)};
}

// Predicts the 4x4 blocks of one plane of a macroblock, kCount of them a side. Chroma takes every other luma mode.
// kInside promises both neighbours.
template <int kCount, bool kInside>
void pred_intra4x4(const Macroblock& macroblock, const int16_t (*residual)[16], Plane corner) {
  const Neighbours neighbours = macroblock.neighbours;
  // The column to the left of the next block in each row. Unlike the frame, it yields four samples to one load.
  uint8_t column[4 * kCount + 4] = {};
  if (kInside || neighbours.left) {
#pragma GCC unroll 16
    for (int y = 0; y < 4 * kCount; ++y) column[y] = corner.row(y)[-1];
  }
  // Unrolled, as which neighbours a block has, and where they lie, follow from its place. A row's address is worked
  // out as the row begins; all of them at once would not fit in the registers.
#pragma GCC unroll 4
  for (int y = 0; y < kCount; ++y) {
    const ModeRow& modes = macroblock.modes[y * 4 / kCount];
    Plane row = corner.at(0, 4 * y);
    compute_here(row.data);
#pragma GCC unroll 4
    for (int x = 0; x < kCount; ++x) {
      const Plane block = row.at(4 * x, 0);
      const int mode = modes[x * 4 / kCount];
      const auto left = load_le<uint32_t>(column + 4 * y);
      const bool has_above = kInside || y > 0 || neighbours.above;
      const bool has_left = kInside || x > 0 || neighbours.left;
      u32x4 edge;
      if (has_above && has_left) {
        const auto above = load_le<uint32_t>(block.row(-1));
        const bool has_right = x < kCount - 1 || (y == 0 && neighbours.above_right);
        const uint32_t below = x == 0 && y < kCount - 1 ? load_le<uint32_t>(column + 4 * y + 4) : repeat_last(left);
        const uint32_t with_corner = with_last(below, block.row(-1)[-1]);
        const uint32_t keep_below = mode == kDownLeft ? ~0U : 0;
        edge = u32x4{above, has_right ? load_le<uint32_t>(block.row(-1) + 4) : repeat_last(above), left,
                     with_corner ^ ((with_corner ^ below) & keep_below)};
      } else {
        edge = border_edge(block, left, has_above, has_left, mode);
      }
      const u8x16 samples = predict_4x4(as<uint8_t>(edge), mode, residual[y * kCount + x]);
      intra::store_4x4(block, samples);
      store_quarter(column + 4 * y, lookup(samples, u8x16{3, 7, 11, 15}));
    }
  }
}

template <bool kInside>
void pred_blocks(const Macroblock& macroblock, const Residual& residual, const Plane (&corners)[3]) {
  pred_intra4x4<4, kInside>(macroblock, residual.blocks, corners[0]);
  pred_intra4x4<2, kInside>(macroblock, residual.blocks + kLumaBlocks, corners[1]);
  pred_intra4x4<2, kInside>(macroblock, residual.blocks + kLumaBlocks + kChromaBlocks, corners[2]);
}

// Any mode but DC.
template <int kSide>
void predict_directional(Plane block, int mode) {
  if (mode == kVertical) {
    intra::predict_vertical<kSide>(block);
  } else if (mode == kHorizontal) {
    intra::predict_horizontal<kSide>(block);
  } else if constexpr (kSide == kMacroblockSide) {
    const intra::Slope slope = intra::measure_slope<kSide>(block);
    intra::predict_plane<kSide>(block, {(slope.x + (slope.x >> 2)) >> 4, (slope.y + (slope.y >> 2)) >> 4});
  }
}

// For a mode that needs a missing side, which is then a copy of the other one, or grey.
template <int kSide>
VORLEX_COLD void predict_from_substitutes(Plane block, int mode, Neighbours neighbours) {
  uint8_t area[kSide + 1][kSide + 1];
  area[0][0] = kMidGrey;
  for (int i = 0; i < kSide; ++i) {
    const uint8_t left = neighbours.left ? block.row(i)[-1] : kMidGrey;
    area[0][i + 1] = area[i + 1][0] = neighbours.above ? block.row(-1)[i] : left;
  }
  const Plane inside = Plane{reinterpret_cast<uint8_t*>(area), kSide + 1}.at(1, 1);
  predict_directional<kSide>(inside, mode);
  for (int y = 0; y < kSide; ++y) std::memcpy(block.row(y), inside.row(y), kSide);
}

template <int kSide>
void predict_whole(Plane block, int mode, Neighbours neighbours) {
  if (mode == kDc) {
    intra::predict_dc<kSide>(block, neighbours.above, neighbours.left);
  } else if ((neighbours.above || mode == kHorizontal) && (neighbours.left || mode == kVertical)) {
    predict_directional<kSide>(block, mode);
  } else {
    predict_from_substitutes<kSide>(block, mode, neighbours);
  }
}

// Adds the residuals of two blocks that lie side by side.
VORLEX_INLINE void add_block_pair(const int16_t (*residual)[16], Plane to) {
#pragma GCC unroll 2
  for (int y = 0; y < 4; y += 2) {
    const auto left = load<u64x2>(residual[0] + 4 * y);
    const auto right = load<u64x2>(residual[1] + 4 * y);
    const i16x8 upper = add_sat(load_widen(to.row(y)), as<int16_t>(zip_low(left, right)));
    const i16x8 lower = add_sat(load_widen(to.row(y + 1)), as<int16_t>(zip_high(left, right)));
    store_halves(to.row(y), to.row(y + 1), narrow_sat<uint8_t>(upper, lower));
  }
}

void pred_16x16(const Macroblock& macroblock, const Residual& residual, const Plane (&corners)[3]) {
  const int mode = macroblock.modes[0][0];
  predict_whole<16>(corners[0], mode, macroblock.neighbours);
  for (int y = 0; y < 16; y += 4) {
    add_block_pair(residual.blocks + y, corners[0].at(0, y));
    add_block_pair(residual.blocks + y + 2, corners[0].at(8, y));
  }
  for (int plane = 1; plane < 3; ++plane) {
    const int first = kLumaBlocks + (plane - 1) * kChromaBlocks;
    predict_whole<8>(corners[plane], mode == kPlane ? kDc : mode, macroblock.neighbours);
    add_block_pair(residual.blocks + first, corners[plane]);
    add_block_pair(residual.blocks + first + 2, corners[plane].at(0, 4));
  }
}

}  // namespace

void qrvxxtd_pred_intra(const Macroblock& macroblock, const Residual& residual, const Frame& frame, int mb_x,
                        int mb_y) {
  const Plane corners[3] = {frame.macroblock(0, mb_x, mb_y), frame.macroblock(1, mb_x, mb_y),
                            frame.macroblock(2, mb_x, mb_y)};
  if (macroblock.is_16x16) {
    pred_16x16(macroblock, residual, corners);
  } else if (macroblock.neighbours.above && macroblock.neighbours.left) {
    pred_blocks<true>(macroblock, residual, corners);
  } else {
    pred_blocks<false>(macroblock, residual, corners);
  }
}

void qrvxxt_blk_recon(const int16_t* residual, Plane block) {
  const u8x16 samples = intra::load_4x4(block);
  intra::store_4x4(block, add_residual(widen_low(samples), widen_high(samples), residual));
}

}  // namespace vorlex::realvideo::rv34
