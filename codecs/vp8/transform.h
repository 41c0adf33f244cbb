// The inverse transforms (RFC 6386 sections 14.3 and 14.4), two blocks at a time.
#pragma once

#include "codecs/vp8/coefficients.h"
#include "platform/simd/simd.h"

namespace vorlex::vp8 {

using simd::i16x8;

// Four rows of two blocks side by side.
using PairRows = i16x8[4];

// Those of as many pairs as a vector holds, a pair to each 128 bits: on x86-64 at 256 bits, a row of four luma blocks.
template <class V>
using RowsOf = V[4];

// Row i of each of the pairs from `pairs` on.
template <class V>
VORLEX_INLINE V load_row(const BlockPair* pairs, int i) {
  if constexpr (sizeof(V) == sizeof(i16x8)) {
    return simd::load<V>(pairs[0][i]);
  } else {
    return simd::join(simd::load<i16x8>(pairs[0][i]), simd::load<i16x8>(pairs[1][i]));
  }
}

// Dequantises the rows of the pairs from `pairs` on, and clears them. Products wrap at 16 bits. The pairs lie one after
// the other, so that they are cleared by whole vectors.
template <class V>
VORLEX_INLINE void take_rows(BlockPair* pairs, const Dequantiser& factors, RowsOf<V>& rows) {
  const auto ac = simd::splat<V>(factors.ac);
  const V first_row = simd::in_each_half<V>(simd::load<i16x8>(factors.first_row));
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) rows[i] = load_row<V>(pairs, i) * (i == 0 ? first_row : ac);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) simd::store(&pairs[0][0][0] + i * simd::kLanes<V>, V{});
}

// Transposes both blocks of each pair and parts them: the first fills vectors 0 and 1, two rows to each, and the
// second the others.
template <class V>
VORLEX_INLINE void transpose_apart(RowsOf<V>& v) {
  simd::transpose(v);
}

// Transposes both blocks of each pair in place.
template <class V>
VORLEX_INLINE void transpose_side_by_side(RowsOf<V>& v) {
  simd::transpose_halves(v);
}

// Neither factor fits a lane in 65536ths, so each is applied as 1 plus what is left. The sine's is even, so it fits in
// 32768ths where the processor doubles a product by itself.
template <class V>
VORLEX_INLINE V times_sine(V x) {
  if constexpr (simd::kNativeDoubledProducts) return simd::mul_high_doubled(x, simd::splat<V>(35468 / 2));
  return x + simd::mul_high(x, simd::splat<V>(35468 - 65536));
}
template <class V>
VORLEX_INLINE V times_cosine(V x) {
  return simd::add_sat(x, simd::mul_high(x, simd::splat<V>(20091)));
}

template <class V>
VORLEX_INLINE void dct_pass(RowsOf<V>& v) {
  using simd::add_sat, simd::sub_sat;
  const V a = add_sat(v[0], v[2]);
  const V b = sub_sat(v[0], v[2]);
  const V c = sub_sat(times_sine(v[1]), times_cosine(v[3]));
  const V d = add_sat(times_cosine(v[1]), times_sine(v[3]));
  v[0] = add_sat(a, d);
  v[1] = add_sat(b, c);
  v[2] = sub_sat(b, c);
  v[3] = sub_sat(a, d);
}

// Clears the coefficients and gives the residuals of the blocks of the pairs from `pairs` on, by columns.
template <class V>
VORLEX_INLINE void transform_to_columns(BlockPair* pairs, const Dequantiser& factors, RowsOf<V>& v) {
  take_rows(pairs, factors, v);
  dct_pass(v);
  transpose_side_by_side(v);
  dct_pass(v);
#pragma GCC unroll 4
  for (V& column : v) column = simd::shift_right_round<3>(column);
}

// Clears the coefficients and gives the residuals of the blocks of the pairs from `pairs` on, parted.
template <class V>
VORLEX_INLINE void qvp8t_itdq_4x4(BlockPair* pairs, const Dequantiser& factors, RowsOf<V>& v) {
  transform_to_columns(pairs, factors, v);
  transpose_apart(v);
}

// The same, a row of both blocks of each pair to each vector.
template <class V>
VORLEX_INLINE void transform_side_by_side(BlockPair* pairs, const Dequantiser& factors, RowsOf<V>& v) {
  transform_to_columns(pairs, factors, v);
  transpose_side_by_side(v);
}

// For blocks without AC coefficients: clears them and gives the residual that all their rows have.
template <class V = i16x8>
VORLEX_INLINE V transform_dc_only(BlockPair* pairs, const Dequantiser& factors) {
  constexpr simd::u8x16 kSpread = {0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9};
  const V first_row = load_row<V>(pairs, 0) * simd::in_each_half<V>(simd::load<i16x8>(factors.first_row));
  const auto dc = simd::as<int16_t>(
      simd::lookup(simd::as<uint8_t>(first_row), simd::in_each_half<simd::Like<uint8_t, V>>(kSpread)));
#pragma GCC unroll 2
  for (int i = 0; i < simd::kLanes<V> / simd::kLanes<i16x8>; ++i) simd::store(pairs[i][0], i16x8{});
  return simd::shift_right_round<3>(dc);
}

// The same, parted as qvp8t_itdq_4x4() parts them.
template <class V>
VORLEX_INLINE void transform_dc_only_apart(BlockPair* pairs, const Dequantiser& factors, RowsOf<V>& v) {
  const auto row = simd::as<uint64_t>(transform_dc_only<V>(pairs, factors));
  v[0] = v[1] = simd::as<int16_t>(simd::zip_low(row, row));
  v[2] = v[3] = simd::as<int16_t>(simd::zip_high(row, row));
}

VORLEX_INLINE void walsh_pass(PairRows& v) {
  const i16x8 a = v[0] + v[3];
  const i16x8 b = v[1] + v[2];
  const i16x8 c = v[1] - v[2];
  const i16x8 d = v[0] - v[3];
  v[0] = a + b;
  v[1] = c + d;
  v[2] = a - b;
  v[3] = d - c;
}

// Turns the Y2 block into the DC coefficients of the luma blocks, by columns: lane y of column x is that of block
// 4y + x. Without AC coefficients the result is the same as that of the format's short form.
VORLEX_INLINE void inverse_walsh(Coefficients& coefficients, PairRows& v) {
  take_rows(&coefficients.pairs[kY2Block / 2], coefficients.factors->y2, v);
  walsh_pass(v);
  transpose_side_by_side(v);
  walsh_pass(v);
  // (x + 3) >> 3
#pragma GCC unroll 4
  for (i16x8& column : v) column = simd::shift_right_round<3>(simd::sub_sat(column, simd::splat<i16x8>(1)));
}

// From the columns of inverse_walsh(), the DCs of luma blocks 4y + x and 4y + x + 1 in lanes 0 and 4, and in the other
// lanes of each half the same DC where `kSpread`, or else 0.
template <bool kSpread>
VORLEX_INLINE i16x8 dcs_of_pair(const PairRows& dcs, int x, int y) {
  const auto both = simd::as<uint8_t>(simd::zip_low(dcs[x], dcs[x + 1]));
  const auto first = static_cast<uint16_t>(0x0100 + 0x0404 * y);  // The bytes of lane 2y of `both`.
  const auto second = static_cast<uint16_t>(first + 0x0202);
  const uint16_t rest = kSpread ? first : 0x8080;
  const uint16_t second_rest = kSpread ? second : 0x8080;
  const simd::u16x8 spread = {first, rest, rest, rest, second, second_rest, second_rest, second_rest};
  return simd::as<int16_t>(simd::lookup(both, simd::as<uint8_t>(spread)));
}

// Puts the DCs of a row of four luma blocks into their coefficients, each pair's first row whole: x86-64 cannot load a
// whole row from narrow stores that are still on their way, and waits for them.
VORLEX_INLINE void store_dcs(Coefficients& coefficients, const PairRows& dcs, int y) {
  const auto keep = i16x8{0, -1, -1, -1, 0, -1, -1, -1};
#pragma GCC unroll 2
  for (int x = 0; x < 4; x += 2) {
    int16_t* first_row = coefficients.block(4 * y + x);
    simd::store(first_row, (simd::load<i16x8>(first_row) & keep) | dcs_of_pair<false>(dcs, x, y));
  }
}

// For a row of four luma blocks without AC coefficients, whose DCs come from inverse_walsh() dequantised already:
// clears them, and gives the residuals that all their rows have, two blocks to each.
VORLEX_INLINE void transform_dc_only(Coefficients& coefficients, const PairRows& dcs, int y, i16x8 (&residuals)[2]) {
#pragma GCC unroll 2
  for (int x = 0; x < 4; x += 2) {
    residuals[x / 2] = simd::shift_right_round<3>(dcs_of_pair<true>(dcs, x, y));
    simd::store(coefficients.block(4 * y + x), i16x8{});
  }
}

// Turns the Y2 block into the DC coefficients of the luma blocks, one lane of each at a time.
VORLEX_INLINE void qvp8t_itdq_inv_walsh4x4(Coefficients& coefficients) {
  PairRows v;
  inverse_walsh(coefficients, v);
#pragma GCC unroll 4
  for (int x = 0; x < 4; ++x) {
    simd::store_lane<0>(coefficients.block(x), v[x]);
    simd::store_lane<1>(coefficients.block(4 + x), v[x]);
    simd::store_lane<2>(coefficients.block(8 + x), v[x]);
    simd::store_lane<3>(coefficients.block(12 + x), v[x]);
  }
}

}  // namespace vorlex::vp8
