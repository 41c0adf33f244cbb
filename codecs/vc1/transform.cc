// A 128-bit vector holds a row or a column of one block. A 256-bit vector holds those of two blocks side by side.
//
// Sixteen bits are enough throughout, as the standard keeps the first pass within 13 bits and the second within 10.
#include "codecs/vc1/transform.h"

namespace vorlex::vc1 {
namespace {

using namespace simd;

template <class V>
VORLEX_INLINE void transform_rows(V (&v)[8]) {
  const V sum = (v[0] + v[4]) * 12 + 4;
  const V difference = (v[0] - v[4]) * 12 + 4;
  const V outer = v[2] * 16 + v[6] * 6;
  const V inner = v[2] * 6 - v[6] * 16;
  const V even[4] = {sum + outer, difference + inner, difference - inner, sum - outer};
  const V odd[4] = {v[1] * 16 + v[3] * 15 + v[5] * 9 + v[7] * 4, v[1] * 15 - v[3] * 4 - v[5] * 16 - v[7] * 9,
                    v[1] * 9 - v[3] * 16 + v[5] * 4 + v[7] * 15, v[1] * 4 - v[3] * 9 + v[5] * 15 - v[7] * 16};
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    v[i] = (even[i] + odd[i]) >> 3;
    v[7 - i] = (even[i] - odd[i]) >> 3;
  }
}

// The sums would take 17 bits, so they are formed at half their size. Subtracting an odd part that was rounded down is
// just the extra 1 that the lower four rows are due.
template <class V>
VORLEX_INLINE void transform_columns(V (&v)[8]) {
  const V sum = (v[0] + v[4]) * 6 + 32;
  const V difference = (v[0] - v[4]) * 6 + 32;
  const V outer = v[2] * 8 + v[6] * 3;
  const V inner = v[2] * 3 - v[6] * 8;
  const V even[4] = {sum + outer, difference + inner, difference - inner, sum - outer};
  const V ends = (v[1] + v[7]) >> 1;
  const V middle = (v[3] + v[5]) >> 1;
  const V odd[4] = {v[1] * 8 + v[3] * 7 + v[5] * 4 + v[7] * 2 + middle,
                    v[1] * 7 - v[3] * 2 - v[5] * 8 - v[7] * 5 + ends, v[1] * 4 - v[3] * 8 + v[5] * 2 + v[7] * 7 + ends,
                    v[1] * 2 - v[3] * 5 + v[5] * 7 - v[7] * 8 + middle};
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    v[i] = add_sat(even[i], odd[i]) >> 6;
    v[7 - i] = sub_sat(even[i], odd[i]) >> 6;
  }
}

// The two halves of a wide vector; a narrow one is its own first half.
template <class V>
VORLEX_INLINE V join(i16x8 first, i16x8 second) {
  if constexpr (sizeof(V) == sizeof first) {
    return first;
  } else {
    return __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  }
}

template <class V>
constexpr int kBlocksIn = kLanes<V> / kBlockSide;

// Whether the levels lie in the first four rows and columns of each block, so that half of each pass can be left out.
// The answer leaves the vector unit once a block, against some eighty instructions that it spares.
template <class V>
VORLEX_INLINE bool in_quarter(const V (&v)[8]) {
  V lower_rows;
#pragma GCC unroll 16
  for (int i = 0; i < kLanes<V>; ++i) lower_rows[i] = static_cast<int16_t>(i % kBlockSide < 4 ? 0 : -1);
  return !simd::any(((v[0] | v[1] | v[2] | v[3]) & lower_rows) | v[4] | v[5] | v[6] | v[7]);
}

// kQuarter: the levels lie in the first four rows and columns.
template <bool kQuarter, class V>
VORLEX_INLINE void transform(Macroblock& macroblock, int block, V (&v)[8]) {
  constexpr int kColumns = kQuarter ? 4 : 8;
  const int last = block + kBlocksIn<V> - 1;
#pragma GCC unroll 2
  for (int which = block; which <= last; ++which) {
#pragma GCC unroll 8
    for (int i = 0; i < kColumns; ++i) store(&macroblock.levels[which][i * kBlockSide], i16x8{});
  }
#pragma GCC unroll 8
  for (int i = kColumns; i < 8; ++i) v[i] = V{};

  const V step = splat<V>(macroblock.step);
  if (macroblock.dead_zone == 0) {
#pragma GCC unroll 8
    for (int i = 0; i < kColumns; ++i) v[i] *= step;
  } else {
#pragma GCC unroll 8
    for (int i = 0; i < kColumns; ++i) v[i] = dequantise(v[i], step, splat<V>(macroblock.dead_zone));
  }
  v[0] |= join<V>(i16x8{macroblock.dc[block]}, i16x8{macroblock.dc[last]});

  transform_rows(v);
  transpose(v);
  // The rows below the fourth stay zero through the first pass, and are now the last columns.
#pragma GCC unroll 8
  for (int i = kColumns; i < 8; ++i) v[i] = V{};
  transform_columns(v);
#pragma GCC unroll 8
  for (V& row : v) row += macroblock.bias;
}

// The rows of samples of as many blocks, from `block` on, as the vectors hold.
template <class V>
VORLEX_INLINE void qvc1t_itrans8x8(Macroblock& macroblock, int block, V (&v)[8]) {
  const int last = block + kBlocksIn<V> - 1;
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    v[i] = join<V>(load<i16x8>(&macroblock.levels[block][i * kBlockSide]),
                   load<i16x8>(&macroblock.levels[last][i * kBlockSide]));
  }
  // Two blocks side by side seldom both lie in their quarters, and then the test costs more than it spares.
  if (kBlocksIn<V> == 1 && in_quarter(v)) {
    transform<true>(macroblock, block, v);
  } else {
    transform<false>(macroblock, block, v);
  }
}

// Every sample of a block without AC coefficients.
VORLEX_INLINE int flat_sample(const Macroblock& macroblock, int block) {
  return ((3 * ((3 * macroblock.dc[block] + 1) >> 1) + 16) >> 5) + macroblock.bias;
}

// Where two blocks go as bytes.
struct ToFrame {
  uint8_t* places[2];
  ptrdiff_t stride;

  VORLEX_INLINE void put_flat(int which, int sample) const {
    const auto row = splat<u8x16>(clamp_to_byte(sample));
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) store_half(places[which] + y * stride, row);
  }

  // Two blocks without AC coefficients, which lie side by side: one store a row.
  VORLEX_INLINE void put_flat_pair(int first, int second) const {
    const u8x16 row = as<uint8_t>(
        zip_low(as<uint64_t>(splat<u8x16>(clamp_to_byte(first))), as<uint64_t>(splat<u8x16>(clamp_to_byte(second)))));
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) store(places[0] + y * stride, row);
  }

  template <class V>
  VORLEX_INLINE void put(int which, const V (&rows)[8]) const {
#pragma GCC unroll 4
    for (int y = 0; y < 8; y += 2) {
      const auto bytes = as<uint64_t>(narrow_sat<uint8_t>(rows[y], rows[y + 1]));
      put_two_rows(which, y, __builtin_shufflevector(bytes, bytes, 0, 1));
      if constexpr (kBlocksIn<V> == 2) put_two_rows(1, y, __builtin_shufflevector(bytes, bytes, 2, 3));
    }
  }

  VORLEX_INLINE void put_two_rows(int which, int y, u64x2 rows) const {
    store_halves(places[which] + y * stride, places[which] + (y + 1) * stride, rows);
  }
};

// Where two blocks go to be smoothed.
struct ToSamples {
  Samples::Row* to;

  VORLEX_INLINE void put_flat(int which, int sample) const {
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) store(&to[y][which * kBlockSide], splat<i16x8>(static_cast<int16_t>(sample)));
  }

  template <class V>
  VORLEX_INLINE void put(int which, const V (&rows)[8]) const {
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) store(&to[y][which * kBlockSide], rows[y]);
  }
};

template <class Sink>
__attribute__((noinline)) void transform_blocks(Macroblock& macroblock, int block, Sink sink) {
  using V = Native<int16_t>;
  V rows[8];
  qvc1t_itrans8x8(macroblock, block, rows);
  sink.put(kBlocksIn<V> == 2 ? 0 : block % 2, rows);
}

// kSideBySide: the two blocks lie next to each other in one plane.
template <bool kSideBySide = false, class Sink>
VORLEX_INLINE void put_pair(Macroblock& macroblock, int first, Sink sink) {
  constexpr bool kBothAtOnce = kBlocksIn<Native<int16_t>> == 2;
  const bool has_levels = (macroblock.ac_pattern & (pattern_bit(first) | pattern_bit(first + 1))) != 0;
  if constexpr (kSideBySide) {
    if (!has_levels) return sink.put_flat_pair(flat_sample(macroblock, first), flat_sample(macroblock, first + 1));
  }
  if (kBothAtOnce && has_levels) return transform_blocks(macroblock, first, sink);
#pragma GCC unroll 2
  for (int which = 0; which < 2; ++which) {
    if (!kBothAtOnce && (macroblock.ac_pattern & pattern_bit(first + which)) != 0) {
      transform_blocks(macroblock, first + which, sink);
    } else {
      sink.put_flat(which, flat_sample(macroblock, first + which));
    }
  }
}

VORLEX_INLINE void put_in_frame(Macroblock& macroblock, const Frame& frame, int mb_x, int mb_y) {
  const Plane luma = frame.macroblock(0, mb_x, mb_y);
  const Plane cb = frame.macroblock(1, mb_x, mb_y);
  const Plane cr = frame.macroblock(2, mb_x, mb_y);
  put_pair<true>(macroblock, 0, ToFrame{{luma.row(0), luma.row(0) + kBlockSide}, luma.stride});
  put_pair<true>(macroblock, 2, ToFrame{{luma.row(kBlockSide), luma.row(kBlockSide) + kBlockSide}, luma.stride});
  put_pair(macroblock, 4, ToFrame{{cb.data, cr.data}, cb.stride});
}

VORLEX_INLINE void put_in_samples(Macroblock& macroblock, Samples& samples) {
  for (int pair = 0; pair < kBlocks / 2; ++pair)
    put_pair(macroblock, 2 * pair, ToSamples{&samples.rows[pair * kBlockSide]});
}

}  // namespace

VORLEX_ASKED_WIDTH(qvc1td_itrans_mb, (Macroblock & macroblock, Samples& samples), (macroblock, samples), put_in_samples)
VORLEX_ASKED_WIDTH(qvc1td_recon_mb, (Macroblock & macroblock, const Frame& frame, int mb_x, int mb_y),
                   (macroblock, frame, mb_x, mb_y), put_in_frame)

}  // namespace vorlex::vc1
