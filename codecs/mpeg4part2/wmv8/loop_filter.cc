/*
 * Smooths the edges between 8x8 blocks of a decoded frame, sixteen lines at a time. Luma rows fill
 * a vector by themselves, while other edges are taken in pairs: Cb with Cr, or the upper with the
 * lower luma blocks. The frame is filtered in place, so the order of the passes in qwmv8td_df is
 * part of the result.
 */
#include "codecs/mpeg4part2/wmv8/loop_filter.h"

#include "codecs/shared/windows_media_filter.h"

namespace vorlex::wmv8 {
namespace {

constexpr int kBlockSide = 8;

template <class Lines>
VORLEX_INLINE void filter(const Lines& lines, int quantiser) {
  simd::u8x16 samples[8];
  lines.load(samples);
  // Masking the lowest bit leaves zero for gaps of 0 and 1, whose half rounds down to 0. One line
  // with a gap of 2 is enough to filter all sixteen.
  if (!simd::any(simd::abs_diff(samples[3], samples[4]) & 0xFE)) return;  // No step is more than half the gap.
  windows_media::filter_edge_lines(samples, quantiser);
  lines.template store<2>(samples);
}

void filter_luma_edge(Plane start, int width, int quantiser) {
  for (int x = 0; x < width; x += kMacroblockSide) filter(EdgeLines<Edge::kHorizontal>(start.at(x, 0)), quantiser);
}

// Two rows of blocks at once, from column `x` on.
template <Edge kEdge>
void filter_blocks(Plane first, Plane second, int x, int width, int quantiser) {
  for (; x < width; x += kBlockSide) filter(PairedEdgeLines<kEdge>(first.at(x, 0), second.at(x, 0)), quantiser);
}

}  // namespace

void qwmv8td_df(const Frame& frame, int quantiser) {
  const int width = frame.size().width;
  const int rows = frame.macroblocks().height;
  for (int y = 0; y < rows; ++y) {
    const Plane luma = frame.macroblock(0, 0, y);
    const Plane cb = frame.macroblock(1, 0, y);
    const Plane cr = frame.macroblock(2, 0, y);
    filter_luma_edge(luma.at(0, kBlockSide), width, quantiser);
    // The edge below belongs to this pass, since the vertical edges of this row may only be
    // filtered once its last lines are final. The last row has no neighbour below.
    if (y + 1 < rows) {
      filter_luma_edge(luma.at(0, kMacroblockSide), width, quantiser);
      filter_blocks<Edge::kHorizontal>(cb.at(0, kBlockSide), cr.at(0, kBlockSide), 0, width / 2, quantiser);
    }
    // Starts at 8, as column 0 has no block to its left. A width of 176 gives 21 luma edges.
    filter_blocks<Edge::kVertical>(luma, luma.at(0, kBlockSide), kBlockSide, width, quantiser);
    filter_blocks<Edge::kVertical>(cb, cr, kBlockSide, width / 2, quantiser);
  }
}

// The loop runs once. Both places are loaded before either is stored, so a place given twice is
// not filtered twice.
void filter_edge(Edge edge, Plane first, Plane second, int quantiser) {
  edge == Edge::kHorizontal ? filter_blocks<Edge::kHorizontal>(first, second, 0, kBlockSide, quantiser)
                            : filter_blocks<Edge::kVertical>(first, second, 0, kBlockSide, quantiser);
}

}  // namespace vorlex::wmv8
