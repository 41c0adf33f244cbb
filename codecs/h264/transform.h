// The inverse transforms (ITU-T H.264 8.5.10 to 8.5.13). Each clears the coefficients that it reads.
#pragma once

#include <cstdint>
#include <cstring>

#include "codecs/h264/macroblock.h"
#include "platform/simd/simd.h"

namespace vorlex::h264 {

using simd::i16x8, simd::u8x16;

// The residual of 8x8 samples, row by row; with V of 256 bits, that of two side by side, one in each half.
template <class V = i16x8>
struct ResidualOf {
  V rows[8];
};
using Residual = ResidualOf<>;

inline constexpr int kResidualShift = 6;

// Columns of as many blocks as V has halves of 128 bits, kApart coefficients from each other; the first block is in
// the low half.
template <int kApart = 64, class V, size_t kCount>
VORLEX_INLINE void take_columns(int16_t* coefficients, V (&columns)[kCount]) {
  constexpr int kBlocks = simd::kLanes<V> / simd::kLanes<i16x8>;
#pragma GCC unroll 8
  for (size_t i = 0; i < kCount; ++i) {
    if constexpr (kBlocks == 2) {
      columns[i] =
          simd::join(simd::load<i16x8>(coefficients + 8 * i), simd::load<i16x8>(coefficients + kApart + 8 * i));
    } else {
      columns[i] = simd::load<i16x8>(coefficients + 8 * i);
    }
#pragma GCC unroll 2
    for (int block = 0; block < kBlocks; ++block) simd::store(coefficients + kApart * block + 8 * i, i16x8{});
  }
}

template <class V>
VORLEX_INLINE void butterfly_4(V (&v)[4]) {
  const V e0 = v[0] + v[2];
  const V e1 = v[0] - v[2];
  const V e2 = (v[1] >> 1) - v[3];
  const V e3 = v[1] + (v[3] >> 1);
  v[0] = e0 + e3;
  v[1] = e1 + e2;
  v[2] = e1 - e2;
  v[3] = e0 - e3;
}

template <class V>
VORLEX_INLINE void butterfly_8(V (&v)[8]) {
  V even[4] = {v[0], v[2], v[4], v[6]};
  butterfly_4(even);
  const V e1 = v[5] - v[3] - v[7] - (v[7] >> 1);
  const V e3 = v[1] + v[7] - v[3] - (v[3] >> 1);
  const V e5 = v[7] - v[1] + v[5] + (v[5] >> 1);
  const V e7 = v[3] + v[5] + v[1] + (v[1] >> 1);
  const V odd[4] = {e7 - (e1 >> 2), (e3 >> 2) - e5, e3 + (e5 >> 2), e1 + (e7 >> 2)};
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    v[i] = even[i] + odd[i];
    v[7 - i] = even[i] - odd[i];
  }
}

// Two 4x4 blocks side by side, into four rows; with V of 256 bits, the lower two blocks of the quadrant as well, in
// the high halves. `dc` has the DC coefficients of the blocks in lanes 0 and 4 of each half where they were coded
// apart; they join the others in a register, since a load that spans a recent narrower store waits for it.
template <class V>
VORLEX_INLINE void inverse_4x4_pair(int16_t* coefficients, V* rows, V dc) {
  using simd::as;
  V v[4];
  take_columns<block_place(2)>(coefficients, v);
  v[0] |= dc;
  butterfly_4(v);
  simd::transpose(v);  // Two rows in each vector: the left block, then the right one.
  V turned[4];
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    turned[2 * i] = as<int16_t>(simd::zip_low(as<uint64_t>(v[i]), as<uint64_t>(v[i + 2])));
    turned[2 * i + 1] = as<int16_t>(simd::zip_high(as<uint64_t>(v[i]), as<uint64_t>(v[i + 2])));
  }
  butterfly_4(turned);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) rows[i] = simd::shift_right_round<kResidualShift>(turned[i]);
}

// Whether any coefficient but the first of the 8x8 blocks, as take_columns() gives them, is not zero.
template <class V>
VORLEX_INLINE bool has_ac(const V (&columns)[8]) {
  alignas(32) static constexpr int16_t kAcLanes[16] = {0, -1, -1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1};
  V others = columns[0] & simd::load<V>(kAcLanes);
#pragma GCC unroll 8
  for (int i = 1; i < 8; ++i) others |= columns[i];
  return simd::any(others);
}

// The first lane of each half of 128 bits, in all lanes of that half.
template <class V>
VORLEX_INLINE V spread_first_lanes(V v) {
  if constexpr (simd::kLanes<V> == simd::kLanes<i16x8>) {
    return __builtin_shufflevector(v, v, 0, 0, 0, 0, 0, 0, 0, 0);
  } else {
    return __builtin_shufflevector(v, v, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8);
  }
}

// `coefficients` is the first of the quadrants that V takes.
template <class V = i16x8>
VORLEX_INLINE ResidualOf<V> q264t_it_l_i8(int16_t* coefficients) {
  ResidualOf<V> residual;
  take_columns(coefficients, residual.rows);
  // Many coded blocks of an intra picture have a DC coefficient alone, which the transform spreads unchanged.
  if (!has_ac(residual.rows)) {
    const V row = simd::shift_right_round<kResidualShift>(spread_first_lanes(residual.rows[0]));
    return {row, row, row, row, row, row, row, row};
  }
  butterfly_8(residual.rows);
  simd::transpose(residual.rows);
  butterfly_8(residual.rows);
#pragma GCC unroll 8
  for (V& row : residual.rows) row = simd::shift_right_round<kResidualShift>(row);
  return residual;
}

// The DC coefficients of the four blocks of a quadrant.
struct QuadrantDc {
  int16_t of_block[4];
};

// For blocks that have no other coefficient.
VORLEX_INLINE Residual spread_dc(QuadrantDc dc) {
  const i16x8 values = simd::shift_right_round<kResidualShift>(simd::load_half<i16x8>(&dc));
  const i16x8 pairs = simd::zip_low(values, values);
  const i16x8 upper = simd::zip_low(pairs, pairs);
  const i16x8 lower = simd::zip_high(pairs, pairs);
  return {upper, upper, upper, upper, lower, lower, lower, lower};
}

// The four 4x4 blocks of a quadrant, and their DC coefficients where these were coded apart; both pairs at once where
// a vector holds them.
template <class Wide = simd::Native<int16_t>>
VORLEX_INLINE Residual q264t_it_l(Quadrant& coefficients, QuadrantDc dc = {}) {
  using simd::as, simd::u32x4;
  const i16x8 spaced = simd::zip_low(simd::load_half<i16x8>(&dc), i16x8{});
  const i16x8 upper_dc = as<int16_t>(simd::zip_low(as<uint32_t>(spaced), u32x4{}));
  const i16x8 lower_dc = as<int16_t>(simd::zip_high(as<uint32_t>(spaced), u32x4{}));
  Residual residual;
  if constexpr (simd::kLanes<Wide> == 2 * simd::kLanes<i16x8>) {
    Wide rows[4];
    inverse_4x4_pair(coefficients, rows, simd::join(upper_dc, lower_dc));
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
      residual.rows[i] = simd::half<0>(rows[i]);
      residual.rows[4 + i] = simd::half<1>(rows[i]);
    }
  } else {
    inverse_4x4_pair(coefficients, residual.rows, upper_dc);
    inverse_4x4_pair(coefficients + block_place(2), residual.rows + 4, lower_dc);
  }
  return residual;
}

// One of the two steps of a Hadamard transform of four values.
struct Hadamard {
  i16x8 sums;
  i16x8 differences;
};

VORLEX_INLINE Hadamard hadamard_step(i16x8 a, i16x8 b) { return {a + b, a - b}; }

// 8.5.10. The rows and the columns of the 4x4 DC coefficients go through the same two steps; the lanes are ordered
// anew at the end, so that each step pairs whole vectors.
VORLEX_INLINE void q264t_dq_l_i16(int16_t (&levels)[16], uint32_t scale, QuadrantDc (&dc)[4]) {
  using simd::as, simd::i32x4, simd::zip_high, simd::zip_low;
  const auto rows01 = simd::load<simd::u64x2>(levels);
  const auto rows23 = simd::load<simd::u64x2>(levels + 8);
  std::memset(levels, 0, sizeof levels);
  // Down the columns, with rows 0 and 2 against rows 1 and 3, then the sums of each pair against each other.
  const Hadamard first = hadamard_step(as<int16_t>(zip_low(rows01, rows23)), as<int16_t>(zip_high(rows01, rows23)));
  const auto sums = as<uint64_t>(first.sums);
  const auto differences = as<uint64_t>(first.differences);
  const Hadamard columns =
      hadamard_step(as<int16_t>(zip_low(sums, differences)), as<int16_t>(zip_high(sums, differences)));
  // Rows 0 and 3 of that, then rows 1 and 2; along each row, columns 0 and 2 against 1 and 3, and so on.
  const Hadamard across = hadamard_step(simd::unzip_even(columns.sums, columns.differences),
                                        simd::unzip_odd(columns.sums, columns.differences));
  const Hadamard done = hadamard_step(simd::unzip_even(across.sums, across.differences),
                                      simd::unzip_odd(across.sums, across.differences));
  // Lanes of `done.sums`: columns 0 then 3, each of rows 0, 3, 1, 2; of `done.differences`: columns 1 then 2.
  const i16x8 blocks[2] = {__builtin_shufflevector(done.sums, done.differences, 0, 8, 2, 10, 12, 4, 14, 6),
                           __builtin_shufflevector(done.sums, done.differences, 3, 11, 1, 9, 15, 7, 13, 5)};
  const auto factor = simd::splat<i32x4>(static_cast<int32_t>(scale));
  constexpr int kRound = 32;
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    const i32x4 low = simd::widen_low(blocks[i]) * factor + kRound;
    const i32x4 high = simd::widen_high(blocks[i]) * factor + kRound;
    simd::store(&dc[2 * i], simd::narrow_wrap<6>(low, high));
  }
}

// 8.5.11, for both chroma planes at once. The sums are taken at 32 bits, since they may not fit in 16.
VORLEX_INLINE void q264t_dq_c(int16_t (&levels)[2][4], const uint32_t (&scales)[2], QuadrantDc (&dc)[2]) {
  using simd::i32x4;
  const auto v = simd::load<i16x8>(levels);
  std::memset(levels, 0, sizeof levels);
  // From a, b, c, d: a + b + c + d, a - b + c - d, a + b - c - d, a - b - c + d.
  const auto plane = [](i32x4 x, uint32_t scale) {
    const i32x4 first = __builtin_shufflevector(x, x, 0, 2, 0, 2);
    const i32x4 second = __builtin_shufflevector(x, x, 1, 3, 1, 3);
    const i32x4 sums = first + second;
    const i32x4 differences = first - second;
    const i32x4 left = __builtin_shufflevector(sums, differences, 0, 4, 0, 4);
    const i32x4 right = __builtin_shufflevector(sums, differences, 1, 5, 1, 5);
    const i32x4 values = __builtin_shufflevector(left + right, left - right, 0, 1, 6, 7);
    return values * simd::splat<i32x4>(static_cast<int32_t>(scale));
  };
  simd::store(dc, simd::narrow_wrap<5>(plane(simd::widen_low(v), scales[0]), plane(simd::widen_high(v), scales[1])));
}

}  // namespace vorlex::h264
