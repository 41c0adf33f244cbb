#include "codecs/vp8/reconstruction.h"

#include <bit>

#include "codecs/vp8/prediction.h"
#include "codecs/vp8/transform.h"

namespace vorlex::vp8 {
inline namespace VORLEX_SIMD_WIDTH {
namespace {

using namespace simd;

constexpr uint32_t kLumaBlocks = (1U << kFirstChromaBlock) - 1;
constexpr uint32_t kChromaBlocks = (1U << kY2Block) - 1 - kLumaBlocks;

// With 256 bits the transforms take four blocks at once: a row of luma sub-blocks, or the blocks of a chroma plane.
constexpr bool kWideTransforms = sizeof(Native<int16_t>) > sizeof(i16x8);

// From a bit for each block to a bit for each pair that has one, at the pair's first block.
constexpr uint32_t pairs_of(uint32_t blocks) { return (blocks | blocks >> 1) & 0x555555; }

// A residual as bytes: its part above 0 and its part below. One of them is 0 in each lane, so that the saturating sum
// and difference clamp as the widened sum would, and the samples need not widen.
template <class V = u8x16>
struct ByteResidual {
  V up;
  V down;

  static VORLEX_INLINE ByteResidual of(Like<int16_t, V> low, Like<int16_t, V> high) {
    return {narrow_sat<uint8_t>(low, high), narrow_sat<uint8_t>(-low, -high)};
  }

  // Those of one half of a 256-bit vector.
  template <int kHalf>
  VORLEX_INLINE ByteResidual<u8x16> half() const {
    return {simd::half<kHalf>(up), simd::half<kHalf>(down)};
  }

  VORLEX_INLINE V added_to(V prediction) const { return sub_sat(add_sat(prediction, up), down); }
};

// Sixteen samples, in two vectors of residuals. On x86-64 the residual is made bytes before the prediction is ready,
// which then takes a saturating sum and difference rather than three steps wide.
VORLEX_INLINE u8x16 add_residual(u8x16 prediction, i16x8 low, i16x8 high) {
  if constexpr (!kFewerScalarInstructions) return ByteResidual<>::of(low, high).added_to(prediction);
  return narrow_sat<uint8_t>(widen_low(prediction) + low, widen_high(prediction) + high);
}

VORLEX_INLINE void add_rows(Plane at, const PairRows& rows) {
#pragma GCC unroll 2
  for (int y = 0; y < 4; y += 2) {
    store_halves(at.row(y), at.row(y + 1),
                 narrow_sat<uint8_t>(load_widen(at.row(y)) + rows[y], load_widen(at.row(y + 1)) + rows[y + 1]));
  }
}

// Adds a residual that all four rows share.
VORLEX_INLINE void add_rows(Plane at, i16x8 row) {
  const auto residual = ByteResidual<>::of(row, row);
#pragma GCC unroll 2
  for (int y = 0; y < 4; y += 2) {
    store_halves(at.row(y), at.row(y + 1), residual.added_to(load_halves(at.row(y), at.row(y + 1))));
  }
}

// The same for a row of four luma blocks, whose residuals `left` and `right` give a row of, two blocks each.
VORLEX_INLINE void add_rows(Plane at, i16x8 left, i16x8 right) {
  const auto residual = ByteResidual<>::of(left, right);
#pragma GCC unroll 4
  for (int y = 0; y < 4; ++y) store(at.row(y), residual.added_to(load<u8x16>(at.row(y))));
}

// Adds the residuals of the rows of four luma blocks among `blocks` that have no AC coefficients, a row at a time, and
// gives the blocks that are left. Where the Walsh transform gives every block its DC, most rows are such.
VORLEX_INLINE uint32_t add_rows_of_dc_only(Plane luma, Coefficients& coefficients, const Dequantiser& factors,
                                           uint32_t blocks) {
  constexpr uint32_t kRow = 0xF;
  const uint32_t dc_only = blocks & ~coefficients.has_ac;
#pragma GCC unroll 4
  for (int y = 0; y < 4; ++y) {
    if ((dc_only >> 4 * y & kRow) != kRow) continue;
    const i16x8 left = transform_dc_only(&coefficients.pairs[2 * y], factors);
    add_rows(luma.at(0, 4 * y), left, transform_dc_only(&coefficients.pairs[2 * y + 1], factors));
    blocks &= ~(kRow << 4 * y);
  }
  return blocks;
}

// On x86-64, after the Walsh transform: adds the residuals of the rows of four luma blocks that have no AC
// coefficients, their DCs taken from its registers, puts the DCs of the other rows into their coefficients, and gives
// the blocks that are left.
VORLEX_INLINE uint32_t add_rows_after_walsh(Plane luma, Coefficients& coefficients) {
  constexpr uint32_t kRow = 0xF;
  PairRows dcs;
  inverse_walsh(coefficients, dcs);
  uint32_t blocks = kLumaBlocks;
#pragma GCC unroll 4
  for (int y = 0; y < 4; ++y) {
    if ((coefficients.has_ac >> 4 * y & kRow) != 0) {
      store_dcs(coefficients, dcs, y);
      continue;
    }
    i16x8 residuals[2];
    transform_dc_only(coefficients, dcs, y, residuals);
    add_rows(luma.at(0, 4 * y), residuals[0], residuals[1]);
    blocks &= ~(kRow << 4 * y);
  }
  return blocks;
}

// Adds the residuals of `blocks` to their prediction. `place` tells where the pair that starts at a block lies.
template <class PlaceOfPair>
VORLEX_INLINE void qvp8t_recon(Coefficients& coefficients, const Dequantiser& factors, uint32_t blocks,
                               PlaceOfPair place) {
  const uint32_t with_ac = pairs_of(blocks & coefficients.has_ac);
  for (uint32_t todo = pairs_of(blocks) & ~with_ac; todo != 0; todo &= todo - 1) {
    const int block = std::countr_zero(todo);
    const i16x8 row = transform_dc_only(&coefficients.pairs[block >> 1], factors);
    add_rows(place(block), row);
  }
  for (uint32_t todo = with_ac; todo != 0; todo &= todo - 1) {
    const int block = std::countr_zero(todo);
    PairRows rows;
    transform_side_by_side(&coefficients.pairs[block >> 1], factors, rows);
    add_rows(place(block), rows);
  }
}

// What a row of sub-blocks takes from above. On x86-64 each sub-block takes its upper edge from the two sub-blocks
// above it, so that it need not wait for the whole row before; elsewhere, where an instruction weighs more than the
// wait, the line above slides along the row, which takes fewer.
class Above {
 public:
  static VORLEX_INLINE Above of(Plane luma) {
    Above above = {};
    above.line_ = load<u8x16>(luma.row(-1));
    above.right_ = load_quarter(luma.row(-1) + 16);
    if constexpr (!kFewerScalarInstructions) {
      // The line stands for the sub-blocks above the first row.
      above.blocks_[0] = slide<4>(u8x16{}, above.line_);
      above.blocks_[1] = slide<8>(u8x16{}, above.line_);
      above.blocks_[2] = slide<12>(u8x16{}, above.line_);
      above.blocks_[3] = above.line_;
      above.blocks_[4] = slide<4>(u8x16{}, above.right_);
    }
    return above;
  }

  // `corner` has the corner of the row's first sub-block in its last lane.
  VORLEX_INLINE void start_row(u8x16 corner) {
    if constexpr (kFewerScalarInstructions) {
      upper_ = slide<15>(corner, line_);
      beyond_ = slide<15>(line_, right_);
    }
  }

  // The upper edge of sub-block x, from the corner on, as qvp8t_ipred_4x4_l() takes it. On x86-64 the corner is the
  // last lane of `corner`.
  VORLEX_INLINE u8x16 upper_of(u8x16 corner, int x) const {
    if constexpr (kFewerScalarInstructions) return upper_;
    return slide<15>(corner, slide<12>(blocks_[x], slide<12>(blocks_[x + 1], blocks_[x + 1])));
  }

  // Takes sub-block x, and gives what holds the corner of the next one on x86-64.
  VORLEX_INLINE u8x16 take(int x, u8x16 block) {
    if constexpr (kFewerScalarInstructions) {
      upper_ = slide<4>(upper_, beyond_);
      beyond_ = slide<4>(beyond_, beyond_);
      return block;
    }
    const u8x16 corner = blocks_[x];
    blocks_[x] = block;
    return corner;
  }

  // Elsewhere than on x86-64, the row's last line.
  VORLEX_INLINE void end_row(u8x16 last_line) { line_ = last_line; }

 private:
  // On x86-64: the four sub-blocks above, then the one above and to the right of the last, of which the last rows and
  // the last lane count.
  u8x16 blocks_[5];
  u8x16 line_;
  u8x16 right_;  // the samples above and to the right of the row's last sub-block
  // Elsewhere, the upper edge of the next sub-block, and the samples above and to the right of the row after it.
  u8x16 upper_;
  u8x16 beyond_;
};

// With kWideTransforms: transforms a row of four sub-blocks at once, before any of them is predicted, and gives their
// residuals as bytes.
template <class Row = Native<int16_t>>
VORLEX_INLINE void transform_row(BlockPair* pairs, const Dequantiser& factors, uint32_t has_ac,
                                 ByteResidual<> (&residuals)[4]) {
  RowsOf<Row> rows;
  if ((has_ac & 0xF) != 0) {
    qvp8t_itdq_4x4(pairs, factors, rows);
  } else {
    transform_dc_only_apart(pairs, factors, rows);
  }
  // Each half holds a pair: the first blocks of both, then the second ones.
#pragma GCC unroll 2
  for (int x = 0; x < 2; ++x) {
    const auto bytes = ByteResidual<Like<uint8_t, Row>>::of(rows[2 * x], rows[2 * x + 1]);
    residuals[x] = bytes.template half<0>();
    residuals[x + 2] = bytes.template half<1>();
  }
}

// Four sub-blocks side by side, which stay in registers until all are done; `above` then takes them.
VORLEX_INLINE void reconstruct_subblock_row(Plane at, Above& above, const SubblockMode* modes, BlockPair* pairs,
                                            const Dequantiser& factors, uint32_t coded, uint32_t has_ac) {
  // A sub-block's edge is the top lanes of `left` and then its upper edge. Past the first sub-block the other lanes of
  // `left` are 0, as SubblockMean takes them on x86-64.
  constexpr u8x16 kLastColumnUpwards = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 15, 11, 7, 3};
  const uint32_t column = intra::load_column_upwards(at.at(-1, 0));
  auto left = as<uint8_t>(kFewerScalarInstructions ? splat<u32x4>(column) : u32x4{0, 0, 0, column});
  auto corner = splat<u8x16>(at.row(-1)[-1]);
  above.start_row(corner);

  u32x4 blocks[4];
  PairRows residual = {};
  ByteResidual<> row_residual[4];
  if constexpr (kWideTransforms) transform_row(pairs, factors, has_ac, row_residual);
#pragma GCC unroll 4
  for (int x = 0; x < 4; ++x) {
    // Whether a pair has coefficients follows no pattern that a branch predictor learns, and those without any give a
    // residual of 0 from their DC, so on x86-64 every pair takes that or the whole transform.
    const bool has_residual = !kFewerScalarInstructions || (coded >> (x & 2) & 3) != 0;
    if (x % 2 == 0 && has_residual && !kWideTransforms) {
      if ((has_ac >> x & 3) != 0) {
        qvp8t_itdq_4x4(&pairs[x / 2], factors, residual);
      } else {
        transform_dc_only_apart(&pairs[x / 2], factors, residual);
      }
    }
    u8x16 block = qvp8t_ipred_4x4_l(left, above.upper_of(corner, x), modes[x]);
    if (kWideTransforms) {
      block = row_residual[x].added_to(block);
    } else if (has_residual) {
      block = add_residual(block, residual[x % 2 * 2], residual[x % 2 * 2 + 1]);
    }
    blocks[x] = as<uint32_t>(block);
    left = lookup(block, kLastColumnUpwards);
    corner = above.take(x, block);
  }
  transpose(blocks);
#pragma GCC unroll 4
  for (int y = 0; y < 4; ++y) store(at.row(y), blocks[y]);
  above.end_row(as<uint8_t>(blocks[3]));
}

void reconstruct_subblocks(Plane luma, const Macroblock& mb, Coefficients& coefficients) {
  Above above = Above::of(luma);
  // Unrolled, since a branch predictor misses the end of a loop of four about as often as not.
#pragma GCC unroll 4
  for (int y = 0; y < 16; y += 4) {
    reconstruct_subblock_row(luma.at(0, y), above, &mb.subblock_modes[y], &coefficients.pairs[y / 2],
                             coefficients.factors->y1, coefficients.coded >> y, coefficients.has_ac >> y);
  }
}

void reconstruct_whole_luma(const Place& at, Mode mode, Coefficients& coefficients) {
  const Plane luma = at.planes[0];
  predict_blocks<16>(mode, at.has_above, at.has_left, luma);
  const Dequantiser& factors = coefficients.factors->y1_after_y2;
  uint32_t blocks = coefficients.coded & kLumaBlocks;
  const bool has_y2 = (coefficients.coded >> kY2Block) != 0;
  if (!kFewerScalarInstructions && has_y2) {
    blocks = add_rows_after_walsh(luma, coefficients);
  } else {
    if (has_y2) {
      qvp8t_itdq_inv_walsh4x4(coefficients);
      blocks = kLumaBlocks;
    }
    blocks = add_rows_of_dc_only(luma, coefficients, factors, blocks);
  }
  qvp8t_recon(coefficients, factors, blocks, [luma](int block) { return luma.at(block % 4 * 4, block / 4 * 4); });
}

// With kWideTransforms: adds the residuals of a chroma plane's four blocks, whose pairs begin at `pairs`. Which blocks
// have coefficients, and which AC ones, follows no pattern that a branch predictor learns; a plane at once takes a few
// more instructions than a branch on each pair, and fewer mispredicted branches.
template <class V = Native<int16_t>>
VORLEX_INLINE void add_chroma_plane(Plane at, BlockPair* pairs, const Dequantiser& factors, bool has_ac) {
  // Row y of the upper blocks in the low halves, and row y of the lower ones in the high halves.
  RowsOf<V> rows;
  if (has_ac) {
    transform_side_by_side(pairs, factors, rows);
  } else {
    rows[0] = rows[1] = rows[2] = rows[3] = transform_dc_only<V>(pairs, factors);
  }
#pragma GCC unroll 2
  for (int y = 0; y < 4; y += 2) {
    const auto residual = ByteResidual<Like<uint8_t, V>>::of(rows[y], rows[y + 1]);
    const auto sum =
        residual.added_to(join(load_halves(at.row(y), at.row(y + 1)), load_halves(at.row(y + 4), at.row(y + 5))));
    store_halves(at.row(y), at.row(y + 1), half<0>(sum));
    store_halves(at.row(y + 4), at.row(y + 5), half<1>(sum));
  }
}

void reconstruct_chroma(const Place& at, Mode mode, Coefficients& coefficients) {
  predict_blocks<8>(mode, at.has_above, at.has_left, at.planes[1], at.planes[2]);
  const Dequantiser& factors = coefficients.factors->chroma;
  if constexpr (kWideTransforms) {
    constexpr uint32_t kPlane = 0xF;
    if ((coefficients.coded & kChromaBlocks) == 0) return;
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
      add_chroma_plane(at.planes[1 + i], &coefficients.pairs[kFirstChromaBlock / 2 + 2 * i], factors,
                       (coefficients.has_ac >> (kFirstChromaBlock + 4 * i) & kPlane) != 0);
    }
  } else {
    qvp8t_recon(coefficients, factors, coefficients.coded & kChromaBlocks,
                [&at](int block) { return at.planes[1 + block / 4 - kFirstChromaBlock / 4].at(0, block % 4 * 2); });
  }
}

}  // namespace

void qvp8td_pred_intra(const Place& at, const Macroblock& mb, Coefficients& coefficients) {
  if (mb.luma_mode == kBPred) {
    reconstruct_subblocks(at.planes[0], mb, coefficients);
  } else {
    reconstruct_whole_luma(at, mb.luma_mode, coefficients);
  }
  reconstruct_chroma(at, mb.chroma_mode, coefficients);
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::vp8
