#include "codecs/mpeg4part2/h263/loop_filter.h"

#include "codecs/mpeg4part2/h263/tables.h"
#include "platform/simd/simd.h"

namespace vorlex::h263 {
namespace {

using namespace simd;

// The filter of J.3, with shifts that round down in place of its divisions. Bytes are wide enough: where a difference
// saturates, the step is too large to be filtered at any strength.
VORLEX_INLINE void filter(u8x16 (&samples)[4], int strength) {
  auto& [a, b, c, d] = samples;
  const i8x16 outer = as<int8_t>((avg_round(a, ~d) >> 1) - 64);             // (A - D) >> 2
  const i8x16 inner = sub_sat(as<int8_t>(c ^ 0x80), as<int8_t>(b ^ 0x80));  // C - B
  const u8x16 step = (as<uint8_t>(add_sat(outer, inner)) ^ 0x80) >> 1;      // 64 + ((A - 4B + 4C - D) >> 3)
  const u8x16 rise = sub_sat(step, splat<u8x16>(64));
  const u8x16 fall = sub_sat(splat<u8x16>(64), step);
  const u8x16 ramp = sub_sat(splat<u8x16>(2 * strength), rise | fall);
  const u8x16 up = min(rise, ramp);
  const u8x16 down = min(fall, ramp);
  b = sub_sat(add_sat(b, up), down);
  c = sub_sat(add_sat(c, down), up);
  const i8x16 limit = as<int8_t>((up | down) >> 1);
  const u8x16 correction = as<uint8_t>(clamp(outer, -limit, limit));
  a -= correction;
  d += correction;
}

template <class Lines>
VORLEX_INLINE void filter_edge(Lines lines, int quant) {
  u8x16 samples[4];
  lines.load(samples);
  filter(samples, kFilterStrength[quant]);
  lines.template store<4>(samples);
}

template <Edge kEdge>
VORLEX_INLINE void filter_luma(Plane corner, int outer_quant, int inner_quant) {
  if (outer_quant != 0) filter_edge(EdgeLines<kEdge>(corner), outer_quant);
  if (inner_quant != 0) {
    filter_edge(EdgeLines<kEdge>(kEdge == Edge::kVertical ? corner.at(8, 0) : corner.at(0, 8)), inner_quant);
  }
}

template <Edge kEdge>
VORLEX_INLINE void filter_chroma(Plane cb, Plane cr, int quant) {
  if (quant != 0) filter_edge(PairedEdgeLines<kEdge>(cb, cr), quant);
}

template <Edge kEdge>
void filter_row(const Frame& frame, const EdgeQuants* quants, int mb_y, bool modified_quant) {
  const int columns = frame.macroblocks().width;
  const Plane luma = frame.macroblock(0, 0, mb_y);
  const Plane cb = frame.macroblock(1, 0, mb_y);
  const Plane cr = frame.macroblock(2, 0, mb_y);
  for (int x = 0; x < columns; ++x) {
    const EdgeQuants edges = quants[mb_y * columns + x];
    const int outer = kEdge == Edge::kVertical ? edges.left : edges.top;
    filter_luma<kEdge>(luma.at(16 * x, 0), outer, edges.inner);
    filter_chroma<kEdge>(cb.at(8 * x, 0), cr.at(8 * x, 0), chroma_quant(outer, modified_quant));
  }
}

template <Edge kEdge>
void filter_plane(Plane corner, int outer_quant, int inner_quant, bool luma) {
  luma ? filter_luma<kEdge>(corner, outer_quant, inner_quant) : filter_chroma<kEdge>(corner, corner, outer_quant);
}

}  // namespace

void q263td_deblock(const Frame& frame, const EdgeQuants* quants, int mb_y, bool modified_quant) {
  filter_row<Edge::kHorizontal>(frame, quants, mb_y, modified_quant);
  // The vertical edges of a row wait for the horizontal edge below it.
  if (mb_y > 0) filter_row<Edge::kVertical>(frame, quants, mb_y - 1, modified_quant);
  if (mb_y == frame.macroblocks().height - 1) filter_row<Edge::kVertical>(frame, quants, mb_y, modified_quant);
}

void filter_macroblock(Edge edge, Plane corner, int outer_quant, int inner_quant, bool luma) {
  (edge == Edge::kVertical ? filter_plane<Edge::kVertical> : filter_plane<Edge::kHorizontal>)(corner, outer_quant,
                                                                                              inner_quant, luma);
}

}  // namespace vorlex::h263
