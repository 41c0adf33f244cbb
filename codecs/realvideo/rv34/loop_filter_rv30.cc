// The filter of version 3: all vertical edges, then all horizontal ones. Edges that run the same way share no sample.
#include "codecs/realvideo/rv34/loop_filter.h"
#include "codecs/realvideo/rv34/macroblock.h"
#include "codecs/shared/edge_samples.h"

namespace vorlex::realvideo::rv34 {
namespace {

using namespace simd;

// By the QP of the macroblock that follows the edge.
constexpr int8_t qrvxxt_tbl_rv8_db_str[kQps] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                                                2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5};

// The four samples of each line nearest the edge: p1 p0 q0 q1. Only p0 and q0 change.
VORLEX_INLINE void filter_lines(u8x16* samples, i8x16 strength) {
  auto& p1 = samples[0];
  auto& p0 = samples[1];
  auto& q0 = samples[2];
  auto& q1 = samples[3];
  const i8x16 step = limited_half(add_sat(sub_quarter(p1, q1), difference(q0, p0)), strength);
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

template <Edge kEdge>
void qrvxxt_dbf_4x4_rv8(const Frame& frame, const uint8_t* qps, int mb_y) {
  for (int mb_x = 0; mb_x < frame.macroblocks().width; ++mb_x) {
    if (qrvxxt_tbl_rv8_db_str[qps[mb_x]] == 0) continue;
    const auto strength = splat<i8x16>(qrvxxt_tbl_rv8_db_str[qps[mb_x]]);
    const Plane luma = frame.macroblock(0, mb_x, mb_y);
    const Plane cb = frame.macroblock(1, mb_x, mb_y);
    const Plane cr = frame.macroblock(2, mb_x, mb_y);
    if constexpr (kEdge == Edge::kVertical) {
      mb_x == 0 ? filter_vertical_edges<true>(luma, luma.at(0, 8), strength)
                : filter_vertical_edges<false>(luma, luma.at(0, 8), strength);
      filter_vertical_edges<false>(luma.at(8, 0), luma.at(8, 8), strength);
      mb_x == 0 ? filter_vertical_edges<true>(cb, cr, strength) : filter_vertical_edges<false>(cb, cr, strength);
    } else {
      const int first = mb_y == 0 ? 4 : 0;
      for (int y = first; y < 16; y += 4) filter_edge(EdgeLines<kEdge>(luma.at(0, y)), strength);
      for (int y = first; y < 8; y += 4) filter_edge(PairedEdgeLines<kEdge>(cb.at(0, y), cr.at(0, y)), strength);
    }
  }
}

}  // namespace

void qrvxxtd_deblock_rv8(const Frame& frame, const uint8_t* qps) {
  const Size macroblocks = frame.macroblocks();
  for (int mb_y = 0; mb_y < macroblocks.height; ++mb_y, qps += macroblocks.width) {
    qrvxxt_dbf_4x4_rv8<Edge::kVertical>(frame, qps, mb_y);
    qrvxxt_dbf_4x4_rv8<Edge::kHorizontal>(frame, qps, mb_y);
  }
}

}  // namespace vorlex::realvideo::rv34
