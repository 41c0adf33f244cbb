// The order of the filter of version 4.
//
// The format takes the blocks of a macroblock in raster order, and of each the lower edge, the left edge if it is an
// inner one, and then the upper and left edges of the macroblock. Where segments share no sample their order is free,
// which leaves three steps for a row of macroblocks:
//
//   1. the inner horizontal edges;
//   2. in each row of blocks but the first, the vertical edges from left to right;
//   3. in the first row of blocks, the vertical edges and the upper edge in turn, from left to right.
//
// The last two are chains as long as the row. But only step 3 reaches into the row above, and only into what step 2 has
// finished there. So four rows of macroblocks go through the steps together, interleaved sample by sample; with 256-bit
// vectors, eight rows, the lower four in each vector's first half.
#include "codecs/realvideo/rv34/edge_filter_rv40.h"

namespace vorlex::realvideo::rv34 {
namespace {

using namespace rv40;

using V = Native<uint8_t>;
using Block = rv40::Block<V>;
using Thresholds = rv40::Thresholds<V>;

constexpr int kHalves = VORLEX_SIMD_BYTES / 16;
constexpr int kRowsInHalf = 4;
constexpr int kRowsAtOnce = kHalves * kRowsInHalf;
constexpr int kSmallPictureSamples = 176 * 144;

// Where the same thing lies in each of the rows.
template <class T>
using InEachRow = std::array<T*, kRowsAtOnce>;

// What `load` gives for row i of the first four, and in a wide vector's upper half for row i of the next four.
template <class Load>
VORLEX_INLINE V in_halves(Load load, int i) {
  if constexpr (kHalves == 1) {
    return load(i);
  } else {
    return join(load(i), load(i + kRowsInHalf));
  }
}

// Stores each 128-bit half of `row` at row i of its four: whole, or its first eight bytes there and the rest at row
// i + 1.
template <bool kWhole, class Words>
VORLEX_INLINE void store_in_halves(const InEachRow<uint8_t>& to, int i, ptrdiff_t offset, Words row) {
#pragma GCC unroll 2
  for (int h = 0; h < kHalves; ++h) {
    u32x4 part;
    if constexpr (kHalves == 1) {
      part = row;
    } else {
      part = h == 0 ? half<0>(row) : half<1>(row);
    }
    uint8_t* const* rows = &to[h * kRowsInHalf + i];
    kWhole ? store(rows[0] + offset, part) : store_halves(rows[0] + offset, rows[1] + offset, part);
  }
}

// Between rows and columns: a sample of all four macroblocks of a half is one word.
VORLEX_INLINE void turn(Block& block) {
  using Words = Like<uint32_t, V>;
  Words words[4] = {as<uint32_t>(block[0]), as<uint32_t>(block[1]), as<uint32_t>(block[2]), as<uint32_t>(block[3])};
  transpose(words);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) block[i] = as<uint8_t>(words[i]);
}

VORLEX_INLINE Thresholds thresholds_of(const InEachRow<const uint8_t>& qps, int mb_x, int smooth_factor) {
  V words[kRowsInHalf];
#pragma GCC unroll 4
  for (int i = 0; i < kRowsInHalf; ++i) {
    words[i] = in_halves([&](int row) { return load_half(&kParameters[qps[row][mb_x]]); }, i);
  }
  transpose(words);
  const Parameters<V> parameters = {spread_word<0>(words[0]), spread_word<1>(words[0]), spread_word<2>(words[0]),
                                    spread_word<3>(words[0]), spread_word<0>(words[1]), spread_word<1>(words[1]),
                                    spread_word<2>(words[1]), spread_word<3>(words[1])};
  const Like<int16_t, V> beta = widen_low(parameters.beta);
  return {parameters, beta * 4, beta * static_cast<int16_t>(smooth_factor)};
}

// Four rows of macroblocks in one plane, whose macroblocks have kCount blocks a side.
template <int kCount>
class Strip {
 public:
  // Rows past the end of the picture repeat the last one, and so write the same samples again.
  Strip(Plane plane, Size macroblocks, const uint8_t* qps, int first_row, int smooth_factor)
      : stride_(plane.stride), columns_(macroblocks.width), smooth_factor_(smooth_factor) {
    Like<uint32_t, V> has_above = {};
    for (int i = 0; i < kRowsAtOnce; ++i) {
      const int mb_y = std::min(first_row + i, macroblocks.height - 1);
      qps_[i] = qps + mb_y * columns_;
      rows_[i] = plane.row(mb_y * kSide);
      // The top row stands in for the one above it, which is written back unchanged and before its own.
      above_[i] = mb_y > 0 ? rows_[i] - 4 * stride_ : rows_[i];
      if (mb_y > 0) {
#pragma GCC unroll 4
        for (int word = 0; word < 4; ++word) has_above[i / kRowsInHalf * 4 + word] |= 0xFFU << 8 * (i % kRowsInHalf);
      }
    }
    has_above_ = as<uint8_t>(has_above);
  }

  // A macroblock's left edge changes its neighbour, so each step runs one macroblock behind the one before it.
  void filter() {
    for (int x = 0; x < columns_ + 2; ++x) {
      if (x < columns_) filter_lower_bands(x);
      if (x >= 1 && x <= columns_) {
        for (int band = 1; band < kCount; ++band) store_turned(x - 1, band);
        filter_first_band(x - 1);
      }
      if (x >= 2) store_turned(x - 2, 0);
    }
  }

 private:
  static constexpr int kSide = 4 * kCount;
  static constexpr bool kLuma = kSide == kMacroblockSide;

  using Band = Block[kCount];  // A row of blocks.

  struct Tile {
    Band bands[kCount];
    Thresholds thresholds;
  };

  Tile& tile(int x) { return tiles_[static_cast<unsigned>(x) % std::size(tiles_)]; }
  static constexpr int place_of(int block) { return block * 4 / kCount; }

  VORLEX_INLINE void load_band(const InEachRow<uint8_t> from, ptrdiff_t offset, Band& band) const {
    const ptrdiff_t stride = stride_;
#pragma GCC unroll 4
    for (int y = 0; y < 4; ++y, offset += stride) {
      V row[kRowsInHalf];
#pragma GCC unroll 4
      for (int i = 0; i < kRowsInHalf; ++i) {
        row[i] =
            in_halves([&](int at) { return kLuma ? load<u8x16>(from[at] + offset) : load_half(from[at] + offset); }, i);
      }
      transpose(row);
#pragma GCC unroll 4
      for (int x = 0; x < kCount; ++x) band[x][y] = row[x];
    }
  }

  VORLEX_INLINE void store_band(const InEachRow<uint8_t> to, ptrdiff_t offset, const Band& band) const {
    V by_macroblock;
#pragma GCC unroll 32
    for (int i = 0; i < kLanes<V>; ++i) by_macroblock[i] = static_cast<uint8_t>(i % 4 * 4 + i % 16 / 4);
    const ptrdiff_t stride = stride_;
#pragma GCC unroll 4
    for (int y = 0; y < 4; ++y, offset += stride) {
      Like<uint32_t, V> row[kCount];
#pragma GCC unroll 4
      for (int x = 0; x < kCount; ++x) row[x] = as<uint32_t>(lookup(band[x][y], by_macroblock));
      transpose(row);
#pragma GCC unroll 4
      for (int i = 0; i < kCount; ++i) store_in_halves<kLuma>(to, kLuma ? i : 2 * i, offset, row[i]);
    }
  }

  void store_turned(int x, int band) {
    Band& blocks = tile(x).bands[band];
#pragma GCC unroll 4
    for (Block& block : blocks) turn(block);
    store_band(rows_, 4 * band * stride_ + x * kSide, blocks);
  }

  // Steps 1 and 2. The lower bands are left as columns.
  void filter_lower_bands(int x) {
    auto& [bands, thresholds] = tile(x);
    thresholds = thresholds_of(qps_, x, smooth_factor_);
    for (int band = 0; band < kCount; ++band) load_band(rows_, 4 * band * stride_ + x * kSide, bands[band]);
    for (int band = 1; band < kCount; ++band) {
      for (int i = 0; i < kCount; ++i) filter_inner_edge(bands[band - 1][i], bands[band][i], thresholds);
    }
    for (int band = 1; band < kCount; ++band) {
#pragma GCC unroll 4
      for (Block& block : bands[band]) turn(block);
      if (x > 0) filter_left_edge(x, band);
    }
    for (int i = 1; i < kCount; ++i) {
      for (int band = 1; band < kCount; ++band) filter_inner_edge(bands[band][i - 1], bands[band][i], thresholds);
    }
  }

  void filter_left_edge(int x, int band) {
    filter_outer_edge<kLuma>(tile(x - 1).bands[band][kCount - 1], tile(x).bands[band][0], place_of(band),
                             splat<V>(0xFF), tile(x).thresholds);
  }

  // Step 3, which leaves the first band as columns too.
  void filter_first_band(int x) {
    Band& band = tile(x).bands[0];
    const Thresholds& thresholds = tile(x).thresholds;
    Band above;
    load_band(above_, x * kSide, above);
    for (int i = 0; i < kCount; ++i) {
      if (i > 0) {
        turn(band[i]);
        filter_inner_edge(band[i - 1], band[i], thresholds);
        turn(band[i]);
      }
      filter_outer_edge<kLuma>(above[i], band[i], place_of(i), has_above_, thresholds);
      turn(band[i]);
      if (i == 0 && x > 0) filter_left_edge(x, 0);
    }
    store_band(above_, x * kSide, above);
  }

  Tile tiles_[4];
  V has_above_;
  InEachRow<uint8_t> rows_;
  InEachRow<uint8_t> above_;
  InEachRow<const uint8_t> qps_;
  ptrdiff_t stride_;
  int columns_;
  int smooth_factor_;
};

VORLEX_INLINE void deblock(const Frame& frame, const uint8_t* qps, Size visible) {
  const Size macroblocks = frame.macroblocks();
  const int luma_factor = visible.width * visible.height <= kSmallPictureSamples ? 4 : 3;
  for (int mb_y = 0; mb_y < macroblocks.height; mb_y += kRowsAtOnce) {
    Strip<4>(frame.plane(0), macroblocks, qps, mb_y, luma_factor).filter();
    for (int plane = 1; plane < 3; ++plane) Strip<2>(frame.plane(plane), macroblocks, qps, mb_y, 3).filter();
  }
}

}  // namespace

VORLEX_ANY_WIDTH(qrvxxtd_deblock_rv9, (const Frame& frame, const uint8_t* qps, Size visible), (frame, qps, visible),
                 deblock)

}  // namespace vorlex::realvideo::rv34
