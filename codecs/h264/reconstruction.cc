// From a parsed macroblock to samples: prediction plus residual, built in the work area or in registers, and written
// to the frame and to the place of the next macroblock's left neighbour.
#include "codecs/h264/reconstruction.h"

#include <cstring>

#include "codecs/h264/prediction.h"
#include "codecs/h264/transform.h"

namespace vorlex::h264 {
inline namespace VORLEX_SIMD_WIDTH {
namespace {

using simd::as, simd::lookup, simd::u32x4;

constexpr int kStride = q264td_core::kStride;

// The neighbours that each mode needs.
constexpr uint8_t kBlockNeeds[kBlockModes] = {kAbove,      kLeft,       0,      kAbove, kSurrounded,
                                              kSurrounded, kSurrounded, kAbove, kLeft};
constexpr uint8_t kLumaNeeds[] = {kAbove, kLeft, 0, kSurrounded};
constexpr uint8_t kChromaNeeds[] = {0, kLeft, kAbove, kSurrounded};

Plane luma_of(q264td_core& core) { return {core.luma + kStride + 16, kStride}; }
Plane chroma_of(q264td_core& core, int index) { return {core.chroma + kStride + 8 + 16 * index, kStride}; }

bool has_needed_neighbours(const q264td_core& core) {
  int lacking = kChromaNeeds[core.chroma_mode] & ~core.neighbours;
  if (core.type == kIntra16x16) return (lacking | (kLumaNeeds[core.modes[0]] & ~core.neighbours)) == 0;
  for (int i = 0; i < (core.type == kIntra8x8 ? 4 : 16); ++i) {
    lacking |= kBlockNeeds[core.modes[i]] & ~block_neighbours(core.neighbours, block_x(i), block_y(i));
  }
  return lacking == 0;
}

// The frame is not filtered until it is complete, so the row above can be taken from it.
void load_row_above(q264td_core& core, const Plane (&target)[3]) {
  const Plane area[3] = {luma_of(core), chroma_of(core, 0), chroma_of(core, 1)};
  if ((core.neighbours & kAbove) != 0) {
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) std::memcpy(area[i].row(-1), target[i].row(-1), i == 0 ? 16 : 8);
  }
  // The four samples up to the corner, which 4x4 blocks read as one word: a load that spans a recent narrower store
  // waits until that reaches the cache.
  if ((core.neighbours & kAboveLeft) != 0) {
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) std::memcpy(area[i].row(-1) - 4, target[i].row(-1) - 4, 4);
  }
  uint8_t* beyond = area[0].row(-1) + 16;
  if ((core.neighbours & kAboveRight) != 0) {
    std::memcpy(beyond, target[0].row(-1) + 16, 8);
  } else {
    std::memset(beyond, beyond[-1], 8);
  }
}

// Puts a finished row into the frame, and where the next macroblock looks for its left neighbour.
template <int kSide>
void emit_row(Plane area, Plane target, int y, u8x16 row) {
  intra::store_row<kSide>(target.row(y), row);
  intra::store_row<kSide>(area.row(y) - kSide, row);
}

template <int kSide>
void emit(Plane area, Plane target) {
#pragma GCC unroll 16
  for (int y = 0; y < kSide; ++y) emit_row<kSide>(area, target, y, intra::load_row<kSide>(area.row(y)));
}

u8x16 add_residual(u8x16 prediction, i16x8 low, i16x8 high) {
  return simd::narrow_sat<uint8_t>(simd::widen_low(prediction) + low, simd::widen_high(prediction) + high);
}

// Adds the residuals of two 8x8 blocks side by side to their prediction, and emits them a whole row at a time.
void emit_with_residuals(Plane area, Plane target, const Residual& left, const Residual& right) {
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) {
    emit_row<16>(area, target, y, add_residual(simd::load<u8x16>(area.row(y)), left.rows[y], right.rows[y]));
  }
}

// For a quadrant whose DC coefficients were coded apart.
Residual residual_with_dc(QuadrantDc dc, Quadrant& coefficients, bool has_ac) {
  return has_ac ? q264t_it_l(coefficients, dc) : spread_dc(dc);
}

// The 4x4 blocks of a macroblock, one vector each, behind a row and a column of neighbours. Each block waits for the
// one before it, and this way its edge is a few shuffles away, not a trip through memory.
class BlockGrid {
 public:
  explicit BlockGrid(ConstPlane luma) {
#pragma GCC unroll 6
    for (int x = -1; x <= 4; ++x) at(x, -1) = as<uint8_t>(simd::splat<u32x4>(load_le<uint32_t>(luma.row(-1) + 4 * x)));
#pragma GCC unroll 4
    for (int y = 0; y < 4; ++y) at(-1, y) = intra::load_4x4(luma.at(-4, 4 * y));
  }

  u8x16& at(int x, int y) { return blocks_[y + 1][x + 1]; }

  u8x16 edge_of(int x, int y) {
    constexpr uint8_t kNone = 0x80;
    constexpr u8x16 kFromSide = {15, 11, 7, 3, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 0, 0, 0};
    constexpr u8x16 kFromTop = {kNone, kNone, kNone, kNone, 3, 4, 5, 6, 7, 8, 9, 10, 11, kNone, kNone, kNone};
    constexpr u8x16 kFromShortTop = {kNone, kNone, kNone, kNone, 11, 12,    13,    14,
                                     15,    15,    15,    15,    15, kNone, kNone, kNone};
    const u8x16 side = lookup(at(x - 1, y), kFromSide);
    const auto top = simd::zip_high(as<uint32_t>(at(x - 1, y - 1)), as<uint32_t>(at(x, y - 1)));
    const bool above_right_comes_later = (x % 2 == 1 && y % 2 == 1) || (x == 3 && y == 2);
    if (above_right_comes_later) return side | lookup(as<uint8_t>(top), kFromShortTop);
    const u8x16 beyond = at(x + 1, y - 1);
    return side | lookup(simd::slide<8>(as<uint8_t>(top), simd::slide<12>(beyond, beyond)), kFromTop);
  }

  void emit(Plane luma, Plane target) {
#pragma GCC unroll 4
    for (int y = 0; y < 4; ++y) {
      u32x4 rows[4] = {as<uint32_t>(at(0, y)), as<uint32_t>(at(1, y)), as<uint32_t>(at(2, y)), as<uint32_t>(at(3, y))};
      simd::transpose(rows);
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i) emit_row<16>(luma, target, 4 * y + i, as<uint8_t>(rows[i]));
    }
  }

 private:
  u8x16 blocks_[5][6];
};

// Rows y and y + 1 of the left or the right half of a residual.
i16x8 half_rows(const Residual& residual, int half, int y) {
  const auto upper = as<uint64_t>(residual.rows[y]);
  const auto lower = as<uint64_t>(residual.rows[y + 1]);
  return as<int16_t>(half == 0 ? simd::zip_low(upper, lower) : simd::zip_high(upper, lower));
}

void reconstruct_4x4(q264td_core& core, int neighbours, Plane target) {
  BlockGrid grid(luma_of(core));
#pragma GCC unroll 4
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const Residual residual =
        (core.pattern >> quadrant & 1) != 0 ? q264t_it_l(core.coefficients[quadrant]) : Residual{};
#pragma GCC unroll 4
    for (int block = 0; block < 4; ++block) {
      const int index = 4 * quadrant + block;
      const int x = block_x(index);
      const int y = block_y(index);
      const u8x16 prediction =
          q264t_ipred_4x4_l(grid.edge_of(x, y), core.modes[index], block_neighbours(neighbours, x, y));
      const int row = 4 * (y & 1);
      grid.at(x, y) = add_residual(prediction, half_rows(residual, x & 1, row), half_rows(residual, x & 1, row + 2));
    }
  }
  grid.emit(luma_of(core), target);
}

void add_residual(Block8x8& samples, const Residual& residual) {
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    samples.pairs[i] = add_residual(samples.pairs[i], residual.rows[2 * i], residual.rows[2 * i + 1]);
  }
}

// The residuals of the two quadrants side by side in one half of a macroblock. Where a vector holds both, and either
// is coded, they are transformed at once, before either is predicted: the coefficients of one that is not coded are
// zero, and a branch on which of the two are is mispredicted more often than the transform and the add cost.
template <class Wide = simd::Native<int16_t>>
class QuadrantPair {
 public:
  QuadrantPair(q264td_core& core, int first) : core_(core), pattern_(core.pattern >> first & 3) {
    if constexpr (kAtOnce) {
      if (pattern_ != 0) both_ = q264t_it_l_i8<Wide>(core.coefficients[first]);
    }
  }

  void add_to(Block8x8& samples, int quadrant) const {
    if constexpr (kAtOnce) {
      if (pattern_ != 0) add_residual(samples, half_of(quadrant & 1));
      return;
    }
    if ((pattern_ >> (quadrant & 1) & 1) == 0) return;
    add_residual(samples, q264t_it_l_i8(core_.coefficients[quadrant]));
  }

 private:
  static constexpr bool kAtOnce = simd::kLanes<Wide> == 2 * simd::kLanes<i16x8>;

  Residual half_of(int which) const {
    Residual residual;
    if constexpr (kAtOnce) {
#pragma GCC unroll 8
      for (int y = 0; y < 8; ++y) {
        residual.rows[y] = which == 0 ? simd::half<0>(both_.rows[y]) : simd::half<1>(both_.rows[y]);
      }
    }
    return residual;
  }

  q264td_core& core_;
  int pattern_;
  ResidualOf<Wide> both_;
};

Block8x8 reconstruct_quadrant(q264td_core& core, const QuadrantPair<>& residuals, int quadrant, u8x16 left, int corner,
                              u8x16 top, int neighbours) {
  Block8x8 samples = q264t_ipred_8x8_l(left, corner, top, core.modes[quadrant],
                                       block_neighbours(neighbours, quadrant & 1, quadrant >> 1));
  residuals.add_to(samples, quadrant);
  return samples;
}

// Emits two 8x8 blocks side by side as whole rows, and returns the last row.
u8x16 emit_side_by_side(Plane area, Plane target, const Block8x8& left, const Block8x8& right) {
  u8x16 row;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const auto first = as<uint64_t>(left.pairs[i]);
    const auto second = as<uint64_t>(right.pairs[i]);
    emit_row<16>(area, target, 2 * i, as<uint8_t>(simd::zip_low(first, second)));
    row = as<uint8_t>(simd::zip_high(first, second));
    emit_row<16>(area, target, 2 * i + 1, row);
  }
  return row;
}

// The blocks on the right take their left side from registers, and the lower ones their top, so the samples go
// straight to the frame. The corner of the lower left block is read before the upper half takes its place.
void reconstruct_8x8(q264td_core& core, int neighbours, Plane target) {
  const Plane upper = luma_of(core);
  const Plane lower = upper.at(0, 8);
  const uint8_t* above = upper.row(-1);
  const QuadrantPair<> upper_residuals(core, 0);
  const Block8x8 first = reconstruct_quadrant(core, upper_residuals, 0, load_left_8x8(upper), above[-1],
                                              simd::load<u8x16>(above), neighbours);
  const Block8x8 second = reconstruct_quadrant(core, upper_residuals, 1, right_column_8x8(first), above[7],
                                               simd::load_halves(above + 8, above + 16), neighbours);
  const int lower_corner = lower.row(-1)[-1];
  const u8x16 middle = emit_side_by_side(upper, target, first, second);
  constexpr u8x16 kRightHalf = {8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15, 15, 15, 15, 15};
  const QuadrantPair<> lower_residuals(core, 2);
  const Block8x8 third =
      reconstruct_quadrant(core, lower_residuals, 2, load_left_8x8(lower), lower_corner, middle, neighbours);
  const Block8x8 fourth = reconstruct_quadrant(core, lower_residuals, 3, right_column_8x8(third), middle[7],
                                               lookup(middle, kRightHalf), neighbours);
  emit_side_by_side(lower, target.at(0, 8), third, fourth);
}

void reconstruct_16x16(q264td_core& core, int neighbours, Plane target) {
  const Plane luma = luma_of(core);
  q264t_ipred_16x16_l(luma, core.modes[0], neighbours);
  const bool has_ac = (core.pattern & kLumaPattern) != 0;
  if (!has_ac && (core.coded_dc & 1) == 0) return emit<16>(luma, target);
  QuadrantDc dc[4];
  q264t_dq_l_i16(core.luma_dc, core.quantiser->dc_scale[0], dc);
#pragma GCC unroll 1
  for (int half = 0; half < 4; half += 2) {
    const Residual left = residual_with_dc(dc[half], core.coefficients[half], has_ac);
    const Residual right = residual_with_dc(dc[half + 1], core.coefficients[half + 1], has_ac);
    emit_with_residuals(luma.at(0, 4 * half), target.at(0, 4 * half), left, right);
  }
}

// Cb and Cr side by side, each row of both in one vector.
void reconstruct_chroma(q264td_core& core, int neighbours, const Plane (&target)[3]) {
  const Plane area[2] = {chroma_of(core, 0), chroma_of(core, 1)};
  const ChromaRows prediction = q264t_ipred_8x8_c(area[0], area[1], core.chroma_mode, neighbours);
  const auto emit_rows = [&](int y, u8x16 rows) {
    simd::store_halves(target[1].row(y), target[2].row(y), rows);
    simd::store_halves(area[0].row(y) - 8, area[1].row(y) - 8, rows);
  };
  if (core.pattern < kChromaDcOnly) {
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) emit_rows(y, prediction.rows[y]);
    return;
  }
  QuadrantDc dc[2];
  q264t_dq_c(core.chroma_dc, {core.quantiser->dc_scale[1], core.quantiser->dc_scale[2]}, dc);
  const bool has_ac = core.pattern >= kChromaAc;
  const Residual cb = residual_with_dc(dc[0], core.coefficients[4], has_ac);
  const Residual cr = residual_with_dc(dc[1], core.coefficients[5], has_ac);
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) emit_rows(y, add_residual(prediction.rows[y], cb.rows[y], cr.rows[y]));
}

void reconstruct(q264td_core& core, int neighbours, const Plane (&target)[3]) {
  if (core.type == kIntra8x8) {
    reconstruct_8x8(core, neighbours, target[0]);
  } else if (core.type == kIntra4x4) {
    reconstruct_4x4(core, neighbours, target[0]);
  } else {
    reconstruct_16x16(core, neighbours, target[0]);
  }
  reconstruct_chroma(core, neighbours, target);
}

void load_pcm(q264td_core& core) {
  const uint8_t* from = core.pcm_samples;
  for (int y = 0; y < 16; ++y, from += 16) std::memcpy(luma_of(core).row(y), from, 16);
  for (int y = 0; y < 16; ++y, from += 8) std::memcpy(chroma_of(core, y / 8).row(y % 8), from, 8);
}

}  // namespace

[[gnu::flatten]] bool q264td_pred_intra(q264td_core& core, const Frame& frame) {
  const Plane target[3] = {frame.macroblock(0, core.x, core.y), frame.macroblock(1, core.x, core.y),
                           frame.macroblock(2, core.x, core.y)};
  if (core.type == kPcm) [[unlikely]] {
    load_pcm(core);
    emit<16>(luma_of(core), target[0]);
    for (int i = 0; i < 2; ++i) emit<8>(chroma_of(core, i), target[1 + i]);
    return true;
  }
  if ((core.neighbours & kSurrounded) != kSurrounded && !has_needed_neighbours(core)) return false;
  load_row_above(core, target);
  reconstruct(core, core.neighbours, target);
  return true;
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::h264
