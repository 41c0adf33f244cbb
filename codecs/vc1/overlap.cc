// Across an edge x0 x1 | x2 x3 the standard's four formulas come to two amounts that change sides:
//
//   (x0 - x3 + r1) >> 3 from x0 to x3, and (x0 - x3 + x1 - x2 + r0) >> 3 from x1 to x2,
//
// where (r0, r1) is (4, 3) on the first line and swaps on each further one.
#include "codecs/vc1/overlap.h"

#include <cstring>

#include "platform/bytes.h"

namespace vorlex::vc1 {
namespace {

using namespace simd;
using Row = Samples::Row;

// Two neighbouring samples from each of four rows.
VORLEX_INLINE i16x8 load_pairs(const Row* rows, int x) {
  return as<int16_t>(u32x4{load_le<uint32_t>(&rows[0][x]), load_le<uint32_t>(&rows[1][x]),
                           load_le<uint32_t>(&rows[2][x]), load_le<uint32_t>(&rows[3][x])});
}

VORLEX_INLINE void store_pairs(Row* rows, int x, i16x8 pairs) {
#pragma GCC unroll 4
  for (int y = 0; y < 4; ++y) store_le(&rows[y][x], as<uint32_t>(pairs)[y]);
}

VORLEX_INLINE i16x8 swap_pairs(i16x8 v) { return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6); }

// The vertical edge between the blocks that start at column `left_x` of some rows and at `right_x` of others.
VORLEX_INLINE void qvc1t_oltrans_vblk(Row* left, int left_x, Row* right, int right_x, int rows) {
  constexpr i16x8 kRounding = {3, 4, 4, 3, 3, 4, 4, 3};
  for (int y = 0; y < rows; y += 4) {
    const i16x8 before = load_pairs(left + y, left_x + kBlockSide - 2);
    const i16x8 after = load_pairs(right + y, right_x);
    const i16x8 differences = before - swap_pairs(after);
    const i16x8 amounts = (differences + as<int16_t>(as<uint32_t>(differences) << 16) + kRounding) >> 3;
    store_pairs(left + y, left_x + kBlockSide - 2, before - amounts);
    store_pairs(right + y, right_x, after + swap_pairs(amounts));
  }
}

// The horizontal edge between two rows above and two below.
VORLEX_INLINE void qvc1t_oltrans_hblk(Row* above, Row* below) {
  constexpr i16x8 kRounding = {4, 3, 4, 3, 4, 3, 4, 3};
#pragma GCC unroll 2
  for (int x = 0; x < 2 * kBlockSide; x += kBlockSide) {
    const auto x0 = load<i16x8>(&above[0][x]);
    const auto x1 = load<i16x8>(&above[1][x]);
    const auto x2 = load<i16x8>(&below[0][x]);
    const auto x3 = load<i16x8>(&below[1][x]);
    const i16x8 outer = (x0 - x3 + (7 - kRounding)) >> 3;
    const i16x8 inner = (x0 - x3 + x1 - x2 + kRounding) >> 3;
    store(&above[0][x], x0 - outer);
    store(&above[1][x], x1 - inner);
    store(&below[0][x], x2 + inner);
    store(&below[1][x], x3 + outer);
  }
}

VORLEX_INLINE u8x16 to_bytes(const Row& row) {
  return narrow_sat<uint8_t>(load<i16x8>(row), load<i16x8>(row + kBlockSide));
}

VORLEX_INLINE void put_luma(const Row* rows, int count, Plane to) {
#pragma GCC unroll 16
  for (int y = 0; y < count; ++y) store(to.row(y), to_bytes(rows[y]));
}

VORLEX_INLINE void put_chroma(const Row* rows, int count, Plane cb, Plane cr) {
#pragma GCC unroll 8
  for (int y = 0; y < count; ++y) store_halves(cb.row(y), cr.row(y), to_bytes(rows[y]));
}

}  // namespace

Smoother::Smoother(const Frame& frame, std::span<LastRows> above)
    : frame_(frame), above_(above), wide_(has_wide_vectors()) {
  for (LastRows& column : above) column.smoothed = false;
}

void Smoother::qvc1td_oltrans_mb(Macroblock& macroblock, int mb_x, int mb_y) {
  if (macroblock.overlap) {
    Row* here = samples_[mb_x & 1].rows;
    Row* left = samples_[~mb_x & 1].rows;
    qvc1td_itrans_mb(macroblock, samples_[mb_x & 1], wide_);
    if (left_waits_) {
      constexpr int kChroma = Samples::kChromaRow;
      qvc1t_oltrans_vblk(left, kBlockSide, here, 0, kMacroblockSide);
      qvc1t_oltrans_vblk(left + kChroma, 0, here + kChroma, 0, kBlockSide);
      qvc1t_oltrans_vblk(left + kChroma, kBlockSide, here + kChroma, kBlockSide, kBlockSide);
    }
    qvc1t_oltrans_vblk(here, 0, here, kBlockSide, kMacroblockSide);
  } else {
    qvc1td_recon_mb(macroblock, frame_, mb_x, mb_y, wide_);
    above_[mb_x].smoothed = false;
  }
  if (left_waits_) oltrans_hmb(mb_x - 1, mb_y);
  const bool ends_row = mb_x + 1 == static_cast<int>(above_.size());
  if (macroblock.overlap && ends_row) oltrans_hmb(mb_x, mb_y);
  left_waits_ = macroblock.overlap && !ends_row;
}

// Smooths the horizontal edges of a macroblock whose vertical edges are done, and writes it to the frame.
void Smoother::oltrans_hmb(int mb_x, int mb_y) {
  Row* luma = samples_[mb_x & 1].rows;
  Row* chroma = luma + Samples::kChromaRow;
  const Plane y = frame_.macroblock(0, mb_x, mb_y);
  const Plane cb = frame_.macroblock(1, mb_x, mb_y);
  const Plane cr = frame_.macroblock(2, mb_x, mb_y);
  LastRows& above = above_[mb_x];
  if (above.smoothed) {
    qvc1t_oltrans_hblk(above.luma, luma);
    qvc1t_oltrans_hblk(above.chroma, chroma);
    put_luma(above.luma, 2, y.at(0, -2));
    put_chroma(above.chroma, 2, cb.at(0, -2), cr.at(0, -2));
  }
  qvc1t_oltrans_hblk(luma + kBlockSide - 2, luma + kBlockSide);
  put_luma(luma, kMacroblockSide, y);
  put_chroma(chroma, kBlockSide, cb, cr);
  std::memcpy(above.luma, luma + kMacroblockSide - 2, sizeof above.luma);
  std::memcpy(above.chroma, chroma + kBlockSide - 2, sizeof above.chroma);
  above.smoothed = true;
}

}  // namespace vorlex::vc1
