#include "codecs/mpeg4part2/h263/loop_filter.h"

#include <array>
#include <iterator>

#include "codecs/mpeg4part2/h263/tables.h"
#include "platform/simd/simd.h"

namespace vorlex::h263 {
namespace {

using namespace simd;

constexpr int kBlockSide = 8;

// Whether vectors hold more than 16 bytes, as they do in the 256-bit build.
constexpr bool kWideVectors = VORLEX_SIMD_BYTES > 16;

constexpr auto kTwiceStrength = [] {
  std::array<uint8_t, std::size(kFilterStrength)> twice{};
  for (size_t i = 0; i < twice.size(); ++i) twice[i] = 2 * kFilterStrength[i];
  return twice;
}();

// The filter of J.3, with shifts that round down in place of its divisions. Bytes are wide enough: where a difference
// saturates, the step is too large to be filtered at any strength.
template <class V>
VORLEX_INLINE void filter(V (&samples)[4], V twice_strength) {
  auto& [a, b, c, d] = samples;
  const auto outer = sub_quarter(a, d);                                    // (A - D) >> 2
  const auto inner = sub_sat(as<int8_t>(c ^ 0x80), as<int8_t>(b ^ 0x80));  // C - B
  const V step = (as<uint8_t>(add_sat(outer, inner)) ^ 0x80) >> 1;         // 64 + ((A - 4B + 4C - D) >> 3)
  const V rise = sub_sat(step, splat<V>(64));
  const V fall = sub_sat(splat<V>(64), step);
  const V ramp = sub_sat(twice_strength, rise | fall);
  const V up = min(rise, ramp);
  const V down = min(fall, ramp);
  b = sub_sat(add_sat(b, up), down);
  c = sub_sat(add_sat(c, down), up);
  const auto limit = as<int8_t>((up | down) >> 1);
  const V correction = as<uint8_t>(clamp(outer, -limit, limit));
  a -= correction;
  d += correction;
}

template <class Lines>
VORLEX_INLINE void filter_edge(Lines lines, int quant) {
  u8x16 samples[4];
  lines.load(samples);
  filter(samples, splat<u8x16>(2 * kFilterStrength[quant]));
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

// Twice the strengths of the edges side by side that a vector holds, kSide lanes each.
template <class V, int kSide, size_t kCount>
VORLEX_INLINE V strengths_of(const std::array<uint8_t, kCount>& twice) {
  if constexpr (kCount == 1) {
    return splat<V>(twice[0]);
  } else {
    constexpr uint64_t kEveryByte = 0x0101'0101'0101'0101;
    using Words = Like<uint64_t, V>;
    Words words;
#pragma GCC unroll 4
    for (int i = 0; i < kLanes<Words>; ++i) words[i] = twice[i * 8 / kSide] * kEveryByte;
    return as<uint8_t>(words);
  }
}

// The horizontal edges at the top of a row of blocks in a plane, kSide samples long, as many at a time as a vector
// holds; `quant(i)` gives that of edge i. Returns the first edge that it leaves.
template <int kSide, class V = Native<uint8_t>, class Quant>
int filter_across(Plane plane, int count, Quant quant) {
  constexpr int kEdges = kLanes<V> / kSide;
  int first = 0;
  for (; first + kEdges <= count; first += kEdges) {
    std::array<uint8_t, kEdges> twice;
    int quants = 0;
#pragma GCC unroll 4
    for (int i = 0; i < kEdges; ++i) {
      const int edge_quant = quant(first + i);
      quants |= edge_quant;
      twice[i] = kTwiceStrength[edge_quant];
    }
    if (quants == 0) continue;
    uint8_t* line = plane.at(kSide * first, -2).data;
    V samples[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) samples[i] = load<V>(line + i * plane.stride);
    filter(samples, strengths_of<V, kSide>(twice));
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) store(line + i * plane.stride, samples[i]);
  }
  return first;
}

// Where vectors hold more than one macroblock's width of luma, those of Cb and Cr go apart four at a time, and the
// edges that they leave go in pairs, Cb beside Cr, as they do in 128 bits.
void filter_horizontal(const Frame& frame, const EdgeQuants* quants, int mb_y, bool modified_quant) {
  const int columns = frame.macroblocks().width;
  const EdgeQuants* row = quants + mb_y * columns;
  const Plane luma = frame.macroblock(0, 0, mb_y);
  const Plane cb = frame.macroblock(1, 0, mb_y);
  const Plane cr = frame.macroblock(2, 0, mb_y);
  const auto top = [row](int x) { return row[x].top; };
  const auto inner = [row](int x) { return row[x].inner; };
  const auto chroma_top = [row, modified_quant](int x) { return chroma_quant(row[x].top, modified_quant); };
  for (int x = filter_across<kMacroblockSide>(luma, columns, top); x < columns; ++x) {
    filter_luma<Edge::kHorizontal>(luma.at(16 * x, 0), top(x), 0);
  }
  for (int x = filter_across<kMacroblockSide>(luma.at(0, 8), columns, inner); x < columns; ++x) {
    filter_luma<Edge::kHorizontal>(luma.at(16 * x, 8), inner(x), 0);
  }
  int x = 0;
  if constexpr (kWideVectors) {
    filter_across<kBlockSide>(cb, columns, chroma_top);
    x = filter_across<kBlockSide>(cr, columns, chroma_top);
  }
  for (; x < columns; ++x) filter_chroma<Edge::kHorizontal>(cb.at(8 * x, 0), cr.at(8 * x, 0), chroma_top(x));
}

// The vertical edges of a plane, as many at a time as a vector has lanes for pairs, and a row of samples after
// another, from the one at x on; returns where those that it leaves begin. Across edges 8 apart, the samples next to
// them are four bytes in every eight, and interleaved loads gather them into the even lanes of four vectors. The odd
// lanes hold samples away from any edge, which a strength of 0 leaves alone.
// `strengths(x, V{})` gives twice the strength of the edge at x + 8 * i in lane 2 * i.
template <class V, class Strengths>
int filter_rows(Plane plane, int rows, int x, int width, Strengths strengths) {
  constexpr int kSpan = kLanes<V> / 2 * kBlockSide;
  for (; x + kSpan - 2 <= width; x += kSpan) {
    const V twice_strength = strengths(x, V{});
    uint8_t* line = plane.at(x - 2, 0).data;
    for (int y = 0; y < rows; ++y, line += plane.stride) {
      const auto [a, b, c, d] = load_planes<4, V>(line);
      V samples[4] = {a, b, c, d};
      filter(samples, twice_strength);
      store_interleaved(line, samples[0], samples[1], samples[2], samples[3]);
    }
  }
  return x;
}

// The same from the edge at x = 8, in the widest vectors first.
template <class Strengths>
int filter_spans(Plane plane, int rows, int width, Strengths strengths) {
  const int x = filter_rows<Native<uint8_t>>(plane, rows, kBlockSide, width, strengths);
  if constexpr (kWideVectors) return filter_rows<u8x16>(plane, rows, x, width, strengths);
  return x;
}

void filter_vertical(const Frame& frame, const EdgeQuants* quants, int mb_y, bool modified_quant) {
  const int columns = frame.macroblocks().width;
  const EdgeQuants* row = quants + mb_y * columns;
  const auto luma_quant = [row](unsigned x) {
    return x % kMacroblockSide == 0 ? row[x / kMacroblockSide].left : row[x / kMacroblockSide].inner;
  };
  const auto chroma_quant_at = [row, modified_quant](unsigned x) {
    return chroma_quant(row[x / kBlockSide].left, modified_quant);
  };
  // A span of luma edges starts in the middle of a macroblock, and one of chroma edges at the left of one.
  const auto luma_strengths = [row](unsigned x, auto twice) {
    const EdgeQuants* edges = row + x / kMacroblockSide;
    for (int i = 0; i < kLanes<decltype(twice)> / 4; ++i) {
      twice[4 * i] = kTwiceStrength[edges[i].inner];
      twice[4 * i + 2] = kTwiceStrength[edges[i + 1].left];
    }
    return twice;
  };
  const auto chroma_strengths = [row, modified_quant](unsigned x, auto twice) {
    const EdgeQuants* edges = row + x / kBlockSide;
    for (int i = 0; i < kLanes<decltype(twice)> / 2; ++i) {
      twice[2 * i] = kTwiceStrength[chroma_quant(edges[i].left, modified_quant)];
    }
    return twice;
  };
  const Plane luma = frame.macroblock(0, 0, mb_y);
  const Plane cb = frame.macroblock(1, 0, mb_y);
  const Plane cr = frame.macroblock(2, 0, mb_y);
  for (int x = filter_spans(luma, kMacroblockSide, kMacroblockSide * columns, luma_strengths);
       x < kMacroblockSide * columns; x += kBlockSide) {
    if (const int quant = luma_quant(x); quant != 0) filter_edge(EdgeLines<Edge::kVertical>(luma.at(x, 0)), quant);
  }
  const int chroma_width = kBlockSide * columns;
  filter_spans(cb, kBlockSide, chroma_width, chroma_strengths);
  for (int x = filter_spans(cr, kBlockSide, chroma_width, chroma_strengths); x < chroma_width; x += kBlockSide) {
    filter_chroma<Edge::kVertical>(cb.at(x, 0), cr.at(x, 0), chroma_quant_at(x));
  }
}

VORLEX_INLINE void deblock(const Frame& frame, const EdgeQuants* quants, int mb_y, bool modified_quant) {
  filter_horizontal(frame, quants, mb_y, modified_quant);
  // The vertical edges of a row wait for the horizontal edge below it.
  if (mb_y > 0) filter_vertical(frame, quants, mb_y - 1, modified_quant);
  if (mb_y == frame.macroblocks().height - 1) filter_vertical(frame, quants, mb_y, modified_quant);
}

}  // namespace

VORLEX_ANY_WIDTH(q263td_deblock, (const Frame& frame, const EdgeQuants* quants, int mb_y, bool modified_quant),
                 (frame, quants, mb_y, modified_quant), deblock)

#if VORLEX_SIMD_BYTES == 16  // The edges of one macroblock have no use for wider vectors.

namespace {

template <Edge kEdge>
void filter_plane(Plane corner, int outer_quant, int inner_quant, bool luma) {
  luma ? filter_luma<kEdge>(corner, outer_quant, inner_quant) : filter_chroma<kEdge>(corner, corner, outer_quant);
}

}  // namespace

void filter_macroblock(Edge edge, Plane corner, int outer_quant, int inner_quant, bool luma) {
  (edge == Edge::kVertical ? filter_plane<Edge::kVertical> : filter_plane<Edge::kHorizontal>)(corner, outer_quant,
                                                                                              inner_quant, luma);
}

#endif

}  // namespace vorlex::h263
