/*
 * Smooths the edges of 8x8 blocks over a run of macroblock rows. advance() filters the horizontal
 * edges of each new row and then the vertical edges of the row before it; finish() adds the
 * vertical edges of the last row. Both end in filter_lines(), as does filter_block_edge(), which
 * handles a single edge and needs no LoopFilter. Rows are taken in order, and next_row_ holds how
 * far the run has got.
 */
#include "codecs/vc1/loop_filter.h"

#include "codecs/shared/windows_media_filter.h"
#include "codecs/vc1/block.h"

namespace vorlex::vc1 {
namespace {

using namespace simd;

// Lines are filtered in segments of four, and the third line decides for its segment.
constexpr u8x16 kThirdLines = {0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0};
constexpr u8x16 kThirdLineOf = {2, 2, 2, 2, 6, 6, 6, 6, 10, 10, 10, 10, 14, 14, 14, 14};

// `deciding` is kThirdLines, less those of any segments to leave alone.
template <class Lines>
VORLEX_INLINE void filter_lines(const Lines& lines, int quantiser, u8x16 deciding = kThirdLines) {
  u8x16 samples[8];
  lines.load(samples);
  // A gap below 2 is never filtered, which settles flat areas.
  if (!any(abs_diff(samples[3], samples[4]) & deciding & 0xFE)) return;

  const auto [step, filtered] = windows_media::edge_step_of_bytes(samples, quantiser);
  // The verdict of each third line is spread over its segment: byte 6 decides for bytes 4 to 7.
  const u8x16 allowed = step & lookup(filtered & deciding, kThirdLineOf);
  samples[3] -= allowed;
  samples[4] += allowed;
  lines.template store<2>(samples);
}

}  // namespace

// A vertical edge must see the horizontal edges above and below it filtered, so it lags a row behind.
void LoopFilter::advance(int end_row) {
  // In a run from row 0, advance(2) filters horizontal 0, horizontal 1 and vertical 0. The
  // vertical edges of row 1 wait for row 2 or for finish().
  for (; next_row_ < end_row; ++next_row_) {
    filter_horizontal_edges(next_row_);
    if (next_row_ > first_row_) filter_vertical_edges(next_row_ - 1);
  }
}

void LoopFilter::finish(int end_row) {
  advance(end_row);
  // The run filters no edge below its last row, so there is nothing left to wait for. An empty run
  // has no last row.
  if (end_row > first_row_) filter_vertical_edges(end_row - 1);
}

void LoopFilter::filter_horizontal_edges(int row) const {
  const int quantiser = quantiser_;
  const int columns = columns_;
  const Plane luma = frame_.macroblock(0, 0, row);
  // The first row starts at its inner edge, y = 8, as the one at y = 0 borders on the run above.
  for (int y = row > first_row_ ? 0 : kBlockSide; y < kMacroblockSide; y += kBlockSide) {
    for (int x = 0; x < columns * kMacroblockSide; x += kMacroblockSide) {
      filter_lines(EdgeLines<Edge::kHorizontal>(luma.at(x, y)), quantiser);
    }
  }
  if (row == first_row_) return;
  const Plane cb = frame_.macroblock(1, 0, row);
  const Plane cr = frame_.macroblock(2, 0, row);
  for (int x = 0; x < columns * kBlockSide; x += kBlockSide) {
    filter_lines(PairedEdgeLines<Edge::kHorizontal>(cb.at(x, 0), cr.at(x, 0)), quantiser);
  }
}

void LoopFilter::filter_vertical_edges(int row) const {
  const int quantiser = quantiser_;
  const auto filter_edges = [quantiser](Plane first, Plane second, int width) {
    for (int x = kBlockSide; x < width; x += kBlockSide) {
      filter_lines(PairedEdgeLines<Edge::kVertical>(first.at(x, 0), second.at(x, 0)), quantiser);
    }
  };
  const Plane luma = frame_.macroblock(0, 0, row);
  // The upper and lower eight lines of luma are filtered as a pair, as Cb and Cr are below.
  filter_edges(luma, luma.at(0, kBlockSide), columns_ * kMacroblockSide);
  filter_edges(frame_.macroblock(1, 0, row), frame_.macroblock(2, 0, row), columns_ * kBlockSide);
}

void filter_block_edge(Edge edge, Plane at, int quantiser, unsigned segments) {
  const uint32_t first = (segments & 2) != 0 ? UINT32_MAX : 0;
  const uint32_t second = (segments & 1) != 0 ? UINT32_MAX : 0;
  // Both halves hold the same eight lines, so the mask repeats: `segments` = 2 keeps bytes 2 and
  // 10.
  const u8x16 deciding = kThirdLines & as<uint8_t>(u32x4{first, second, first, second});
  if (edge == Edge::kHorizontal) {
    filter_lines(PairedEdgeLines<Edge::kHorizontal>(at, at), quantiser, deciding);
  } else {
    filter_lines(PairedEdgeLines<Edge::kVertical>(at, at), quantiser, deciding);
  }
}

}  // namespace vorlex::vc1
