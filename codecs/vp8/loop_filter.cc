#include "codecs/vp8/loop_filter.h"

#include <algorithm>

#include "codecs/shared/edge_samples.h"
#include "codecs/vp8/halves.h"
#include "platform/simd/simd.h"

namespace vorlex::vp8 {
inline namespace VORLEX_SIMD_WIDTH {
namespace {

using namespace simd;
using Limits = qvp8td_lf_limits;

int filter_level(const FrameHeader& header, int segment, bool has_subblocks) {
  const FilterHeader& filter = header.filter;
  const Segmentation& segmentation = header.segmentation;
  if (filter.level == 0) return 0;
  const int level =
      std::clamp((segmentation.absolute ? 0 : filter.level) + segmentation.filter_level[segment], 0, kMaxFilterLevel);
  return std::clamp(level + filter.intra_delta + (has_subblocks ? filter.subblock_delta : 0), 0, kMaxFilterLevel);
}

Limits qvp8td_init_loop_filt(int level, int sharpness) {
  const int interior = std::max(sharpness == 0 ? level : std::min(level >> (sharpness > 4 ? 2 : 1), 9 - sharpness), 1);
  Limits limits;
  store(limits.macroblock_edge, splat<u8x16>(2 * (level + 2) + interior));
  store(limits.subblock_edge, splat<u8x16>(2 * level + interior));
  store(limits.interior, splat<u8x16>(interior));
  store(limits.high_variance, splat<u8x16>((level >= 15) + (level >= 40)));
  limits.enabled = level != 0;
  return limits;
}

// In what follows `q` points at the first vector past the edge: q[-1] is p0 and q[0] is q0.

// The adjustments saturate as signed bytes.
VORLEX_INLINE i8x16 to_signed(u8x16 samples) { return as<int8_t>(samples ^ 0x80); }

// Moves the samples `distance` from the edge towards each other.
VORLEX_INLINE void adjust(u8x16* q, int distance, i8x16 p_step, i8x16 q_step) {
  q[-1 - distance] = as<uint8_t>(add_sat(to_signed(q[-1 - distance]), p_step)) ^ 0x80;
  q[distance] = as<uint8_t>(sub_sat(to_signed(q[distance]), q_step)) ^ 0x80;
}

VORLEX_INLINE i8x16 is_at_most(u8x16 value, const uint8_t* limit) { return value <= load<u8x16>(limit); }

VORLEX_INLINE i8x16 passes_edge_test(const u8x16* q, const uint8_t* limit) {
  const u8x16 step = abs_diff(q[-1], q[0]);
  return is_at_most(add_sat(add_sat(step, step), abs_diff(q[-2], q[1]) >> 1), limit);
}

struct Masks {
  i8x16 filtered;
  i8x16 low_variance;
};

VORLEX_INLINE Masks test_lines(const u8x16* q, const uint8_t* edge_limit, const Limits& limits) {
  const u8x16 near = max(abs_diff(q[-2], q[-1]), abs_diff(q[1], q[0]));
  const u8x16 far =
      max(max(abs_diff(q[-4], q[-3]), abs_diff(q[3], q[2])), max(abs_diff(q[-3], q[-2]), abs_diff(q[2], q[1])));
  return {passes_edge_test(q, edge_limit) & is_at_most(max(near, far), limits.interior),
          is_at_most(near, limits.high_variance)};
}

VORLEX_INLINE i8x16 outer_taps(const u8x16* q) { return sub_sat(to_signed(q[-2]), to_signed(q[1])); }

// outer + 3 (q0 - p0). Saturating each step gives what saturating the whole does.
VORLEX_INLINE i8x16 filter_value(const u8x16* q, i8x16 outer) {
  const i8x16 step = sub_sat(to_signed(q[0]), to_signed(q[-1]));
  return add_sat(add_sat(add_sat(outer, step), step), step);
}

VORLEX_INLINE i8x16 eighth(i8x16 w, int8_t rounding) { return add_sat(w, splat<i8x16>(rounding)) >> 3; }

// (factor * w + 63) >> 7. The multiplication rounds halves up where the format rounds them down, so it is mirrored.
VORLEX_INLINE i8x16 weighted(i8x16 w, int16_t factor) {
  const auto mirrored = splat<i16x8>(-factor);
  return -narrow_sat<int8_t>(mul_high_round(as<int16_t>(zip_low(i8x16{}, w)), mirrored),
                             mul_high_round(as<int16_t>(zip_high(i8x16{}, w)), mirrored));
}

struct SimpleFilter {
  static constexpr size_t kRead = 4;
  static constexpr size_t kChanged = 2;

  static VORLEX_INLINE void apply(u8x16* q, const uint8_t* edge_limit) {
    const i8x16 w = filter_value(q, outer_taps(q)) & passes_edge_test(q, edge_limit);
    adjust(q, 0, eighth(w, 3), eighth(w, 4));
  }
};

struct SubblockFilter {
  static constexpr size_t kRead = 8;
  static constexpr size_t kChanged = 4;

  static VORLEX_INLINE void apply(u8x16* q, const Limits& limits) {
    const Masks masks = test_lines(q, limits.subblock_edge, limits);
    const i8x16 w = filter_value(q, outer_taps(q) & ~masks.low_variance) & masks.filtered;
    const i8x16 inner = eighth(w, 4);
    const i8x16 outer = to_signed(avg_round(as<uint8_t>(inner) ^ 0x80, splat<u8x16>(0x80))) & masks.low_variance;
    adjust(q, 0, eighth(w, 3), inner);
    adjust(q, 1, outer, outer);
  }
};

struct MacroblockFilter {
  static constexpr size_t kRead = 8;
  static constexpr size_t kChanged = 6;

  static VORLEX_INLINE void apply(u8x16* q, const Limits& limits) {
    const Masks masks = test_lines(q, limits.macroblock_edge, limits);
    const i8x16 w = filter_value(q, outer_taps(q)) & masks.filtered;
    const i8x16 sharp = w & ~masks.low_variance;
    const i8x16 smooth = w & masks.low_variance;
    const i8x16 inner = weighted(smooth, 27);
    const i8x16 middle = weighted(smooth, 18);
    const i8x16 outer = weighted(smooth, 9);
    adjust(q, 0, eighth(sharp, 3) | inner, eighth(sharp, 4) | inner);
    adjust(q, 1, middle, middle);
    adjust(q, 2, outer, outer);
  }
};

template <class Filter, class Lines, class Limit>
VORLEX_INLINE void filter_edge(Lines lines, const Limit& limit) {
  u8x16 samples[Filter::kRead];
  lines.load(samples);
  Filter::apply(samples + Filter::kRead / 2, limit);
  lines.template store<Filter::kChanged>(samples);
}

// The place `distance` samples further across edges of that direction.
template <Edge kEdge>
VORLEX_INLINE Plane further(Plane at, int distance) {
  return kEdge == Edge::kVertical ? at.at(distance, 0) : at.at(0, distance);
}

template <Edge kEdge>
void dbf_simple(Plane luma, bool outer_edge, bool inner_edges, const Limits& limits) {
  for (int at = outer_edge ? 0 : 4; at < (inner_edges ? 16 : 4); at += 4) {
    filter_edge<SimpleFilter>(EdgeLines<kEdge>(further<kEdge>(luma, at)),
                              at == 0 ? limits.macroblock_edge : limits.subblock_edge);
  }
}

// A macroblock's luma, or its two chroma blocks side by side.
struct LumaBlock {
  static constexpr int kSide = 16;
  Plane y;

  template <Edge kEdge>
  EdgeLines<kEdge> lines(int at) const {
    return EdgeLines<kEdge>(further<kEdge>(y, at));
  }

  static VORLEX_INLINE void columns_to_rows(u8x16 (&samples)[kSide]) { transpose(samples); }
};

struct ChromaBlocks {
  static constexpr int kSide = 8;
  Plane u;
  Plane v;

  template <Edge kEdge>
  PairedEdgeLines<kEdge> lines(int at) const {
    return {further<kEdge>(u, at), further<kEdge>(v, at)};
  }

  // Transposing leaves the rows of U, then those of V; each is then put beside its partner.
  static VORLEX_INLINE void columns_to_rows(u8x16 (&samples)[kSide]) {
    transpose(samples);
    zip_halves(samples);
  }
};

// Each edge straight from the frame to eight vectors and back, which is all that NEON's registers hold with room for
// the arithmetic.
template <Edge kEdge, class Block>
VORLEX_INLINE void filter_edges(Block block, bool has_neighbour, bool inner_edges, const Limits& limits) {
  if (has_neighbour) filter_edge<MacroblockFilter>(block.template lines<kEdge>(0), limits);
  if (!inner_edges) return;
#pragma GCC unroll 3
  for (int at = 4; at < Block::kSide; at += 4) filter_edge<SubblockFilter>(block.template lines<kEdge>(at), limits);
}

// Filters all edges of one direction in `own`, which holds the block's columns or rows.
template <Edge kEdge, class Block>
VORLEX_INLINE void filter_edges(Block block, u8x16 (&own)[Block::kSide], bool has_neighbour, const Limits& limits) {
  if (has_neighbour) {
    const auto neighbour = block.template lines<kEdge>(-2);
    u8x16 p[4];
    neighbour.load(p);
    u8x16 samples[] = {p[0], p[1], p[2], p[3], own[0], own[1], own[2], own[3]};
    MacroblockFilter::apply(samples + 4, limits);
    neighbour.template store<4>({samples[0], samples[1], samples[2], samples[3]});
    own[0] = samples[4];
    own[1] = samples[5];
    own[2] = samples[6];
  }
#pragma GCC unroll 3
  for (int at = 4; at < Block::kSide; at += 4) SubblockFilter::apply(own + at, limits);
}

// Every sample may change, so the block is loaded and stored once for all its edges.
template <class Block>
VORLEX_INLINE void filter_whole_block(Block block, bool has_left, bool has_above, const Limits& limits) {
  constexpr int kMiddle = Block::kSide / 2;
  u8x16 own[Block::kSide];
  block.template lines<Edge::kVertical>(kMiddle).load(own);
  filter_edges<Edge::kVertical>(block, own, has_left, limits);
  Block::columns_to_rows(own);
  filter_edges<Edge::kHorizontal>(block, own, has_above, limits);
  block.template lines<Edge::kHorizontal>(kMiddle).template store<Block::kSide>(own);
}

// Where the processor transposes pairs of lanes by itself, the rows of a vertical edge cost little to transpose, and a
// whole block would not fit its registers; elsewhere the block's one transposition is cheaper.
template <class Block>
VORLEX_INLINE void dbf_normal(Block block, bool has_left, bool has_above, bool inner_edges, const Limits& limits) {
  if (!kNativeTransposes && inner_edges) return filter_whole_block(block, has_left, has_above, limits);
  filter_edges<Edge::kVertical>(block, has_left, inner_edges, limits);
  filter_edges<Edge::kHorizontal>(block, has_above, inner_edges, limits);
}

}  // namespace

LoopFilter::LoopFilter(const FrameHeader& header) : simple_(header.filter.simple) {
  for (int segment = 0; segment < kSegments; ++segment) {
    for (const bool has_subblocks : {false, true}) {
      limits_[segment][has_subblocks] =
          qvp8td_init_loop_filt(filter_level(header, segment, has_subblocks), header.filter.sharpness);
    }
  }
}

void LoopFilter::filter_row(const Plane (&first)[3], bool has_above, std::span<const FilterInfo> row) const {
  for (int mb_x = 0; mb_x < std::ssize(row); ++mb_x) {
    const FilterInfo mb = row[mb_x];
    const Limits& limits = limits_[mb.segment][mb.has_subblocks];
    if (!limits.enabled) continue;
    const Plane luma = first[0].at(mb_x * kMacroblockSide, 0);
    if (simple_) {
      dbf_simple<Edge::kVertical>(luma, mb_x > 0, mb.inner_edges, limits);
      dbf_simple<Edge::kHorizontal>(luma, has_above, mb.inner_edges, limits);
    } else {
      const ChromaBlocks chroma = {first[1].at(mb_x * kMacroblockSide / 2, 0),
                                   first[2].at(mb_x * kMacroblockSide / 2, 0)};
      dbf_normal(LumaBlock{luma}, mb_x > 0, has_above, mb.inner_edges, limits);
      dbf_normal(chroma, mb_x > 0, has_above, mb.inner_edges, limits);
    }
  }
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::vp8
