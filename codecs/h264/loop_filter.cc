// Every macroblock is intra, so its outer edges have boundary strength 4 and its inner ones 3.
#include "codecs/h264/loop_filter.h"

#include "codecs/h264/edge_filters.h"

namespace vorlex::h264 {
namespace {

using simd::u8x16;
using Limits = Thresholds<u8x16>;

// Sixteen lines: those of a luma macroblock, or eight of Cb and eight of Cr.
struct Halves {
  uint8_t* first;
  uint8_t* second;
  ptrdiff_t stride;
};

// Eight columns, from x on, of the sixteen rows.
void load_columns(Halves rows, int x, u8x16* columns) {
  u8x16 v[8];
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) {
    // The first round of the transposition comes with the loads.
    const ptrdiff_t at = y * rows.stride + x;
    v[y] = simd::zip_low(simd::load_half(rows.first + at), simd::load_half(rows.second + at));
  }
  simd::transpose(v);
  std::copy_n(v, 8, columns);
}

void store_columns(Halves rows, int x, const u8x16* columns) {
  u8x16 v[8];
  std::copy_n(columns, 8, v);
  simd::transpose(v);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    uint8_t* to = (i < 4 ? rows.first : rows.second) + 2 * (i % 4) * rows.stride + x;
    simd::store_halves(to, to + rows.stride, v[i]);
  }
}

// `line` runs across a macroblock.
void filter_inner_luma(u8x16* line, const Limits& limits, bool has_4x4_blocks) {
  if (has_4x4_blocks) filter_luma(line + 4, limits);
  filter_luma(line + 8, limits);
  if (has_4x4_blocks) filter_luma(line + 12, limits);
}

// `outer` is null where the macroblock's own edge is not filtered.
template <bool kHas4x4Blocks>
void filter_luma_columns(Plane luma, const Limits* outer, const Limits& inner) {
  const Halves rows = {luma.data, luma.row(8), luma.stride};
  u8x16 columns[20];
  u8x16* line = columns + 4;
  if (outer == nullptr) [[unlikely]] {
    load_columns(rows, 0, line);
    load_columns(rows, 8, line + 8);
    filter_inner_luma(line, inner, kHas4x4Blocks);
    store_columns(rows, 0, line);
    store_columns(rows, 8, line + 8);
    return;
  }
  load_columns(rows, -4, line - 4);
  filter_luma_strongly(line, *outer);
  if (kHas4x4Blocks) load_columns(rows, 8, line + 8);
  load_columns(rows, 4, line + 4);
  filter_inner_luma(line, inner, kHas4x4Blocks);
  store_columns(rows, -4, line - 4);
  store_columns(rows, 4, line + 4);
  if (kHas4x4Blocks) store_columns(rows, 8, line + 8);
}

// Loads the kReach rows on each side of an edge, filters them, and stores the kChanged nearest ones.
template <int kReach, int kChanged>
void filter_rows(auto load_row, auto store_row, int y, auto filter) {
  u8x16 rows[2 * kReach];
#pragma GCC unroll 8
  for (int i = -kReach; i < kReach; ++i) rows[kReach + i] = load_row(y + i);
  filter(rows + kReach);
#pragma GCC unroll 8
  for (int i = -kChanged; i < kChanged; ++i) store_row(y + i, rows[kReach + i]);
}

void filter_luma_rows(Plane luma, const Limits* outer, const Limits& inner, bool has_4x4_blocks) {
  const auto load = [luma](int y) { return simd::load<u8x16>(luma.row(y)); };
  const auto store = [luma](int y, u8x16 row) { simd::store(luma.row(y), row); };
  const auto filter_inner = [&inner](u8x16* line) { filter_luma(line, inner); };
  if (outer != nullptr) filter_rows<4, 3>(load, store, 0, [outer](u8x16* line) { filter_luma_strongly(line, *outer); });
  if (has_4x4_blocks) filter_rows<3, 2>(load, store, 4, filter_inner);
  filter_rows<3, 2>(load, store, 8, filter_inner);
  if (has_4x4_blocks) filter_rows<3, 2>(load, store, 12, filter_inner);
}

void filter_chroma_columns(Halves chroma, const Limits* outer, const Limits& inner) {
  u8x16 columns[8];
  if (outer == nullptr) [[unlikely]] {
    load_columns(chroma, 0, columns);
    filter_chroma(columns + 4, inner);
    store_columns(chroma, 0, columns);
    return;
  }
  load_columns(chroma, -2, columns);
  filter_chroma_strongly(columns + 2, *outer);
  filter_chroma(columns + 6, inner);
  store_columns(chroma, -2, columns);
}

void filter_chroma_rows(Halves chroma, const Limits* outer, const Limits& inner) {
  const auto load = [chroma](int y) {
    return simd::load_halves(chroma.first + y * chroma.stride, chroma.second + y * chroma.stride);
  };
  const auto store = [chroma](int y, u8x16 row) {
    simd::store_halves(chroma.first + y * chroma.stride, chroma.second + y * chroma.stride, row);
  };
  if (outer != nullptr)
    filter_rows<2, 1>(load, store, 0, [outer](u8x16* line) { filter_chroma_strongly(line, *outer); });
  filter_rows<2, 1>(load, store, 4, [&inner](u8x16* line) { filter_chroma(line, inner); });
}

class LoopFilter {
 public:
  LoopFilter(const Picture& picture, const FilterSettings& settings)
      : frame_(picture.frame()),
        width_(picture.size().width),
        within_slices_(settings.deblocking.mode == kDeblockWithinSlices) {
    for (int qp = 0; qp < kQpCount; ++qp) {
      const int index_a = threshold_index(qp, settings.deblocking.alpha_offset);
      const int index_b = threshold_index(qp, settings.deblocking.beta_offset);
      limits_[qp] = {simd::splat<u8x16>(kAlpha[index_a]), simd::splat<u8x16>(kBeta[index_b]),
                     simd::splat<u8x16>(kTc0[index_a][2])};
      for (int i = 0; i < 2; ++i) chroma_qps_[qp][i] = chroma_qp(qp, settings.chroma_qp_offset[i]);
    }
  }

  void filter_macroblock(const q264td_mb_info* info, int x, int y) const {
    if (info->type == kMissing) return;
    const int edges = within_slices_ ? info->neighbours : (x > 0 ? kLeft : 0) | (y > 0 ? kAbove : 0);
    const bool left = (edges & kLeft) != 0 && info[-1].type != kMissing;
    const bool above = (edges & kAbove) != 0 && info[-width_].type != kMissing;
    const int qp = info->qp;
    const int left_qp = left ? info[-1].qp : qp;
    const int above_qp = above ? info[-width_].qp : qp;
    const bool has_4x4_blocks = info->type != kIntra8x8;
    const Plane luma = frame_.macroblock(0, x, y);
    const Halves chroma = {frame_.macroblock(1, x, y).data, frame_.macroblock(2, x, y).data, frame_.plane(1).stride};

    const Limits* luma_left = left ? &limits_[mean_qp(qp, left_qp)] : nullptr;
    has_4x4_blocks ? filter_luma_columns<true>(luma, luma_left, limits_[qp])
                   : filter_luma_columns<false>(luma, luma_left, limits_[qp]);
    const Limits inner = chroma_limits(qp, qp);
    const Limits chroma_left = chroma_limits(qp, left_qp);
    filter_chroma_columns(chroma, left ? &chroma_left : nullptr, inner);
    filter_luma_rows(luma, above ? &limits_[mean_qp(qp, above_qp)] : nullptr, limits_[qp], has_4x4_blocks);
    const Limits chroma_above = chroma_limits(qp, above_qp);
    filter_chroma_rows(chroma, above ? &chroma_above : nullptr, inner);
  }

 private:
  Limits chroma_limits(int qp, int other) const {
    const Limits& cb = limits_[mean_qp(chroma_qps_[qp][0], chroma_qps_[other][0])];
    const Limits& cr = limits_[mean_qp(chroma_qps_[qp][1], chroma_qps_[other][1])];
    return {simd::load_halves(&cb.alpha, &cr.alpha), simd::load_halves(&cb.beta, &cr.beta),
            simd::load_halves(&cb.tc0, &cr.tc0)};
  }

  const Frame& frame_;
  int width_;
  bool within_slices_;
  Limits limits_[kQpCount];
  uint8_t chroma_qps_[kQpCount][2];
};

[[gnu::flatten]] void filter_picture(const Picture& picture, const FilterSettings& settings) {
  const LoopFilter filter(picture, settings);
  const Size size = picture.size();
  const q264td_mb_info* info = picture.info();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) filter.filter_macroblock(info++, x, y);
  }
}

}  // namespace

VORLEX_ANY_WIDTH(q264td_deblock, (const Picture& picture, const FilterSettings& settings), (picture, settings),
                 filter_picture)

}  // namespace vorlex::h264
