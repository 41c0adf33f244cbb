// A 128-bit vector holds a row or a column of one block. A 256-bit vector holds those of two blocks side by side.
//
// In intra pictures most blocks hold a few coefficients in their first row, or in the 2x2 or 4x4 corner at the top
// left. The transform learns which from the coefficients and leaves out the products of zeros in both passes: the first
// needs only the columns that hold coefficients and, with four rows or fewer, half the lanes; the second needs as many
// inputs as there are rows, and a single row needs no second pass at all. One or two rows take the first pass along
// the row instead, a coefficient at a time, and each extent has a function of its own.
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

// The one-dimensional transform of half the lanes, up to its last shift. The inputs from kInputs on are zero.
template <class Pass, Lanes kHalf, int kInputs, class V>
VORLEX_INLINE void butterfly(const V (&c)[8], Like<int32_t, V> (&out)[8]) {
  using Wide = Like<int32_t, V>;
  // c[i] * j + c[k] * m, where k is the input that may be zero.
  const auto dot = [&c](int i, int16_t j, int k, int16_t m) __attribute__((always_inline)) {
    if (k >= kInputs) return kHalf == Lanes::kLow ? product_low(c[i], j) : product_high(c[i], j);
    return kHalf == Lanes::kLow ? dot_low(c[i], j, c[k], m) : dot_high(c[i], j, c[k], m);
  };
  const auto rotate = [dot](int i, int16_t j, int k, int16_t m) __attribute__((always_inline)) {
    if constexpr (Pass::kProductShift == 0) {
      return dot(i, j, k, m);
    } else {
      return shift_right_round<Pass::kProductShift>(dot(i, j, k, m));
    }
  };
  const Wide a = rotate(1, kW1, 7, kW7);
  const Wide b = rotate(1, kW7, 7, -kW1);
  Wide d = {};
  Wide e = {};
  Wide outer = {};
  Wide inner = {};
  if constexpr (kInputs > 2) {
    d = rotate(3, kW3, 5, kW5);
    e = rotate(3, -kW5, 5, kW3);
    outer = rotate(2, kW2, 6, kW6);
    inner = rotate(2, kW6, 6, -kW2);
  }
  const Wide odd[4] = {a + d, shift_right_round<8>(((a - d) + (b - e)) * kHalfRoot2),
                       shift_right_round<8>(((a - d) - (b - e)) * kHalfRoot2), b + e};

  constexpr int16_t kUnit = 2048 >> Pass::kProductShift;
  // c[0] * kUnit + c[4] * j and the rounding of the last shift.
  const auto rounded = [&c](int16_t j) __attribute__((always_inline)) {
    const auto rounding = splat<Wide>(1 << (Pass::kShift - 1));
    if constexpr (kInputs <= 4) {
      return kHalf == Lanes::kLow ? product_add_low(rounding, c[0], kUnit) : product_add_high(rounding, c[0], kUnit);
    } else {
      return kHalf == Lanes::kLow ? dot_add_low(rounding, c[0], kUnit, c[4], j)
                                  : dot_add_high(rounding, c[0], kUnit, c[4], j);
    }
  };
  const Wide sum = rounded(kUnit);
  const Wide difference = kInputs > 4 ? rounded(-kUnit) : sum;
  const Wide even[4] = {sum + outer, difference + inner, difference - inner, sum - outer};

#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    out[i] = even[i] + odd[i];
    out[7 - i] = even[i] - odd[i];
  }
}

// The coefficients of a block lie in its first kColumns columns and kRows rows.
template <int kColumnCount, int kRowCount>
struct Extent {
  static constexpr int kColumns = kColumnCount;
  static constexpr int kRows = kRowCount;
};

// What each coefficient of a row adds to the first four outputs of the butterfly: to the even part from columns 0, 2,
// 4 and 6, and from the others to the odd part before its products by kHalfRoot2, which only outputs 1 and 2 have.
constexpr i16x8 kRowWeights[8] = {
    {2048, 2048, 2048, 2048},   {kW1, kW1 + kW7, kW1 - kW7, kW7},
    {kW2, kW6, -kW6, -kW2},     {kW3, kW5 - kW3, -kW3 - kW5, -kW5},
    {2048, -2048, -2048, 2048}, {kW5, -kW3 - kW5, kW3 - kW5, kW3},
    {kW6, -kW2, kW2, -kW6},     {kW7, kW7 - kW1, kW1 + kW7, -kW1},
};

// The first pass of the row that lane kRow of the columns holds, as a vector of its outputs. A row fills only one lane
// of each column, so when there are one or two of them, products by each coefficient in turn fill four lanes where the
// butterfly would fill one.
template <int kInputs, int kRow>
VORLEX_INLINE i16x8 row_pass(const i16x8 (&columns)[8]) {
  // c[i] * kRowWeights[i] + c[k] * kRowWeights[k], for the inputs that may be nonzero.
  const auto dot = [&columns](int i, int k) __attribute__((always_inline)) {
    if (k >= kInputs) return lane_product<kRow>(columns[i], kRowWeights[i]);
    return lane_dot<kRow>(columns[i], kRowWeights[i], columns[k], kRowWeights[k]);
  };
  i32x4 even = dot(0, 4) + (1 << (RowPass::kShift - 1));
  i32x4 odd = dot(1, 3);
  if constexpr (kInputs > 2) even += dot(2, 6);
  if constexpr (kInputs > 4) odd += dot(5, 7);
  odd = select(i32x4{-1, 0, 0, -1}, odd, shift_right_round<8>(odd * kHalfRoot2));
  const i32x4 low = even + odd;
  const i32x4 difference = even - odd;
  return narrow_wrap<RowPass::kShift>(low, reverse(difference));
}

// From the columns of coefficients to the rows of samples.
template <class Extent, class V>
VORLEX_INLINE void idct(V (&v)[8]) {
  Like<int32_t, V> low[8];
  Like<int32_t, V> high[8];
  if constexpr (Extent::kRows <= 2 && kLanes<V> == Block::kSide) {
    if constexpr (Extent::kRows == 1) {
      // The second pass of a lone row: (256 * c + 8192) >> 14 in every row.
      const V row = shift_right_round<6>(row_pass<Extent::kColumns, 0>(v));
#pragma GCC unroll 8
      for (V& each : v) each = row;
      return;
    }
    const V second = row_pass<Extent::kColumns, 1>(v);
    v[0] = row_pass<Extent::kColumns, 0>(v);
    v[1] = second;
    butterfly<ColumnPass, Lanes::kLow, Extent::kRows>(v, low);
    butterfly<ColumnPass, Lanes::kHigh, Extent::kRows>(v, high);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = narrow_sat<int16_t, ColumnPass::kShift>(low[i], high[i]);
    return;
  }
  butterfly<RowPass, Lanes::kLow, Extent::kColumns>(v, low);
  if constexpr (Extent::kRows > 4) {
    butterfly<RowPass, Lanes::kHigh, Extent::kColumns>(v, high);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = narrow_wrap<RowPass::kShift>(low[i], high[i]);
    transpose(v);
  } else {
    // The low lanes of two columns share a vector, and four vectors hold the rows that the second pass reads.
    V pairs[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) pairs[i] = narrow_wrap<RowPass::kShift>(low[2 * i], low[2 * i + 1]);
    transpose<8>(pairs);
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) v[i] = pairs[i];
  }
  if constexpr (Extent::kRows == 1) {
    // The second pass of a lone row: (256 * c + 8192) >> 14 in every row.
#pragma GCC unroll 8
    for (int i = 7; i >= 0; --i) v[i] = shift_right_round<6>(v[0]);
  } else {
    butterfly<ColumnPass, Lanes::kLow, Extent::kRows>(v, low);
    butterfly<ColumnPass, Lanes::kHigh, Extent::kRows>(v, high);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = narrow_sat<int16_t, ColumnPass::kShift>(low[i], high[i]);
  }
}

// Where the coefficients of a block lie, in what extent_of() returns: the low 32 bits stand for the rows, with any
// of them from 1 on, those from 2 on at kRowsFrom2 or above, and from 4 on at kRowsFrom4 or above; the high 32 bits
// do the same for the columns from 2 and from 4 on.
constexpr uint32_t kRowsFrom2 = 0x100;
constexpr uint32_t kRowsFrom4 = 0x1'0000;
constexpr uint32_t kColumnsFrom4 = 0x1'0000;

// Each saturating narrowing keeps a lane nonzero, and the later ones merge neighbours: the low 32 bits are a byte each
// for row 1 and rows 2-3, 4-5 and 6-7, the others two bytes each for the columns from 2 and from 4 on. The processor
// moves it out of the vector unit once for the whole block. `pairs` holds the columns ORed two by two.
VORLEX_INLINE uint64_t extent_of(const i16x8 (&pairs)[4]) {
  const i16x8 from4 = pairs[2] | pairs[3];
  const i16x8 from2 = pairs[1] | from4;
  i16x8 rows = pairs[0] | from2;
  rows[0] = 0;
  const i8x16 columns = narrow_sat<int8_t>(from2, from4);
  const i8x16 lanes = narrow_sat<int8_t>(rows, as<int16_t>(columns));
  return as<uint64_t>(narrow_sat<int8_t>(as<int16_t>(lanes), as<int16_t>(lanes)))[0];
}

// Calls `job` with the smallest of a few extents that holds the coefficients.
template <class Job>
VORLEX_INLINE void by_extent(uint64_t extent, Job job) {
  const auto rows = static_cast<uint32_t>(extent);
  const auto columns = static_cast<uint32_t>(extent >> 32);
  if (rows == 0) {
    if (columns == 0) return job(Extent<2, 1>{});
    if (columns < kColumnsFrom4) return job(Extent<4, 1>{});
    return job(Extent<8, 1>{});
  }
  if (rows < kRowsFrom2 && columns == 0) return job(Extent<2, 2>{});
  if (rows < kRowsFrom4) return columns < kColumnsFrom4 ? job(Extent<4, 4>{}) : job(Extent<8, 4>{});
  job(Extent<8, 8>{});
}

// The columns that may hold coefficients are cleared; the others are zero already.
template <class Extent>
VORLEX_INLINE void clear(Block& block) {
#pragma GCC unroll 8
  for (int i = 0; i < Extent::kColumns; ++i) store(&block[Block::index(0, i)], i16x8{});
}

VORLEX_INLINE void load_columns(const Block& block, i16x8 (&columns)[8]) { load_run(block.coefficients, columns); }

VORLEX_INLINE void put_rows(const i16x8 (&rows)[8], Plane to) {
#pragma GCC unroll 4
  for (int y = 0; y < 8; y += 2) store_halves(to.row(y), to.row(y + 1), narrow_sat<uint8_t>(rows[y], rows[y + 1]));
}

// What becomes of the samples of a block: they replace those of the plane, or are added to them.
struct Put {
  static VORLEX_INLINE void finish(i16x8 (&rows)[8], Plane to) { put_rows(rows, to); }
};

struct Add {
  static VORLEX_INLINE void finish(i16x8 (&rows)[8], Plane to) {
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) rows[y] = add_sat(rows[y], load_widen(to.row(y)));
    put_rows(rows, to);
  }
};

// The way of one extent through the transform. Each has a function of its own, so that the registers of the small
// ones are not allocated for the large ones.
template <class Extent, class Finish>
__attribute__((noinline)) void transform_extent(Block& block, uint8_t* samples, ptrdiff_t stride) {
  const Plane to = {samples, stride};
  i16x8 rows[8] = {};
#pragma GCC unroll 8
  for (int i = 0; i < Extent::kColumns; ++i) rows[i] = load<i16x8>(&block.coefficients[Block::index(0, i)]);
  clear<Extent>(block);
  idct<Extent>(rows);
  Finish::finish(rows, to);
}

// Transforms a block into samples for the plane, and clears it.
template <class Finish>
VORLEX_INLINE void transform_block(Block& block, Plane to) {
  i16x8 pairs[4];
  load_folded(block.coefficients, pairs);
  by_extent(
      extent_of(pairs), [&](auto extent) __attribute__((always_inline)) {
        transform_extent<decltype(extent), Finish>(block, to.data, to.stride);
      });
}

// The sample of every place of a block that has only a DC, which is cleared.
VORLEX_INLINE u8x16 take_dc(Block& block) {
  constexpr int kKeptBits = 13;  // Of a DC that the first pass multiplies by 8 into 16 bits.
  const auto samples = splat<u8x16>(clamp_to_byte(idct_of_dc(sign_extend(block[0], kKeptBits))));
  block[0] = 0;
  return samples;
}

VORLEX_INLINE void put_dc(Block& block, Plane to) {
  const u8x16 samples = take_dc(block);
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) store_half(to.row(y), samples);
}

// Whether the second block of a pair lies just right of the first in the same plane, as the luma blocks of a row do.
enum class Pair : uint8_t { kApart, kAdjacent };

// Two blocks in one pass, where the vectors are wide enough. The extent is that of both.
template <class V, Pair kPair>
void put_side_by_side(Block* blocks, Plane first, Plane second) {
  i16x8 columns[2][8];
  load_columns(blocks[0], columns[0]);
  load_columns(blocks[1], columns[1]);
  i16x8 both[4];
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i)
    both[i] = (columns[0][2 * i] | columns[1][2 * i]) | (columns[0][2 * i + 1] | columns[1][2 * i + 1]);
  by_extent(
      extent_of(both), [&](auto extent) __attribute__((always_inline)) {
        clear<decltype(extent)>(blocks[0]);
        clear<decltype(extent)>(blocks[1]);
        V v[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
          v[i] = __builtin_shufflevector(columns[0][i], columns[1][i], 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                         15);
        }
        idct<decltype(extent)>(v);
#pragma GCC unroll 4
        for (int y = 0; y < 8; y += 2) {
          // Rows y and y + 1 of the first block, then those of the second.
          const auto rows = as<uint64_t>(narrow_sat<uint8_t>(v[y], v[y + 1]));
          if constexpr (kPair == Pair::kAdjacent) {
            const auto in_order = __builtin_shufflevector(rows, rows, 0, 2, 1, 3);
            store(first.row(y), __builtin_shufflevector(in_order, in_order, 0, 1));
            store(first.row(y + 1), __builtin_shufflevector(in_order, in_order, 2, 3));
          } else {
            store_halves(first.row(y), first.row(y + 1), __builtin_shufflevector(rows, rows, 0, 1));
            store_halves(second.row(y), second.row(y + 1), __builtin_shufflevector(rows, rows, 2, 3));
          }
        }
      });
}

// Bits 1 and 0 of the pattern stand for the two blocks.
template <Pair kPair, class V = Native<int16_t>>
VORLEX_INLINE void put_pair(Block* blocks, unsigned ac_pattern, Plane first, Plane second) {
  if constexpr (kLanes<V> == 2 * Block::kSide) {
    if ((ac_pattern & 3) != 0) return put_side_by_side<V, kPair>(blocks, first, second);
    if constexpr (kPair == Pair::kAdjacent) {
      // Two blocks of a DC each: a row of 16 bytes holds a row of both.
      const u8x16 left = take_dc(blocks[0]);
      const u8x16 both =
          __builtin_shufflevector(left, take_dc(blocks[1]), 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
#pragma GCC unroll 8
      for (int y = 0; y < 8; ++y) store(first.row(y), both);
      return;
    }
    ac_pattern = 0;
  }
  (ac_pattern & 2) != 0 ? transform_block<Put>(blocks[0], first) : put_dc(blocks[0], first);
  (ac_pattern & 1) != 0 ? transform_block<Put>(blocks[1], second) : put_dc(blocks[1], second);
}

VORLEX_INLINE void put_macroblock(Block* blocks, unsigned ac_pattern, const Frame& frame, int mb_x, int mb_y) {
  const Plane luma = frame.macroblock(0, mb_x, mb_y);
  put_pair<Pair::kAdjacent>(blocks, ac_pattern >> 4, luma, luma.at(8, 0));
  put_pair<Pair::kAdjacent>(blocks + 2, ac_pattern >> 2, luma.at(0, 8), luma.at(8, 8));
  put_pair<Pair::kApart>(blocks + 4, ac_pattern, frame.macroblock(1, mb_x, mb_y), frame.macroblock(2, mb_x, mb_y));
}

}  // namespace

VORLEX_ANY_WIDTH(idct_put_macroblock,
                 (MacroblockCoefficients & blocks, unsigned ac_pattern, const Frame& frame, int mb_x, int mb_y),
                 (blocks, ac_pattern, frame, mb_x, mb_y), put_macroblock)

#if VORLEX_SIMD_BYTES == 16  // A lone block has no use for wider vectors.

void idct_put(Block& block, Plane to) { transform_block<Put>(block, to); }

void idct_add(Block& block, Plane to) { transform_block<Add>(block, to); }

void idct_store(Block& block, int16_t* to, int stride) {
  i16x8 rows[8];
  load_columns(block, rows);
  clear<Extent<8, 8>>(block);
  idct<Extent<8, 8>>(rows);
  for (int y = 0; y < 8; ++y) store(to + y * stride, rows[y]);
}

void idct_rows(Block& block) {
  i16x8 columns[8];
  i32x4 low[8];
  i32x4 high[8];
  load_columns(block, columns);
  butterfly<RowPass, Lanes::kLow, 8>(columns, low);
  butterfly<RowPass, Lanes::kHigh, 8>(columns, high);
  for (int i = 0; i < 8; ++i) store(&block[Block::index(0, i)], narrow_wrap<RowPass::kShift>(low[i], high[i]));
}

#endif

}  // namespace vorlex::mpeg4part2
