// A 128-bit vector holds a row or a column of one block. A 256-bit vector holds those of two blocks side by side.
#include "codecs/mpeg4part2/transform.h"

#include "platform/simd/simd.h"

namespace vorlex::mpeg4part2 {
namespace {

using namespace simd;

// 2048 * sqrt(2) * cos(k * pi / 16)
constexpr int16_t kW1 = 2841;
constexpr int16_t kW2 = 2676;
constexpr int16_t kW3 = 2408;
constexpr int16_t kW5 = 1609;
constexpr int16_t kW6 = 1108;
constexpr int16_t kW7 = 565;
constexpr int kHalfRoot2 = 181;  // In 256ths.

struct RowPass {
  static constexpr int kProductShift = 0;
  static constexpr int kShift = 8;
};

struct ColumnPass {
  static constexpr int kProductShift = 3;
  static constexpr int kShift = 14;
};

enum class Lanes : uint8_t { kLow, kHigh };

// The one-dimensional transform of half the lanes, up to its last shift.
template <class Pass, Lanes kHalf, class V>
VORLEX_INLINE void butterfly(const V (&c)[8], Like<int32_t, V> (&out)[8]) {
  const auto dot = [](V a, int16_t j, V b, int16_t k) __attribute__((always_inline)) {
    return kHalf == Lanes::kLow ? dot_low(a, j, b, k) : dot_high(a, j, b, k);
  };
  const auto rotate = [dot](V a, int16_t j, V b, int16_t k) __attribute__((always_inline)) {
    if constexpr (Pass::kProductShift == 0) {
      return dot(a, j, b, k);
    } else {
      return shift_right_round<Pass::kProductShift>(dot(a, j, b, k));
    }
  };
  const auto a = rotate(c[1], kW1, c[7], kW7);
  const auto b = rotate(c[1], kW7, c[7], -kW1);
  const auto d = rotate(c[5], kW5, c[3], kW3);
  const auto e = rotate(c[5], kW3, c[3], -kW5);
  const Like<int32_t, V> odd[4] = {a + d, shift_right_round<8>(((a - d) + (b - e)) * kHalfRoot2),
                                   shift_right_round<8>(((a - d) - (b - e)) * kHalfRoot2), b + e};

  constexpr int16_t kUnit = 2048 >> Pass::kProductShift;
  constexpr int kRounding = 1 << (Pass::kShift - 1);
  const auto sum = dot(c[0], kUnit, c[4], kUnit) + kRounding;
  const auto difference = dot(c[0], kUnit, c[4], -kUnit) + kRounding;
  const auto outer = rotate(c[2], kW2, c[6], kW6);
  const auto inner = rotate(c[2], kW6, c[6], -kW2);
  const Like<int32_t, V> even[4] = {sum + outer, difference + inner, difference - inner, sum - outer};

#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    out[i] = even[i] + odd[i];
    out[7 - i] = even[i] - odd[i];
  }
}

// From the columns of coefficients to the rows of samples.
template <class V>
VORLEX_INLINE void idct(V (&v)[8]) {
  Like<int32_t, V> low[8];
  Like<int32_t, V> high[8] = {};
  butterfly<RowPass, Lanes::kLow>(v, low);
  // Coarse quantisers often leave the lower four rows of a block empty; for two blocks the test does not pay.
  const auto all = as<uint64_t>(v[0] | v[1] | v[2] | v[3] | v[4] | v[5] | v[6] | v[7]);
  if (kLanes<V> != Block::kSide || any(zip_high(all, all))) butterfly<RowPass, Lanes::kHigh>(v, high);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) v[i] = narrow_wrap<RowPass::kShift>(low[i], high[i]);
  transpose(v);
  butterfly<ColumnPass, Lanes::kLow>(v, low);
  butterfly<ColumnPass, Lanes::kHigh>(v, high);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) v[i] = narrow_sat<int16_t, ColumnPass::kShift>(low[i], high[i]);
}

VORLEX_INLINE i16x8 take_column(Block& block, int column) {
  int16_t* from = &block[Block::index(0, column)];
  const auto coefficients = load<i16x8>(from);
  store(from, i16x8{});
  return coefficients;
}

VORLEX_INLINE void transform_block(Block& block, i16x8 (&rows)[8]) {
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) rows[i] = take_column(block, i);
  idct(rows);
}

VORLEX_INLINE void put_rows(const i16x8 (&rows)[8], Plane to) {
#pragma GCC unroll 4
  for (int y = 0; y < 8; y += 2) store_halves(to.row(y), to.row(y + 1), narrow_sat<uint8_t>(rows[y], rows[y + 1]));
}

void put_block(Block& block, Plane to) {
  i16x8 rows[8];
  transform_block(block, rows);
  put_rows(rows, to);
}

VORLEX_INLINE void put_dc(Block& block, Plane to) {
  constexpr int kKeptBits = 13;  // Of a DC that the first pass multiplies by 8 into 16 bits.
  const auto samples = splat<u8x16>(clamp_to_byte(idct_of_dc(sign_extend(block[0], kKeptBits))));
  block[0] = 0;
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) store_half(to.row(y), samples);
}

// Two blocks in one pass, where the vectors are wide enough.
template <class V>
void put_side_by_side(Block* blocks, Plane first, Plane second) {
  V v[8];
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    v[i] = __builtin_shufflevector(take_column(blocks[0], i), take_column(blocks[1], i), 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                   10, 11, 12, 13, 14, 15);
  }
  idct(v);
#pragma GCC unroll 4
  for (int y = 0; y < 8; y += 2) {
    const auto rows = as<uint64_t>(narrow_sat<uint8_t>(v[y], v[y + 1]));
    store_halves(first.row(y), first.row(y + 1), __builtin_shufflevector(rows, rows, 0, 1));
    store_halves(second.row(y), second.row(y + 1), __builtin_shufflevector(rows, rows, 2, 3));
  }
}

// Bits 1 and 0 of the pattern stand for the two blocks.
template <class V = Native<int16_t>>
VORLEX_INLINE void put_pair(Block* blocks, unsigned ac_pattern, Plane first, Plane second) {
  if constexpr (kLanes<V> == 2 * Block::kSide) {
    if ((ac_pattern & 3) != 0) return put_side_by_side<V>(blocks, first, second);
    ac_pattern = 0;
  }
  (ac_pattern & 2) != 0 ? put_block(blocks[0], first) : put_dc(blocks[0], first);
  (ac_pattern & 1) != 0 ? put_block(blocks[1], second) : put_dc(blocks[1], second);
}

VORLEX_INLINE void put_macroblock(Block* blocks, unsigned ac_pattern, const Frame& frame, int mb_x, int mb_y) {
  const Plane luma = frame.macroblock(0, mb_x, mb_y);
  put_pair(blocks, ac_pattern >> 4, luma, luma.at(8, 0));
  put_pair(blocks + 2, ac_pattern >> 2, luma.at(0, 8), luma.at(8, 8));
  put_pair(blocks + 4, ac_pattern, frame.macroblock(1, mb_x, mb_y), frame.macroblock(2, mb_x, mb_y));
}

}  // namespace

VORLEX_ANY_WIDTH(idct_put_macroblock,
                 (MacroblockCoefficients & blocks, unsigned ac_pattern, const Frame& frame, int mb_x, int mb_y),
                 (blocks, ac_pattern, frame, mb_x, mb_y), put_macroblock)

#if VORLEX_SIMD_BYTES == 16  // A lone block has no use for wider vectors.

void idct_put(Block& block, Plane to) { put_block(block, to); }

void idct_add(Block& block, Plane to) {
  i16x8 rows[8];
  transform_block(block, rows);
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) rows[y] = add_sat(rows[y], load_widen(to.row(y)));
  put_rows(rows, to);
}

void idct_store(Block& block, int16_t* to, int stride) {
  i16x8 rows[8];
  transform_block(block, rows);
  for (int y = 0; y < 8; ++y) store(to + y * stride, rows[y]);
}

void idct_rows(Block& block) {
  i16x8 columns[8];
  i32x4 low[8];
  i32x4 high[8];
  for (int i = 0; i < 8; ++i) columns[i] = take_column(block, i);
  butterfly<RowPass, Lanes::kLow>(columns, low);
  butterfly<RowPass, Lanes::kHigh>(columns, high);
  for (int i = 0; i < 8; ++i) store(&block[Block::index(0, i)], narrow_wrap<RowPass::kShift>(low[i], high[i]));
}

#endif

}  // namespace vorlex::mpeg4part2
