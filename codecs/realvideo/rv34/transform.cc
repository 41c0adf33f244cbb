// A 128-bit vector holds two columns of one block. A 256-bit vector holds those of two blocks, one in each half.
#include "codecs/realvideo/rv34/transform.h"

#include <algorithm>
#include <bit>

namespace vorlex::realvideo::rv34 {
namespace {

using namespace simd;

// Whether vectors take two blocks at once, as they do in the 256-bit build.
constexpr bool kPairs = VORLEX_SIMD_BYTES > 16;

// Two columns in each vector.
template <class V = i16x8>
using Columns = std::array<V, 2>;

VORLEX_INLINE i16x8 dequantise_half(const Levels& levels, const Scales& scales, int half) {
  return scales.apply(load<i16x8>(levels.magnitudes + 8 * half) * load<i16x8>(levels.signs + 8 * half));
}

constexpr u8x16 kToColumns[2] = {{0, 1, 4, 5, 8, 9, 10, 11, 2, 3, 6, 7, 12, 13, 14, 15},
                                 {0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15}};

VORLEX_INLINE Columns<> dequantise(const Levels& levels, const BlockScales& scales) {
  const auto half = [&](int i) {
    return as<int16_t>(lookup(as<uint8_t>(dequantise_half(levels, scales[i], i)), kToColumns[i]));
  };
  return {half(0), half(1)};
}

// Two blocks, one in each half of a 256-bit vector.
template <class V>
VORLEX_INLINE Columns<V> dequantise_pair(const Levels& first, const Levels& second, const BlockScales& scales) {
  const auto half = [&](int i) {
    const auto both = [i](const int16_t(&of_first)[16], const int16_t(&of_second)[16]) {
      return join(load<i16x8>(of_first + 8 * i), load<i16x8>(of_second + 8 * i));
    };
    const V scaled = scales[i].apply(both(first.magnitudes, second.magnitudes) * both(first.signs, second.signs));
    return as<int16_t>(lookup(as<uint8_t>(scaled), join(kToColumns[i], kToColumns[i])));
  };
  return {half(0), half(1)};
}

// The weights of the butterfly, as vectors: the compiler would rebuild those it takes as numbers in every block.
template <class V>
struct Weights {
  V w13 = splat<V>(13);
  V w7 = splat<V>(7);
  V w17 = splat<V>(17);
  V minus13 = splat<V>(-13);
  V minus17 = splat<V>(-17);
};

// Both passes of the butterfly, which round nowhere. `bias` is added to every result; they come as four rows.
template <class V>
VORLEX_INLINE auto butterflies(Columns<V> block, int bias) {
  using Wide = Like<int32_t, V>;
  const auto [left, right] = block;
  const Weights<V> w;
  const Wide z0 = dot_low(left, w.w13, right, w.w13);
  const Wide z1 = dot_low(left, w.w13, right, w.minus13);
  const Wide z2 = dot_high(left, w.w7, right, w.minus17);
  const Wide z3 = dot_high(left, w.w17, right, w.w7);
  Wide a[4] = {z0 + z3, z1 + z2, z1 - z2, z0 - z3};
  transpose(a);
  const Wide y0 = (a[0] + a[2]) * 13 + bias;
  const Wide y1 = (a[0] - a[2]) * 13 + bias;
  const Wide y2 = a[1] * 7 - a[3] * 17;
  const Wide y3 = a[1] * 17 + a[3] * 7;
  return std::array<Wide, 4>{y0 + y3, y1 + y2, y1 - y2, y0 - y3};
}

VORLEX_INLINE void qrvxxt_it_4x4(Columns<> block, int16_t* to) {
  const auto rows = butterflies(block, 512);
  store(to, narrow_wrap<10>(rows[0], rows[1]));
  store(to + 8, narrow_wrap<10>(rows[2], rows[3]));
}

// Two blocks with levels anywhere, at once.
template <class V>
VORLEX_INLINE void transform_pair(Columns<V> blocks, int16_t* first, int16_t* second) {
  const auto rows = butterflies(blocks, 512);
  const V upper = narrow_wrap<10>(rows[0], rows[1]);
  const V lower = narrow_wrap<10>(rows[2], rows[3]);
  store(first, half<0>(upper));
  store(first + 8, half<0>(lower));
  store(second, half<1>(upper));
  store(second + 8, half<1>(lower));
}

VORLEX_INLINE void fill(int16_t* block, i16x8 values) {
  store(block, values);
  store(block + 8, values);
}

VORLEX_INLINE void fill(int16_t* block, int value) { fill(block, splat<i16x8>(static_cast<int16_t>(value))); }

// Every sample of a block that has only a DC.
constexpr int qrvxxt_it_dc_only(int dc) { return (13 * 13 * dc + 512) >> 10; }

template <int kLane>
VORLEX_INLINE i16x8 spread(i16x8 v) {
  return __builtin_shufflevector(v, v, kLane, kLane, kLane, kLane, kLane, kLane, kLane, kLane);
}

// The DC in the first lane.
VORLEX_INLINE void transform_dc(i16x8 values, int16_t* to) {
  const i32x4 sums = widen_low(spread<0>(values)) * (13 * 13) + 512;
  fill(to, narrow_wrap<10>(sums, sums));
}

// The first four lanes hold the top left 2x2 in raster order, and nothing else is coded. Rows 2 and 3 and columns 2
// and 3 of the input are 0, so each pass is one product and a sum.
VORLEX_INLINE void transform_corner(i16x8 values, int16_t* to) {
  const i16x8 across = {17, 7, -7, -17, 17, 7, -7, -17};
  const i16x8 firsts = __builtin_shufflevector(values, values, 0, 0, 0, 0, 2, 2, 2, 2);
  const i16x8 seconds = __builtin_shufflevector(values, values, 1, 1, 1, 1, 3, 3, 3, 3);
  const i32x4 upper = dot_low(firsts, splat<i16x8>(13), seconds, across);  // The first row after the row pass.
  const i32x4 lower = dot_high(firsts, splat<i16x8>(13), seconds, across);
  const i32x4 shared = upper * 13 + 512;
  const i32x4 large = lower * 17;
  const i32x4 small = lower * 7;
  store(to, narrow_wrap<10>(shared + large, shared + small));
  store(to + 8, narrow_wrap<10>(shared - small, shared - large));
}

// With 256-bit vectors, blocks with levels anywhere wait for another such block, to be transformed with it.
template <class V>
void qrvxxt_it(const Macroblock& macroblock, uint32_t pattern, const BlockScales& scales, Residual& residual) {
  int waiting = -1;
  for (; pattern != 0; pattern &= pattern - 1) {
    const int block = std::countr_zero(pattern);
    const Levels& levels = macroblock.levels[block];
    int16_t* to = residual.blocks[block];
    // The corner's way gives the same for a DC alone. Where a branch costs more than the instructions that it spares,
    // a choice of two is more often foreseen than one of three.
    const Shape shape = macroblock.shapes[block];
    switch (kFewerScalarInstructions ? shape : std::min(shape, kCorner)) {
      case kAnywhere:
        if constexpr (kPairs) {
          if (waiting >= 0) {
            transform_pair(dequantise_pair<V>(macroblock.levels[waiting], levels, scales), residual.blocks[waiting],
                           to);
            waiting = -1;
          } else {
            waiting = block;
          }
        } else {
          qrvxxt_it_4x4(dequantise(levels, scales), to);
        }
        break;
      case kCorner: transform_corner(dequantise_half(levels, scales[0], 0), to); break;
      case kDcAlone: transform_dc(dequantise_half(levels, scales[0], 0), to); break;
    }
  }
  if (waiting >= 0) qrvxxt_it_4x4(dequantise(macroblock.levels[waiting], scales), residual.blocks[waiting]);
}

VORLEX_INLINE void transform_luma_dc(const Levels& levels, const Quantiser& quantiser, int16_t (&dcs)[kLumaBlocks]) {
  const auto rows = butterflies(dequantise(levels, quantiser.luma_dc), 0);
  store(dcs, narrow_wrap<11>(rows[0] * 3, rows[1] * 3));
  store(dcs + 8, narrow_wrap<11>(rows[2] * 3, rows[3] * 3));
}

void transform_luma_16x16(const Macroblock& macroblock, const Quantiser& quantiser, Residual& residual) {
  int16_t dcs[kLumaBlocks];
  transform_luma_dc(macroblock.luma_dc, quantiser, dcs);
#pragma GCC unroll 4
  for (int block = 0; block < kLumaBlocks; ++block) fill(residual.blocks[block], qrvxxt_it_dc_only(dcs[block]));
  for (uint32_t pattern = macroblock.pattern & kLumaPattern; pattern != 0; pattern &= pattern - 1) {
    const int block = std::countr_zero(pattern);
    const Shape shape = macroblock.shapes[block];
    // The DC block replaces the first coefficient, so a block with nothing else has been filled already.
    if (shape == kDcAlone) continue;
    const Levels& levels = macroblock.levels[block];
    if (shape == kCorner) {
      i16x8 values = dequantise_half(levels, quantiser.luma[0], 0);
      values[0] = dcs[block];
      transform_corner(values, residual.blocks[block]);
    } else {
      Columns<> columns = dequantise(levels, quantiser.luma);
      columns[0][0] = dcs[block];
      qrvxxt_it_4x4(columns, residual.blocks[block]);
    }
  }
}

template <int kCount>
VORLEX_INLINE void clear(Residual& residual, int first) {
#pragma GCC unroll 16
  for (int block = 0; block < kCount; ++block) fill(residual.blocks[first + block], 0);
}

VORLEX_INLINE void transform_macroblock(const Macroblock& macroblock, const Quantiser& quantiser, Residual& residual) {
  using V = Native<int16_t>;
  if (macroblock.is_16x16) {
    transform_luma_16x16(macroblock, quantiser, residual);
  } else {
    clear<kLumaBlocks>(residual, 0);
    qrvxxt_it<V>(macroblock, macroblock.pattern & kLumaPattern, quantiser.luma, residual);
  }
  clear<2 * kChromaBlocks>(residual, kLumaBlocks);
  qrvxxt_it<V>(macroblock, macroblock.pattern & ~kLumaPattern, quantiser.chroma, residual);
}

}  // namespace

VORLEX_ANY_WIDTH(qrvxxtd_itdq, (const Macroblock& macroblock, const Quantiser& quantiser, Residual& residual),
                 (macroblock, quantiser, residual), transform_macroblock)

#if VORLEX_SIMD_BYTES == 16  // What is worked out once a slice, or outside the decoder, has no use for wider vectors.

namespace {

// clang-format off
// By quantiser index.
constexpr int16_t qrvxxt_tbl_bquant_tbl[kQps] = {
    60, 67, 76, 85, 96, 108, 121, 136, 152, 171, 192, 216, 242, 272, 305, 341,
    383, 432, 481, 544, 606, 683, 767, 854, 963, 1074, 1212, 1392, 1566, 1708, 1978, 2211,
};

// Quantiser indexes by QP.
constexpr uint8_t qrvxxt_tbl_chroma_quant[kQps] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 17, 18, 19, 20, 20, 21, 22, 22, 23, 23, 24, 24, 25, 25,
};
constexpr uint8_t qrvxxt_tbl_chroma_quant_dc[kQps] = {
    0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 16, 17, 18, 18, 19, 20, 20, 21, 21, 22, 22, 23, 23,
};
constexpr uint8_t qrvxxt_tbl_luma_quant_dc_rv8[kQps] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 22, 22, 23, 23, 23, 24, 24, 25, 25,
};
constexpr uint8_t qrvxxt_tbl_luma_intra_quant_dc[kQps] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 22, 22, 22, 22,
};
// clang-format on

}  // namespace

Scales Scales::of(int first, int count, int rest) {
  const i16x8 is_first = i16x8{0, 1, 2, 3, 4, 5, 6, 7} < static_cast<int16_t>(count);
  const i16x8 scales =
      select(is_first, splat<i16x8>(qrvxxt_tbl_bquant_tbl[first]), splat<i16x8>(qrvxxt_tbl_bquant_tbl[rest]));
  return {scales >> 4, (scales & 15) << 11};
}

Quantiser Quantiser::of(int qp, int first_dc_index, int second_dc_index) {
  const auto block = [](int first, int count, int rest) {
    return BlockScales{Scales::of(first, count, rest), Scales::of(rest, 0, rest)};
  };
  return {block(qp, 0, qp), block(first_dc_index, 3, second_dc_index),
          block(qrvxxt_tbl_chroma_quant_dc[qp], 1, qrvxxt_tbl_chroma_quant[qp])};
}

Quantiser Quantiser::of(Version version, int qp) {
  return version == Version::kRv30 ? of(qp, qrvxxt_tbl_luma_quant_dc_rv8[qp], qrvxxt_tbl_luma_quant_dc_rv8[qp])
                                   : of(qp, qrvxxt_tbl_luma_intra_quant_dc[qp], qp);
}

void it_i16_dc(const Levels& levels, const Quantiser& quantiser, int16_t (&dcs)[kLumaBlocks]) {
  transform_luma_dc(levels, quantiser, dcs);
}

#endif

}  // namespace vorlex::realvideo::rv34
