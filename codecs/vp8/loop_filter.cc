#include "codecs/vp8/loop_filter.h"

#include <algorithm>
#include <type_traits>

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
  store(limits.macroblock_edge, splat<Native<uint8_t>>(2 * (level + 2) + interior));
  store(limits.subblock_edge, splat<Native<uint8_t>>(2 * level + interior));
  store(limits.interior, splat<Native<uint8_t>>(interior));
  store(limits.high_variance, splat<Native<uint8_t>>((level >= 15) + (level >= 40)));
  limits.enabled = level != 0;
  return limits;
}

// In what follows `q` points at the first vector past the edge: q[-1] is p0 and q[0] is q0. A vector is u8x16, or where
// luma and chroma share one, Native<uint8_t>. A block that is filtered whole may hold its samples as signed bytes, each
// 128 less, from its load to its store.

template <class V>
using Signed = Like<int8_t, V>;

// The adjustments saturate as signed bytes.
template <class V>
VORLEX_INLINE Signed<V> to_signed(V samples) {
  if constexpr (std::is_signed_v<Lane<V>>) {
    return samples;
  } else {
    return as<int8_t>(samples ^ 0x80);
  }
}

template <class V>
VORLEX_INLINE V from_signed(Signed<V> samples) {
  if constexpr (std::is_signed_v<Lane<V>>) {
    return samples;
  } else {
    return as<uint8_t>(samples) ^ 0x80;
  }
}

// |a - b|, which the signed form leaves as it is.
template <class V>
VORLEX_INLINE Like<uint8_t, V> difference(V a, V b) {
  if constexpr (std::is_signed_v<Lane<V>>) {
    return as<uint8_t>(max(a, b) - min(a, b));
  } else {
    return abs_diff(a, b);
  }
}

// Moves the samples `distance` from the edge towards each other.
template <class V>
VORLEX_INLINE void adjust(V* q, int distance, Signed<V> p_step, Signed<V> q_step) {
  q[-1 - distance] = from_signed<V>(add_sat(to_signed(q[-1 - distance]), p_step));
  q[distance] = from_signed<V>(sub_sat(to_signed(q[distance]), q_step));
}

// A limit has the same value in every lane.
template <class V>
VORLEX_INLINE Signed<V> is_at_most(V value, const uint8_t* limit) {
  return value <= load<V>(limit);
}

template <class V>
VORLEX_INLINE Signed<V> passes_edge_test(const V* q, const uint8_t* limit) {
  const auto step = difference(q[-1], q[0]);
  return is_at_most(add_sat(add_sat(step, step), difference(q[-2], q[1]) >> 1), limit);
}

template <class V>
struct Masks {
  Signed<V> filtered;
  Signed<V> low_variance;
};

template <class V>
VORLEX_INLINE Masks<V> test_lines(const V* q, const uint8_t* edge_limit, const Limits& limits) {
  const auto near = max(difference(q[-2], q[-1]), difference(q[1], q[0]));
  const auto far =
      max(max(difference(q[-4], q[-3]), difference(q[3], q[2])), max(difference(q[-3], q[-2]), difference(q[2], q[1])));
  return {passes_edge_test(q, edge_limit) & is_at_most(max(near, far), limits.interior),
          is_at_most(near, limits.high_variance)};
}

template <class V>
VORLEX_INLINE Signed<V> outer_taps(const V* q) {
  return sub_sat(to_signed(q[-2]), to_signed(q[1]));
}

// outer + 3 (q0 - p0). Saturating each step gives what saturating the whole does.
template <class V>
VORLEX_INLINE Signed<V> filter_value(const V* q, Signed<V> outer) {
  const Signed<V> step = sub_sat(to_signed(q[0]), to_signed(q[-1]));
  return add_sat(add_sat(add_sat(outer, step), step), step);
}

// Whether every line has p0 = q0 and p1 = q1, if kTested, so that the filter value is 0 and no filter changes a sample.
// Flat areas have many such edges, which an edge filtered straight from the frame need not filter or store where a
// vector is tested in one instruction; on ARM the test would wait for the move of its result to a core register. An
// edge filtered in registers is not tested: its branch would cost more than the arithmetic that it saves.
template <bool kTested, class V>
VORLEX_INLINE bool is_flat(const V* q) {
  if constexpr (!kTested || kFewerScalarInstructions) {
    return false;
  } else {
    return !any(~((q[-2] == q[1]) & (q[-1] == q[0])));
  }
}

// The same for the rows of a vertical edge as EdgeLines::load_rows_beside() gives them, before their transposition.
template <class Wide>
VORLEX_INLINE bool is_flat_rows(const Wide (&rows)[8]) {
  using Words = Like<uint64_t, Wide>;
  static_assert(sizeof(Wide) == 32);
  // Each row of eight samples mirrored, to compare p1 p0 with q1 q0; in the middle of each row, p1 and p0.
  constexpr uint64_t kMirrorLow = 0x0001020304050607;
  constexpr uint64_t kMirrorHigh = 0x08090A0B0C0D0E0F;
  const auto mirror = as<uint8_t>(Words{kMirrorLow, kMirrorHigh, kMirrorLow, kMirrorHigh});
  const auto inner_pair = as<uint8_t>(splat<Words>(0xFFFF0000));
  auto same = rows[0] == lookup(rows[0], mirror);
#pragma GCC unroll 7
  for (size_t i = 1; i < 8; ++i) same &= rows[i] == lookup(rows[i], mirror);
  return !any(~as<uint8_t>(same) & inner_pair);
}

template <class S>
VORLEX_INLINE S eighth(S w, int8_t rounding) {
  return add_sat(w, splat<S>(rounding)) >> 3;
}

// (factor * w + 63) >> 7. The multiplication rounds halves up where the format rounds them down, so it is mirrored.
template <class S>
VORLEX_INLINE S weighted(S w, int16_t factor) {
  using Words = Like<int16_t, S>;
  const auto mirrored = splat<Words>(-factor);
  return -narrow_sat<int8_t>(mul_high_round(as<int16_t>(zip_low(S{}, w)), mirrored),
                             mul_high_round(as<int16_t>(zip_high(S{}, w)), mirrored));
}

template <class S>
struct Weights {
  S inner;
  S middle;
  S outer;
};

// weighted() by 27, 18 and 9. Where a narrowing shifts by itself, the three come from one product of w in wide lanes,
// with a sum each in place of two multiplications.
template <class S>
VORLEX_INLINE Weights<S> weigh(S w) {
  if constexpr (kNativeShiftingNarrows) {
    const auto low = widen_low(w) * 9;
    const auto high = widen_high(w) * 9;
    const auto outer_low = low + 63;
    const auto outer_high = high + 63;
    const auto middle_low = outer_low + low;
    const auto middle_high = outer_high + high;
    return {.inner = narrow_sat<int8_t, 7>(middle_low + low, middle_high + high),
            .middle = narrow_sat<int8_t, 7>(middle_low, middle_high),
            .outer = narrow_sat<int8_t, 7>(outer_low, outer_high)};
  } else {
    return {weighted(w, 27), weighted(w, 18), weighted(w, 9)};
  }
}

struct SimpleFilter {
  static constexpr size_t kRead = 4;
  static constexpr size_t kChanged = 2;

  // Each apply() gives whether it may have changed the samples: true unless kTested.
  template <bool kTested = false, class V>
  static VORLEX_INLINE bool apply(V* q, const uint8_t* edge_limit) {
    if (is_flat<kTested>(q)) return false;
    const Signed<V> w = filter_value(q, outer_taps(q)) & passes_edge_test(q, edge_limit);
    adjust(q, 0, eighth(w, 3), eighth(w, 4));
    return true;
  }
};

struct SubblockFilter {
  static constexpr size_t kRead = 8;
  static constexpr size_t kChanged = 4;

  template <bool kTested = false, class V>
  static VORLEX_INLINE bool apply(V* q, const Limits& limits) {
    if (is_flat<kTested>(q)) return false;
    const Masks<V> masks = test_lines(q, limits.subblock_edge, limits);
    const Signed<V> w = filter_value(q, outer_taps(q) & ~masks.low_variance) & masks.filtered;
    const Signed<V> inner = eighth(w, 4);
    const Signed<V> outer = shift_right_round<1>(inner) & masks.low_variance;
    adjust(q, 0, eighth(w, 3), inner);
    adjust(q, 1, outer, outer);
    return true;
  }
};

struct MacroblockFilter {
  static constexpr size_t kRead = 8;
  static constexpr size_t kChanged = 6;

  template <bool kTested = false, class V>
  static VORLEX_INLINE bool apply(V* q, const Limits& limits) {
    if (is_flat<kTested>(q)) return false;
    const Masks<V> masks = test_lines(q, limits.macroblock_edge, limits);
    const Signed<V> w = filter_value(q, outer_taps(q)) & masks.filtered;
    const Signed<V> sharp = w & ~masks.low_variance;
    const Signed<V> smooth = w & masks.low_variance;
    const auto [inner, middle, outer] = weigh(smooth);
    adjust(q, 0, eighth(sharp, 3) | inner, eighth(sharp, 4) | inner);
    adjust(q, 1, middle, middle);
    adjust(q, 2, outer, outer);
    return true;
  }
};

template <class Filter, class Lines, class Limit>
VORLEX_INLINE void filter_edge(Lines lines, const Limit& limit) {
  u8x16 samples[Filter::kRead];
  lines.load(samples);
  if (Filter::template apply<true>(samples + Filter::kRead / 2, limit)) {
    lines.template store<Filter::kChanged>(samples);
  }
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

// The four bytes at word kWord of each of four rows, in one vector; a 256-bit vector does so in each of its halves.
template <int kWord, class V>
VORLEX_INLINE V word_of_rows(const V* rows) {
  const auto zip_words = [](auto a, auto b) { return kWord >= 2 ? zip_high(a, b) : zip_low(a, b); };
  const auto upper = zip_words(as<uint32_t>(rows[0]), as<uint32_t>(rows[1]));
  const auto lower = zip_words(as<uint32_t>(rows[2]), as<uint32_t>(rows[3]));
  const auto both = as<uint64_t>(upper);
  return as<Lane<V>>(kWord % 2 == 1 ? zip_high(both, as<uint64_t>(lower)) : zip_low(both, as<uint64_t>(lower)));
}

// A macroblock's luma, or its two chroma blocks side by side.
struct LumaBlock {
  static constexpr int kSide = 16;
  Plane y;

  template <Edge kEdge>
  EdgeLines<kEdge> lines(int at) const {
    return EdgeLines<kEdge>(further<kEdge>(y, at));
  }

  template <class V>
  static VORLEX_INLINE void columns_to_rows(V (&samples)[kSide]) {
    transpose(samples);
  }

  // The last four samples of the rows, four rows to a vector, as the lines of a vertical edge load those before it.
  template <class V>
  static VORLEX_INLINE void last_columns(const V (&rows)[kSide], V (&quarters)[4]) {
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) quarters[i] = word_of_rows<3>(rows + 4 * i);
  }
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
  template <class V>
  static VORLEX_INLINE void columns_to_rows(V (&samples)[kSide]) {
    transpose(samples);
    zip_halves(samples);
  }

  // The same for rows that hold U and then V: those of U, then those of V.
  template <class V>
  static VORLEX_INLINE void last_columns(const V (&rows)[kSide], V (&quarters)[4]) {
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
      quarters[i] = word_of_rows<1>(rows + 4 * i);
      quarters[2 + i] = word_of_rows<3>(rows + 4 * i);
    }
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

// The lines of one block, or of two blocks that share no samples, one to each half of a vector.
template <size_t kBlocks>
using Across = Vector<uint8_t, 16 * kBlocks>;

// What the last step of filter_rows() leaves of the blocks that it filtered, which lie to the left of the next step's:
// their last four columns, as signed bytes in the form of LumaBlock::last_columns(), unless it filtered none.
template <size_t kBlocks>
struct LeftColumns {
  Signed<Across<kBlocks>> quarters[4];
  bool known = false;
};

// The lines before the blocks' first edge of that direction, as signed bytes: across a vertical edge those that
// `left` holds, if it knows them.
template <Edge kEdge, class Block, size_t kBlocks>
VORLEX_INLINE void load_neighbour(const Block (&blocks)[kBlocks], const LeftColumns<kBlocks>* left,
                                  Signed<Across<kBlocks>> (&p)[4]) {
  if (kEdge == Edge::kVertical && left != nullptr && left->known) {
#pragma GCC unroll 4
    for (size_t i = 0; i < 4; ++i) p[i] = left->quarters[i];
    transpose<16>(p);
    return;
  }
  const auto lines = blocks[0].template lines<kEdge>(-2);
  Across<kBlocks> loaded[4];
  if constexpr (kBlocks == 1) {
    lines.load(loaded);
  } else {
    lines.load_beside(blocks[1].template lines<kEdge>(-2), loaded);
  }
#pragma GCC unroll 4
  for (size_t i = 0; i < 4; ++i) p[i] = to_signed(loaded[i]);
}

// Filters all edges of one direction in `own`, which holds the blocks' columns or rows as signed bytes.
template <Edge kEdge, class Block, size_t kBlocks>
VORLEX_INLINE void filter_edges(const Block (&blocks)[kBlocks], Signed<Across<kBlocks>> (&own)[Block::kSide],
                                bool has_neighbour, const Limits& limits, const LeftColumns<kBlocks>* left = nullptr) {
  if (has_neighbour) {
    const auto lines = blocks[0].template lines<kEdge>(-2);
    Signed<Across<kBlocks>> p[4];
    load_neighbour<kEdge>(blocks, left, p);
    Signed<Across<kBlocks>> samples[] = {p[0], p[1], p[2], p[3], own[0], own[1], own[2], own[3]};
    MacroblockFilter::apply(samples + 4, limits);
    Across<kBlocks> changed[4];
#pragma GCC unroll 4
    for (size_t i = 0; i < 4; ++i) changed[i] = from_signed<Across<kBlocks>>(samples[i]);
    if constexpr (kBlocks == 1) {
      lines.template store<4>(changed);
    } else {
      lines.template store_beside<4>(blocks[1].template lines<kEdge>(-2), changed);
    }
    own[0] = samples[4];
    own[1] = samples[5];
    own[2] = samples[6];
  }
#pragma GCC unroll 3
  for (int at = 4; at < Block::kSide; at += 4) SubblockFilter::apply(own + at, limits);
}

// Every sample may change, so the blocks are loaded and stored once for all their edges. Two blocks come as rows, which
// columns_to_rows() turns into columns as well. `left`, if given, tells the columns on the left if it knows them, and
// then the blocks' own last ones.
template <class Block, size_t kBlocks>
VORLEX_INLINE void filter_whole_block(const Block (&blocks)[kBlocks], bool has_left, bool has_above,
                                      const Limits& limits, LeftColumns<kBlocks>* left = nullptr) {
  constexpr int kMiddle = Block::kSide / 2;
  Across<kBlocks> own[Block::kSide];
  if constexpr (kBlocks == 1) {
    blocks[0].template lines<Edge::kVertical>(kMiddle).load(own);
  } else {
    blocks[0].template lines<Edge::kHorizontal>(kMiddle).load_beside(
        blocks[1].template lines<Edge::kHorizontal>(kMiddle), own);
    Block::columns_to_rows(own);
  }
  Signed<Across<kBlocks>> held[Block::kSide];
#pragma GCC unroll 16
  for (size_t i = 0; i < Block::kSide; ++i) held[i] = to_signed(own[i]);
  filter_edges<Edge::kVertical>(blocks, held, has_left, limits, left);
  Block::columns_to_rows(held);
  filter_edges<Edge::kHorizontal>(blocks, held, has_above, limits);
  if (left != nullptr) {
    Block::last_columns(held, left->quarters);
    left->known = true;
  }
#pragma GCC unroll 16
  for (size_t i = 0; i < Block::kSide; ++i) own[i] = from_signed<Across<kBlocks>>(held[i]);
  if constexpr (kBlocks == 1) {
    blocks[0].template lines<Edge::kHorizontal>(kMiddle).template store<Block::kSide>(own);
  } else {
    blocks[0].template lines<Edge::kHorizontal>(kMiddle).template store_beside<Block::kSide>(
        blocks[1].template lines<Edge::kHorizontal>(kMiddle), own);
  }
}

// Filters an edge of luma and the same edge of chroma at once, in vectors that hold a line of each side by side. The
// vectors of `luma` and `chroma` lie from the edge's fourth line before it, and kChanged lines are written back unless
// the filter changed none, as it tells.
template <class Filter, class Wide, bool kTested = false>
VORLEX_INLINE bool filter_jointly(u8x16* luma, u8x16* chroma, const Limits& limits) {
  Wide both[Filter::kRead];
#pragma GCC unroll 8
  for (size_t i = 0; i < Filter::kRead; ++i) both[i] = join(luma[i], chroma[i]);
  if (!Filter::template apply<kTested>(both + Filter::kRead / 2, limits)) return false;
  constexpr size_t kFirst = (Filter::kRead - Filter::kChanged) / 2;
#pragma GCC unroll 8
  for (size_t i = kFirst; i < kFirst + Filter::kChanged; ++i) {
    luma[i] = half<0>(both[i]);
    chroma[i] = half<1>(both[i]);
  }
  return true;
}

// Filters all edges of one direction in the macroblock's columns or rows. Chroma has the first two of luma's edges.
template <Edge kEdge, class Wide>
VORLEX_INLINE void filter_edges(LumaBlock luma, ChromaBlocks chroma, u8x16 (&own_luma)[LumaBlock::kSide],
                                u8x16 (&own_chroma)[ChromaBlocks::kSide], bool has_neighbour, const Limits& limits) {
  if (has_neighbour) {
    const auto luma_neighbour = luma.template lines<kEdge>(-2);
    const auto chroma_neighbour = chroma.template lines<kEdge>(-2);
    u8x16 luma_p[4];
    u8x16 chroma_p[4];
    luma_neighbour.load(luma_p);
    chroma_neighbour.load(chroma_p);
    u8x16 y[] = {luma_p[0], luma_p[1], luma_p[2], luma_p[3], own_luma[0], own_luma[1], own_luma[2], own_luma[3]};
    u8x16 c[] = {chroma_p[0],   chroma_p[1],   chroma_p[2],   chroma_p[3],
                 own_chroma[0], own_chroma[1], own_chroma[2], own_chroma[3]};
    filter_jointly<MacroblockFilter, Wide>(y, c, limits);
    luma_neighbour.template store<4>({y[0], y[1], y[2], y[3]});
    chroma_neighbour.template store<4>({c[0], c[1], c[2], c[3]});
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) own_luma[i] = y[4 + i], own_chroma[i] = c[4 + i];
  }
  filter_jointly<SubblockFilter, Wide>(own_luma, own_chroma, limits);
  SubblockFilter::apply(own_luma + 8, limits);
  SubblockFilter::apply(own_luma + 12, limits);
}

// The edge that a macroblock shares with its neighbour, in luma and chroma at once. Across a vertical edge the rows of
// both come to the halves of the vectors before their one transposition.
template <Edge kEdge, class Wide>
VORLEX_INLINE void filter_macroblock_edges(LumaBlock luma, ChromaBlocks chroma, const Limits& limits) {
  const auto luma_lines = luma.template lines<kEdge>(0);
  const auto chroma_lines = chroma.template lines<kEdge>(0);
  if constexpr (kEdge == Edge::kVertical) {
    Wide both[MacroblockFilter::kRead];
    luma_lines.load_rows_beside(chroma_lines, both);
    if (is_flat_rows(both)) return;
    transpose_halves(both);
    MacroblockFilter::apply(both + MacroblockFilter::kRead / 2, limits);
    luma_lines.template store_beside<MacroblockFilter::kChanged>(chroma_lines, both);
    return;
  }
  u8x16 y[MacroblockFilter::kRead];
  u8x16 c[MacroblockFilter::kRead];
  luma_lines.load(y);
  chroma_lines.load(c);
  if (!filter_jointly<MacroblockFilter, Wide, true>(y, c, limits)) return;
  luma_lines.template store<MacroblockFilter::kChanged>(y);
  chroma_lines.template store<MacroblockFilter::kChanged>(c);
}

// filter_whole_block() for luma and chroma together.
template <class Wide>
VORLEX_INLINE void filter_whole_macroblock(LumaBlock luma, ChromaBlocks chroma, bool has_left, bool has_above,
                                           const Limits& limits) {
  u8x16 own_luma[LumaBlock::kSide];
  u8x16 own_chroma[ChromaBlocks::kSide];
  luma.lines<Edge::kVertical>(LumaBlock::kSide / 2).load(own_luma);
  chroma.lines<Edge::kVertical>(ChromaBlocks::kSide / 2).load(own_chroma);
  filter_edges<Edge::kVertical, Wide>(luma, chroma, own_luma, own_chroma, has_left, limits);
  LumaBlock::columns_to_rows(own_luma);
  ChromaBlocks::columns_to_rows(own_chroma);
  filter_edges<Edge::kHorizontal, Wide>(luma, chroma, own_luma, own_chroma, has_above, limits);
  luma.lines<Edge::kHorizontal>(LumaBlock::kSide / 2).store<LumaBlock::kSide>(own_luma);
  chroma.lines<Edge::kHorizontal>(ChromaBlocks::kSide / 2).store<ChromaBlocks::kSide>(own_chroma);
}

// Where the processor transposes pairs of lanes by itself, the rows of a vertical edge cost little to transpose, and a
// whole block would not fit its registers; elsewhere the block's one transposition is cheaper.
template <class Block>
VORLEX_INLINE void dbf_normal(Block block, bool has_left, bool has_above, bool inner_edges, const Limits& limits) {
  if (!kNativeTransposes && inner_edges) return filter_whole_block({block}, has_left, has_above, limits);
  filter_edges<Edge::kVertical>(block, has_left, inner_edges, limits);
  filter_edges<Edge::kHorizontal>(block, has_above, inner_edges, limits);
}

// Where vectors have 256 bits, the first edges of luma and of chroma share them.
template <class Wide = Native<uint8_t>>
VORLEX_INLINE void dbf_normal(LumaBlock luma, ChromaBlocks chroma, bool has_left, bool has_above, bool inner_edges,
                              const Limits& limits) {
  if constexpr (sizeof(Wide) == 32) {
    if (inner_edges) return filter_whole_macroblock<Wide>(luma, chroma, has_left, has_above, limits);
    if (has_left) filter_macroblock_edges<Edge::kVertical, Wide>(luma, chroma, limits);
    if (has_above) filter_macroblock_edges<Edge::kHorizontal, Wide>(luma, chroma, limits);
    return;
  }
  dbf_normal(luma, has_left, has_above, inner_edges, limits);
  dbf_normal(chroma, has_left, has_above, inner_edges, limits);
}

// The limits of two macroblocks, one to each half. A subblock edge limit of 0 leaves the inner edges of a macroblock
// that has none as they are: it passes only where p0 = q0 and |p1 - q1| <= 1, so the filter value is -1, 0 or 1, and
// every step made of it rounds to 0.
template <class Wide = Native<uint8_t>>
VORLEX_INLINE Limits paired_limits(const Limits& upper, bool upper_inner, const Limits& lower, bool lower_inner) {
  Limits limits;
  if constexpr (sizeof(Wide) == 32) {
    const auto subblock_edge = [](const Limits& of, bool inner) {
      return inner ? load<u8x16>(of.subblock_edge) : u8x16{};
    };
    store(limits.macroblock_edge, join(load<u8x16>(upper.macroblock_edge), load<u8x16>(lower.macroblock_edge)));
    store(limits.subblock_edge, join(subblock_edge(upper, upper_inner), subblock_edge(lower, lower_inner)));
    store(limits.interior, join(load<u8x16>(upper.interior), load<u8x16>(lower.interior)));
    store(limits.high_variance, join(load<u8x16>(upper.high_variance), load<u8x16>(lower.high_variance)));
  }
  limits.enabled = true;
  return limits;
}

// Two macroblocks that have both neighbours and share no samples, in the two halves of 256-bit vectors. `left` has
// the columns of the luma and of the chroma blocks to their left, if the step before filtered those.
template <class Wide = Native<uint8_t>>
VORLEX_INLINE void dbf_normal(const LumaBlock (&luma)[2], const ChromaBlocks (&chroma)[2], const Limits& limits,
                              LeftColumns<2> (&left)[2]) {
  if constexpr (sizeof(Wide) == 32) {
    filter_whole_block(luma, true, true, limits, &left[0]);
    filter_whole_block(chroma, true, true, limits, &left[1]);
  }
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

void LoopFilter::filter_row(const Plane (&first)[3], bool has_above, std::span<const FilterInfo> row, int from,
                            int to) const {
  for (int mb_x = from; mb_x < to; ++mb_x) {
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
      dbf_normal(LumaBlock{luma}, chroma, mb_x > 0, has_above, mb.inner_edges, limits);
    }
  }
}

// Step x filters macroblock x of the upper row beside x - 2 of the lower, which share no samples: a macroblock's edges
// reach only its left and upper neighbours. Of the macroblocks that share samples with either, those before it in
// raster order (x - 1 above; x - 3 to x - 1 above and x - 3 below) come at earlier steps and those after it at later
// ones, so each edge sees what raster order leaves. Steps between pairs filter their macroblocks one by one, those of
// the upper row first: a macroblock of the lower row waits only for those above it and to their right.
void LoopFilter::filter_rows(const Plane (&first)[3], bool has_above, std::span<const FilterInfo> upper,
                             std::span<const FilterInfo> lower) const {
  const Plane below[] = {first[0].at(0, kMacroblockSide), first[1].at(0, kMacroblockSide / 2),
                         first[2].at(0, kMacroblockSide / 2)};
  if (kRowsAtOnce == 1 || simple_ || !has_above || lower.empty()) {
    filter_row(first, has_above, upper, 0, static_cast<int>(std::ssize(upper)));
    filter_row(below, true, lower, 0, static_cast<int>(std::ssize(lower)));
    return;
  }
  constexpr int kApart = 2;
  const int width = static_cast<int>(std::ssize(upper));
  LeftColumns<2> left[2];
  int single = 0;  // The first step since the last pair.
  const auto filter_singles = [&](int to) {
    if (single == to) return;
    left[0].known = left[1].known = false;
    filter_row(first, true, upper, single, std::min(to, width));
    filter_row(below, true, lower, std::max(single - kApart, 0), to - kApart);
  };
  for (int mb_x = kApart + 1; mb_x < width; ++mb_x) {
    const int lower_x = mb_x - kApart;
    const FilterInfo a = upper[mb_x];
    const FilterInfo b = lower[lower_x];
    const Limits& a_limits = limits_[a.segment][a.has_subblocks];
    const Limits& b_limits = limits_[b.segment][b.has_subblocks];
    if (!a_limits.enabled || !b_limits.enabled || (!a.inner_edges && !b.inner_edges)) continue;
    filter_singles(mb_x);
    single = mb_x + 1;
    const int x = mb_x * kMacroblockSide;
    const int lower_at = lower_x * kMacroblockSide;
    dbf_normal({LumaBlock{first[0].at(x, 0)}, LumaBlock{below[0].at(lower_at, 0)}},
               {ChromaBlocks{first[1].at(x / 2, 0), first[2].at(x / 2, 0)},
                ChromaBlocks{below[1].at(lower_at / 2, 0), below[2].at(lower_at / 2, 0)}},
               paired_limits(a_limits, a.inner_edges, b_limits, b.inner_edges), left);
  }
  filter_singles(width + kApart);
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::vp8
