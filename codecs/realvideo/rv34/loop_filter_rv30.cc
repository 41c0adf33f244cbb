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

template <class Lines>
VORLEX_INLINE void filter_edge(Lines lines, i8x16 strength) {
  u8x16 samples[4];
  lines.load(samples);
  auto& [p1, p0, q0, q1] = samples;
  const i8x16 step = limited_half(add_sat(quarter_difference(p1, q1), difference(q0, p0)), strength);
  add_to(p0, step);
  take_from(q0, step);
  lines.template store<2>(samples);
}

template <Edge kEdge>
void qrvxxt_dbf_4x4_rv8(const Frame& frame, const uint8_t* qps, int mb_y) {
  const auto past_edge = [](Plane corner, int offset) {
    return kEdge == Edge::kVertical ? corner.at(offset, 0) : corner.at(0, offset);
  };
  for (int mb_x = 0; mb_x < frame.macroblocks().width; ++mb_x) {
    if (qrvxxt_tbl_rv8_db_str[qps[mb_x]] == 0) continue;
    const auto strength = splat<i8x16>(qrvxxt_tbl_rv8_db_str[qps[mb_x]]);
    const Plane luma = frame.macroblock(0, mb_x, mb_y);
    const Plane cb = frame.macroblock(1, mb_x, mb_y);
    const Plane cr = frame.macroblock(2, mb_x, mb_y);
    const int first = (kEdge == Edge::kVertical ? mb_x : mb_y) == 0 ? 4 : 0;
    for (int offset = first; offset < 16; offset += 4) filter_edge(EdgeLines<kEdge>(past_edge(luma, offset)), strength);
    for (int offset = first; offset < 8; offset += 4) {
      filter_edge(PairedEdgeLines<kEdge>(past_edge(cb, offset), past_edge(cr, offset)), strength);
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
