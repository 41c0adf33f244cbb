// The filter of version 3: all vertical edges, then all horizontal ones. Edges that run the same way share no sample.
//
// 256-bit vectors take the luma of a macroblock's vertical edges in one pass, and the horizontal edges of two
// macroblocks side by side, each in a half.
#include "codecs/realvideo/rv34/loop_filter.h"
#include "codecs/realvideo/rv34/macroblock.h"
#include "codecs/shared/edge_samples.h"

namespace vorlex::realvideo::rv34 {
namespace {

using namespace simd;

// By the QP of the macroblock that follows the edge.
constexpr int8_t qrvxxt_tbl_rv8_db_str[kQps] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                                                2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5};

constexpr bool kWideVectors = VORLEX_SIMD_BYTES > 16;

// The four samples of each line nearest the edge: p1 p0 q0 q1. Only p0 and q0 change.
template <class V>
VORLEX_INLINE void filter_lines(V* samples, Like<int8_t, V> strength) {
  auto& p1 = samples[0];
  auto& p0 = samples[1];
  auto& q0 = samples[2];
  auto& q1 = samples[3];
  const auto step = limited_half(add_sat(sub_quarter(p1, q1), difference(q0, p0)), strength);
  add_to(p0, step);
  take_from(q0, step);
}

template <class Lines>
VORLEX_INLINE void filter_edge(Lines lines, i8x16 strength) {
  u8x16 samples[4];
  lines.load(samples);
  filter_lines(samples, strength);
  lines.template store<2>(samples);
}

// Vertical edges lie 4 apart and share no sample, so two of them take 8 samples of each row, from two before the first
// edge. The rows are turned into columns once for both: 8 rows of each of two places, which the vectors hold in their
// 16 lanes. At the left end of a plane the first edge is not filtered and nothing lies before it.
template <bool kLeftEnd>
VORLEX_INLINE void filter_vertical_edges(Plane first, Plane second, i8x16 strength) {
  constexpr int kRows = 8;
  constexpr int kStart = kLeftEnd ? 0 : -2;
  const ptrdiff_t stride = first.stride;
  u8x16 columns[8];
  uint8_t* row = first.data + kStart;
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i, row += 2 * stride) {
    if (i == kRows / 2) row = second.data + kStart;
    columns[i] = load_halves(row, row + stride);
  }
  transpose<2 * kRows>(columns);
  if (!kLeftEnd) filter_lines(columns, strength);
  filter_lines(columns + 2 - kStart, strength);
  transpose(columns);
  // The addresses again, rather than kept from the loads through the filter.
  row = first.data + kStart;
  compute_here(row);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i, row += 2 * stride) {
    if (i == kRows / 2) {
      row = second.data + kStart;
      compute_here(row);
    }
    store_halves(row, row + stride, columns[i]);
  }
}

// The vertical edges of a macroblock's luma but the leftmost of a plane, with 256-bit vectors: the 16 samples of each
// row from two before the first edge are the 8 of each of the two passes of filter_vertical_edges, one to each half.
template <class V>
VORLEX_INLINE void filter_vertical_luma(Plane luma, Like<int8_t, V> strength) {
  constexpr int kStart = -2;
  const ptrdiff_t stride = luma.stride;
  V columns[8];
  uint8_t* row = luma.data + kStart;
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i, row += 2 * stride) {
    const auto rows = join(load<u64x2>(row), load<u64x2>(row + stride));
    columns[i] = as<uint8_t>(__builtin_shufflevector(rows, rows, 0, 2, 1, 3));
  }
  transpose<16>(columns);
  filter_lines(columns, strength);
  filter_lines(columns + 4, strength);
  transpose(columns);
  row = luma.data + kStart;
  compute_here(row);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i, row += 2 * stride) {
    const auto halves = as<uint64_t>(columns[i]);
    const auto rows = __builtin_shufflevector(halves, halves, 0, 2, 1, 3);
    store(row, half<0>(rows));
    store(row + stride, half<1>(rows));
  }
}

// The horizontal edges of two macroblocks side by side, with 256-bit vectors. Each strength is that of one of them.
template <class V>
VORLEX_INLINE void filter_horizontal_pair(Plane luma, Plane cb, Plane cr, int first, int8_t left, int8_t right) {
  using Signed = Like<int8_t, V>;
  const Signed by_macroblock = join(splat<i8x16>(left), splat<i8x16>(right));
  // A row of chroma is Cb of both, then Cr of both.
  constexpr uint64_t kEveryByte = 0x0101010101010101;
  const uint64_t of_left = kEveryByte * static_cast<uint8_t>(left);
  const uint64_t of_right = kEveryByte * static_cast<uint8_t>(right);
  const auto by_plane = as<int8_t>(Like<uint64_t, V>{of_left, of_right, of_left, of_right});
  const auto filter = [](auto load_row, auto store_row, Signed strength) {
    V samples[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) samples[i] = load_row(i - 2);
    filter_lines(samples, strength);
    store_row(-1, samples[1]);
    store_row(0, samples[2]);
  };
  for (int y = first; y < 16; y += 4) {
    uint8_t* at = luma.row(y);
    filter([&](int i) { return load<V>(at + i * luma.stride); },
           [&](int i, V samples) { store(at + i * luma.stride, samples); }, by_macroblock);
  }
  for (int y = first; y < 8; y += 4) {
    uint8_t* in_cb = cb.row(y);
    uint8_t* in_cr = cr.row(y);
    const ptrdiff_t stride = cb.stride;
    filter([&](int i) { return join(load<u8x16>(in_cb + i * stride), load<u8x16>(in_cr + i * stride)); },
           [&](int i, V samples) {
             store(in_cb + i * stride, half<0>(samples));
             store(in_cr + i * stride, half<1>(samples));
           },
           by_plane);
  }
}

template <Edge kEdge>
void qrvxxt_dbf_4x4_rv8(const Frame& frame, const uint8_t* qps, int mb_y) {
  const int columns = frame.macroblocks().width;
  for (int mb_x = 0; mb_x < columns; ++mb_x) {
    const int8_t own = qrvxxt_tbl_rv8_db_str[qps[mb_x]];
    const int first = mb_y == 0 ? 4 : 0;
    if constexpr (kWideVectors && kEdge == Edge::kHorizontal) {
      if (mb_x + 1 < columns) {
        const int8_t next = qrvxxt_tbl_rv8_db_str[qps[mb_x + 1]];
        if ((own | next) != 0) {
          filter_horizontal_pair<Native<uint8_t>>(frame.macroblock(0, mb_x, mb_y), frame.macroblock(1, mb_x, mb_y),
                                                  frame.macroblock(2, mb_x, mb_y), first, own, next);
        }
        ++mb_x;
        continue;
      }
    }
    if (own == 0) continue;
    const auto strength = splat<i8x16>(own);
    const Plane luma = frame.macroblock(0, mb_x, mb_y);
    const Plane cb = frame.macroblock(1, mb_x, mb_y);
    const Plane cr = frame.macroblock(2, mb_x, mb_y);
    if constexpr (kEdge == Edge::kVertical) {
      if (mb_x == 0) {
        filter_vertical_edges<true>(luma, luma.at(0, 8), strength);
        filter_vertical_edges<false>(luma.at(8, 0), luma.at(8, 8), strength);
      } else if constexpr (kWideVectors) {
        filter_vertical_luma<Native<uint8_t>>(luma, splat<Native<int8_t>>(own));
      } else {
        filter_vertical_edges<false>(luma, luma.at(0, 8), strength);
        filter_vertical_edges<false>(luma.at(8, 0), luma.at(8, 8), strength);
      }
      mb_x == 0 ? filter_vertical_edges<true>(cb, cr, strength) : filter_vertical_edges<false>(cb, cr, strength);
    } else {
      for (int y = first; y < 16; y += 4) filter_edge(EdgeLines<kEdge>(luma.at(0, y)), strength);
      for (int y = first; y < 8; y += 4) filter_edge(PairedEdgeLines<kEdge>(cb.at(0, y), cr.at(0, y)), strength);
    }
  }
}

VORLEX_INLINE void deblock(const Frame& frame, const uint8_t* qps) {
  const Size macroblocks = frame.macroblocks();
  for (int mb_y = 0; mb_y < macroblocks.height; ++mb_y, qps += macroblocks.width) {
    qrvxxt_dbf_4x4_rv8<Edge::kVertical>(frame, qps, mb_y);
    qrvxxt_dbf_4x4_rv8<Edge::kHorizontal>(frame, qps, mb_y);
  }
}

}  // namespace

VORLEX_ANY_WIDTH(qrvxxtd_deblock_rv8, (const Frame& frame, const uint8_t* qps), (frame, qps), deblock)

}  // namespace vorlex::realvideo::rv34
