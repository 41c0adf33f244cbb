// Every macroblock is intra, so its outer edges have boundary strength 4 and its inner ones 3.
//
// Each macroblock needs its left and upper neighbours filtered, and the vertical edges of the one above and to the
// right. So a vector of 256 bits can take two at a time, the second one row down and one column back.
#include "codecs/h264/loop_filter.h"

#include "codecs/h264/edge_filters.h"

namespace vorlex::h264 {
namespace {

using simd::u8x16;

template <class V>
constexpr bool kIsPair = sizeof(V) > sizeof(u8x16);

// The vector whose 128-bit part i is part(i).
template <class V>
V gather(auto part) {
  if constexpr (kIsPair<V>) {
    return simd::join(part(0), part(1));
  } else {
    return part(0);
  }
}

template <class V>
void scatter(V v, auto put_part) {
  if constexpr (kIsPair<V>) {
    const auto words = simd::as<uint64_t>(v);
    put_part(0, simd::as<uint8_t>(__builtin_shufflevector(words, words, 0, 1)));
    put_part(1, simd::as<uint8_t>(__builtin_shufflevector(words, words, 2, 3)));
  } else {
    put_part(0, v);
  }
}

// Sixteen rows of a macroblock: those of Y, or eight of Cb and eight of Cr.
struct Rows {
  uint8_t* first;
  uint8_t* ninth;
  ptrdiff_t stride;
  ptrdiff_t to_partner;  // The second macroblock of a pair.

  ptrdiff_t offset(int part, int x, int y) const { return part * to_partner + y * stride + x; }
};

// An address worked out where it is used. Left to itself, the compiler works out every address of a macroblock at the
// start, and on ARM, with few registers, it then keeps most of them on the stack.
template <class T>
T* pinned_address(T* p) {
  if constexpr (simd::kFewerScalarInstructions) compute_here(p);
  return p;
}

// A walk down the rows of one half of Rows, from column x on, in both macroblocks of a pair. ARM works each address out
// where it is used; x86-64 moves one pointer down as it goes, since the compiler otherwise keeps multiples of the
// stride for the whole macroblock on the stack. The loads walk; the stores took more instructions on x86-64 when they
// did.
template <class T>
class RowWalk {
 public:
  RowWalk(T* rows, const Rows& layout, int x) : at_(kPinned ? rows : rows + x), layout_(layout), x_(kPinned ? x : 0) {}

  // Row y of a part; on x86-64, the nearer y is to the row last moved to, the less it takes.
  T* row(int part, int y) const {
    if constexpr (kPinned) return pinned_address(at_ + layout_.offset(part, x_, y));
    return at_ + layout_.offset(part, 0, y - y_);
  }

  void move_to(int y) {
    if constexpr (!kPinned) {
      at_ += (y - y_) * layout_.stride;
      y_ = y;
      compute_here(at_);
    }
  }

 private:
  static constexpr bool kPinned = simd::kFewerScalarInstructions;

  T* at_;
  int y_ = 0;
  const Rows& layout_;
  int x_;
};

// Eight columns, from x on.
template <class V>
void load_columns(const Rows& rows, int x, V* columns) {
  V v[8];
  RowWalk<const uint8_t> first(rows.first, rows, x);
  RowWalk<const uint8_t> ninth(rows.ninth, rows, x);
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) {
    first.move_to(y);
    ninth.move_to(y);
    // The first round of the transposition comes with the loads: where the processor zips by itself, the two halves
    // of one vector, and elsewhere two loads.
    v[y] = gather<V>([&](int part) {
      if constexpr (simd::kNativeTransposes) {
        return simd::zip_halves(simd::load_halves(first.row(part, y), ninth.row(part, y)));
      }
      return simd::zip_low(simd::load_half(first.row(part, y)), simd::load_half(ninth.row(part, y)));
    });
  }
  simd::transpose(v);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) columns[i] = v[i];
}

template <class V>
void store_columns(const Rows& rows, int x, const V* columns) {
  V v[8] = {columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], columns[6], columns[7]};
  simd::transpose(v);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    scatter(v[i], [&](int part, u8x16 two_rows) {
      uint8_t* to = pinned_address((i < 4 ? rows.first : rows.ninth) + rows.offset(part, x, 2 * (i % 4)));
      simd::store_halves(to, to + rows.stride, two_rows);
    });
  }
}

// kCount vectors from x on, each of 16 / kCount rows of a half of Rows, which `load(from, stride)` gives from the first
// of them; turned into kCount columns.
template <int kCount, class V>
void load_turned(const Rows& rows, int x, V* columns, auto load) {
  constexpr int kRowsEach = 16 / kCount;
  V v[kCount];
  RowWalk<const uint8_t> first(rows.first, rows, x);
  RowWalk<const uint8_t> ninth(rows.ninth, rows, x);
#pragma GCC unroll 16
  for (int i = 0; i < kCount; ++i) {
    RowWalk<const uint8_t>& half = i < kCount / 2 ? first : ninth;
    const int y = kRowsEach * (i % (kCount / 2));
    half.move_to(y);
    v[i] = gather<V>([&](int part) { return load(half.row(part, y), rows.stride); });
  }
  simd::transpose<16>(v);
#pragma GCC unroll 16
  for (int i = 0; i < kCount; ++i) columns[i] = v[i];
}

// The reverse, where `store(to, stride, rows)` puts the rows of a 128-bit vector from the first of them on.
template <int kCount, class V>
void store_turned(const Rows& rows, int x, const V* columns, auto store) {
  constexpr int kRowsEach = 16 / kCount;
  V v[kCount];
#pragma GCC unroll 16
  for (int i = 0; i < kCount; ++i) v[i] = columns[i];
  simd::transpose<kCount>(v);
#pragma GCC unroll 16
  for (int i = 0; i < kCount; ++i) {
    scatter(v[i], [&](int part, u8x16 these_rows) {
      const int y = kRowsEach * (i % (kCount / 2));
      store(pinned_address((i < kCount / 2 ? rows.first : rows.ninth) + rows.offset(part, x, y)), rows.stride,
            these_rows);
    });
  }
}

// Sixteen columns, from x on: sixteen whole rows, turned.
template <class V>
void load_sixteen_columns(const Rows& rows, int x, V* columns) {
  load_turned<16>(rows, x, columns, [](const uint8_t* from, ptrdiff_t) { return simd::load<u8x16>(from); });
}

template <class V>
void store_sixteen_columns(const Rows& rows, int x, const V* columns) {
  store_turned<16>(rows, x, columns, [](uint8_t* to, ptrdiff_t, u8x16 row) { simd::store(to, row); });
}

// Four columns, from x on: sixteen rows of four samples, turned.
template <class V>
void load_four_columns(const Rows& rows, int x, V* columns) {
  load_turned<4>(rows, x, columns, [](const uint8_t* from, ptrdiff_t stride) {
    return simd::load_quarters(from, from + stride, from + 2 * stride, from + 3 * stride);
  });
}

template <class V>
void store_four_columns(const Rows& rows, int x, const V* columns) {
  store_turned<4>(rows, x, columns, [](uint8_t* to, ptrdiff_t stride, u8x16 four_rows) {
    simd::store_quarter<0>(to, four_rows);
    simd::store_quarter<1>(to + stride, four_rows);
    simd::store_quarter<2>(to + 2 * stride, four_rows);
    simd::store_quarter<3>(to + 3 * stride, four_rows);
  });
}

// Whether the sixteen columns from the left edge on are turned at once, from whole rows. Where the processor has no
// zips that transpose (x86-64), that takes fewer loads, stores and shuffles than turns of eight and four columns; on
// ARM those take fewer instructions.
constexpr bool kTurnsWholeRows = !simd::kNativeTransposes;

template <bool kHas4x4Blocks, class V>
void filter_luma_columns(const Rows& rows, bool has_left, const Thresholds<V>& outer, const Thresholds<V>& inner,
                         const Thresholds<V>& inner_4x4) {
  V columns[20];
  V* line = columns + 4;
  const auto filter_inner_edges = [&] {
    if (kHas4x4Blocks) filter_luma(line + 4, inner_4x4);
    filter_luma(line + 8, inner);
    if (kHas4x4Blocks) filter_luma(line + 12, inner_4x4);
  };
  if (!has_left) [[unlikely]] {
    load_columns(rows, 0, line);
    load_columns(rows, 8, line + 8);
    filter_inner_edges();
    store_columns(rows, 0, line);
    store_columns(rows, 8, line + 8);
    return;
  }
  if constexpr (kTurnsWholeRows) {
    load_sixteen_columns(rows, -4, line - 4);
    if constexpr (kHas4x4Blocks) load_four_columns(rows, 12, line + 12);
    filter_luma_strongly(line, outer);
    if constexpr (kHas4x4Blocks) filter_luma(line + 4, inner_4x4);
    filter_luma(line + 8, inner);
    if constexpr (kHas4x4Blocks) {
      filter_luma(line + 12, inner_4x4);
      store_four_columns(rows, 12, line + 12);
    }
    store_sixteen_columns(rows, -4, line - 4);
    return;
  }
  // Each group of four columns is stored as soon as no edge is left to change it, so that fewer are held at a time.
  load_columns(rows, -4, line - 4);
  filter_luma_strongly(line, outer);
  if constexpr (kHas4x4Blocks) {
    store_four_columns(rows, -4, line - 4);
    load_four_columns(rows, 4, line + 4);
    filter_luma(line + 4, inner_4x4);
    store_four_columns(rows, 0, line);
    load_four_columns(rows, 8, line + 8);
    filter_luma(line + 8, inner);
    store_four_columns(rows, 4, line + 4);
    load_four_columns(rows, 12, line + 12);
    filter_luma(line + 12, inner_4x4);
    store_columns(rows, 8, line + 8);
  } else {
    store_columns(rows, -4, line - 4);
    load_columns(rows, 4, line + 4);
    filter_luma(line + 8, inner);
    store_columns(rows, 4, line + 4);
  }
}

template <class V>
void filter_chroma_columns(const Rows& rows, bool has_left, const Thresholds<V>& outer, const Thresholds<V>& inner) {
  V columns[8];
  if (!has_left) [[unlikely]] {
    load_columns(rows, 0, columns);
    filter_chroma(columns + 4, inner);
    store_columns(rows, 0, columns);
    return;
  }
  load_columns(rows, -2, columns);
  filter_chroma_strongly(columns + 2, outer);
  filter_chroma(columns + 6, inner);
  store_columns(rows, -2, columns);
}

// The edge above row y, for a filter that reads kReach rows on each side and changes all but the last.
template <bool kIsChroma, int kReach, auto kFilter, class V>
void filter_rows(const Rows& rows, int y, const Thresholds<V>& limits) {
  V lines[2 * kReach];
#pragma GCC unroll 8
  for (int i = -kReach; i < kReach; ++i) {
    lines[kReach + i] = gather<V>([&](int part) {
      const ptrdiff_t at = rows.offset(part, 0, y + i);
      return kIsChroma ? simd::load_halves(rows.first + at, rows.ninth + at) : simd::load<u8x16>(rows.first + at);
    });
  }
  kFilter(lines + kReach, limits);
#pragma GCC unroll 8
  for (int i = 1 - kReach; i < kReach - 1; ++i) {
    scatter(lines[kReach + i], [&](int part, u8x16 row) {
      const ptrdiff_t at = rows.offset(part, 0, y + i);
      kIsChroma ? simd::store_halves(rows.first + at, rows.ninth + at, row) : simd::store(rows.first + at, row);
    });
  }
}

// The bytes alpha, beta and tc0; zero for an edge that is left alone.
using PackedThresholds = uint32_t;

// The qps of Y, Cb and Cr, one byte each.
using QpBytes = uint32_t;

enum EdgeClass : int { kInnerEdges, kLeftEdge, kTopEdge, kEdgeClasses };

// How to filter one macroblock.
struct Plan {
  // Y, Cb, Cr, and Y again on the edges between 4x4 blocks.
  simd::u32x4 thresholds[kEdgeClasses];
};

// The lanes of a plan.
constexpr int kY = 0, kCb = 1, kCr = 2, kYOf4x4Blocks = 3;

// The thresholds of lane kLow for the first eight lines, and of lane kHigh for the others.
template <class V, int kLow, int kHigh = kLow>
Thresholds<V> unpack(const Plan* plans, EdgeClass edge) {
  const V packed = gather<V>([&](int part) { return simd::as<uint8_t>(plans[part].thresholds[edge]); });
  constexpr uint64_t kEachByte = 0x0101010101010101;
  const V first = gather<V>([](int) {
    return simd::as<uint8_t>(simd::u64x2{4 * kLow * kEachByte, 4 * kHigh * kEachByte});
  });
  return {simd::lookup(packed, first), simd::lookup(packed, first + 1), simd::lookup(packed, first + 2)};
}

class LoopFilter {
 public:
  LoopFilter(const Picture& picture, const FilterSettings& settings)
      : frame_(picture.frame()),
        info_(picture.info()),
        width_(picture.size().width),
        within_slices_(settings.deblocking.mode == kDeblockWithinSlices) {
    for (int qp = 0; qp < kQpCount; ++qp) {
      const int index_a = threshold_index(qp, settings.deblocking.alpha_offset);
      const int beta = q264t_tbl_df_beta_w_clip51[threshold_index(qp, settings.deblocking.beta_offset)];
      const int alpha = q264t_tbl_df_alpha_w_clip51[index_a];
      const int tc0 = q264t_tbl_df_tc0_w_clip51[index_a][2];
      thresholds_[qp] = alpha != 0 && beta != 0 ? alpha | beta << 8 | tc0 << 16 : 0;
      qps_[qp] = qp;
      for (int i = 0; i < 2; ++i) qps_[qp] |= chroma_qp(qp, settings.chroma_qp_offset[i]) << (8 + 8 * i);
    }
    for (int qp = 0; qp < kQpCount; ++qp) {
      within_[qp] = thresholds_of(qps_[qp]);
      within_[qp][kYOf4x4Blocks] = thresholds_[qp];
    }
  }

  // One macroblock, or a pair that touches neither the left side of the picture nor its top.
  template <class V>
  [[gnu::flatten, gnu::noinline]] void filter(int x, int y) const {
    const bool has_left = kIsPair<V> || x > 0;
    const bool has_top = kIsPair<V> || y > 0;
    const Plan plans[2] = {plan(x, y, has_left, has_top), kIsPair<V> ? plan(x - 1, y + 1, true, true) : Plan{}};
    simd::u32x4 used = {};
    for (int edge = 0; edge < kEdgeClasses; ++edge) used |= plans[0].thresholds[edge] | plans[1].thresholds[edge];
    if (!simd::any(used)) return;

    const Plane y_plane = frame_.macroblock(0, x, y);
    const Plane cb = frame_.macroblock(1, x, y);
    const Rows luma = {y_plane.data, y_plane.row(8), y_plane.stride, 16 * (y_plane.stride - 1)};
    const Rows chroma = {cb.data, frame_.macroblock(2, x, y).data, cb.stride, 8 * (cb.stride - 1)};
    if (used[kYOf4x4Blocks] != 0) {
      filter_edges<V, true>(luma, chroma, plans, has_left, has_top);
    } else {
      filter_edges<V, false>(luma, chroma, plans, has_left, has_top);
    }
  }

 private:
  // Luma and chroma take turns, which gives the stores of each time to land before they are loaded again.
  template <class V, bool kHas4x4Blocks>
  static void filter_edges(const Rows& luma, const Rows& chroma, const Plan* plans, bool has_left, bool has_top) {
    const auto inner = unpack<V, kY>(plans, kInnerEdges);
    const auto inner_4x4 = unpack<V, kYOf4x4Blocks>(plans, kInnerEdges);
    const auto inner_chroma = unpack<V, kCb, kCr>(plans, kInnerEdges);
    filter_luma_columns<kHas4x4Blocks>(luma, has_left, unpack<V, kY>(plans, kLeftEdge), inner, inner_4x4);
    filter_chroma_columns(chroma, has_left, unpack<V, kCb, kCr>(plans, kLeftEdge), inner_chroma);

    if (has_top) filter_rows<false, 4, filter_luma_strongly<V>>(luma, 0, unpack<V, kY>(plans, kTopEdge));
    if (kHas4x4Blocks) filter_rows<false, 3, filter_luma<V>>(luma, 4, inner_4x4);
    filter_rows<false, 3, filter_luma<V>>(luma, 8, inner);
    if (kHas4x4Blocks) filter_rows<false, 3, filter_luma<V>>(luma, 12, inner_4x4);
    if (has_top) filter_rows<true, 2, filter_chroma_strongly<V>>(chroma, 0, unpack<V, kCb, kCr>(plans, kTopEdge));
    filter_rows<true, 2, filter_chroma<V>>(chroma, 4, inner_chroma);
  }

  // The thresholds of Y, Cb and Cr at the qps of QpBytes.
  simd::u32x4 thresholds_of(QpBytes qps) const {
    return simd::u32x4{thresholds_[qps & 0xff], thresholds_[qps >> 8 & 0xff], thresholds_[qps >> 16], 0};
  }

  // mean_qp() of each byte at once: no sum reaches the byte above, and the halving takes the low bit of the byte
  // above into the top bit, which is cleared.
  simd::u32x4 thresholds_between(int qp, int other) const {
    constexpr QpBytes kEachByte = 0x010101;
    return thresholds_of((qps_[qp] + qps_[other] + kEachByte) >> 1 & 0x7f * kEachByte);
  }

  Plan plan(int x, int y, bool has_left, bool has_top) const {
    const q264td_mb_info* info = info_ + y * width_ + x;
    if (info->type == kMissing) return {};
    const int qp = info->qp;
    const auto outer = [&](bool is_there, Neighbour side, int distance) {
      const bool is_filtered =
          within_slices_ ? (info->neighbours & side) != 0 : is_there && info[-distance].type != kMissing;
      return is_filtered ? thresholds_between(qp, info[-distance].qp) : simd::u32x4{};
    };
    // By whether the macroblock has 4x4 blocks: a mask, since a branch on the type is mispredicted often.
    alignas(16) static constexpr uint32_t kLanesOfInnerEdges[2][4] = {{~0u, ~0u, ~0u, 0}, {~0u, ~0u, ~0u, ~0u}};
    const auto lanes = simd::load<simd::u32x4>(kLanesOfInnerEdges[info->type != kIntra8x8]);
    return {within_[qp] & lanes, outer(has_left, kLeft, 1), outer(has_top, kAbove, width_)};
  }

  const Frame& frame_;
  const q264td_mb_info* info_;
  int width_;
  bool within_slices_;
  PackedThresholds thresholds_[kQpCount];
  QpBytes qps_[kQpCount];
  simd::u32x4 within_[kQpCount];  // Between two macroblocks of one qp, and Y of 4x4 blocks in the last lane.
};

void filter_picture(const Picture& picture, const FilterSettings& settings) {
  using Widest = simd::Native<uint8_t>;
  const LoopFilter loop_filter(picture, settings);
  const auto [width, height] = picture.size();
  for (int y = 0; y < height; ++y) {
    if (!kIsPair<Widest> || y == 0 || y + 1 == height || width == 1) {
      for (int x = 0; x < width; ++x) {
        prefetch_ahead(picture.frame(), x, y);
        loop_filter.filter<u8x16>(x, y);
      }
      continue;
    }
    loop_filter.filter<u8x16>(0, y);
    loop_filter.filter<u8x16>(1, y);
    loop_filter.filter<u8x16>(0, y + 1);
    for (int x = 2; x < width; ++x) {
      prefetch_ahead(picture.frame(), x, y);
      prefetch_ahead(picture.frame(), x, y + 1);
      loop_filter.filter<Widest>(x, y);
    }
    loop_filter.filter<u8x16>(width - 1, ++y);
  }
}

}  // namespace

VORLEX_ANY_WIDTH(q264td_deblock, (const Picture& picture, const FilterSettings& settings), (picture, settings),
                 filter_picture)

}  // namespace vorlex::h264
