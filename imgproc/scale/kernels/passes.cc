#include "imgproc/scale/kernels/passes.h"

#include <cstring>
#include <utility>

#include "imgproc/scale/kernels/columns.h"
#include "imgproc/scale/kernels/mix.h"

namespace vorlex::scaling {
namespace {

using namespace simd;

// The two source rows of each output row of a reduction. They are the same row where it takes only one.
class RowPairs {
 public:
  RowPairs(ConstPlane src, RowSteps rows, int height) : src_(src), rows_(rows), walk_({height, 0, rows.rest}) {}

  std::pair<const uint8_t*, const uint8_t*> next() {
    const bool wraps = walk_.step();
    const uint8_t* upper = src_.data + offset_;
    offset_ += rows_.step + (wraps ? src_.stride : 0);
    return {upper, wraps || rows_.always_pairs ? upper + src_.stride : upper};
  }

 private:
  ConstPlane src_;
  RowSteps rows_;
  Walk walk_;
  ptrdiff_t offset_ = 0;
};

// out = formula(a, b), a vector at a time. The last vector overlaps the one before it.
template <class Formula>
VORLEX_INLINE void combine_rows(const uint8_t* a, const uint8_t* b, uint8_t* out, int bytes, Formula formula) {
  if (bytes < kVectorBytes) [[unlikely]] {
    uint8_t spare[2][kVectorBytes] = {};
    std::memcpy(spare[0], a, bytes);
    std::memcpy(spare[1], b, bytes);
    store(spare[0], formula(load<u8x16>(spare[0]), load<u8x16>(spare[1])));
    std::memcpy(out, spare[0], bytes);
    return;
  }
  const int last = bytes - kVectorBytes;
  for (int x = 0; x < last; x += kVectorBytes) store(out + x, formula(load<u8x16>(a + x), load<u8x16>(b + x)));
  store(out + last, formula(load<u8x16>(a + last), load<u8x16>(b + last)));
}

// Stores vector_at(x) for x = 0, 16, ... of an output row; the last vector overlaps the one before it. `width` is at
// least a vector.
template <class VectorAt>
VORLEX_INLINE void fill_overlapping(uint8_t* out, int width, VectorAt vector_at) {
  const int last = width - kVectorBytes;
  for (ptrdiff_t x = 0; x < last; x += kVectorBytes) store(out + x, vector_at(x));
  store(out + last, vector_at(last));
}

// The rows of reductions that need no lookup. Halving a row of bytes finds the pairs side by side already.
void halve_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  fill_overlapping(out, width, [&](ptrdiff_t x) {
    const auto pairs = [x](const uint8_t* row) {
      return SamplePairs{load<u8x16>(row + 2 * x), load<u8x16>(row + 2 * x + kVectorBytes)};
    };
    return ByteMixer::mean(pairs(upper), pairs(lower));
  });
}

// Reducing by four takes the first pair of each four bytes: the even words.
void quarter_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  fill_overlapping(out, width, [&](ptrdiff_t x) {
    const auto pairs = [x](const uint8_t* row) {
      const auto words = [&](int n) { return as<uint16_t>(load<u8x16>(row + 4 * x + n * kVectorBytes)); };
      return SamplePairs{as<uint8_t>(unzip_even(words(0), words(1))), as<uint8_t>(unzip_even(words(2), words(3)))};
    };
    return ByteMixer::mean(pairs(upper), pairs(lower));
  });
}

// Reducing by six takes every third word. The sums of all pairs of the two rows come first, and the three vectors of
// them that eight outputs span each give their share of the words to a lookup.
void sixth_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  constexpr uint8_t kNone = 0x80;
  alignas(kVectorBytes) static constexpr uint8_t kThirdWords[3][kVectorBytes] = {
      {0, 1, 6, 7, 12, 13, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
      {kNone, kNone, kNone, kNone, kNone, kNone, 2, 3, 8, 9, 14, 15, kNone, kNone, kNone, kNone},
      {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 4, 5, 10, 11}};
  const u8x16 picks[3] = {load<u8x16>(kThirdWords[0]), load<u8x16>(kThirdWords[1]), load<u8x16>(kThirdWords[2])};
  const auto sums = [&](ptrdiff_t x) {
    u8x16 words = {};
    for (int i = 0; i < 3; ++i) {
      const ptrdiff_t at = 6 * x + i * kVectorBytes;
      words |= lookup(as<uint8_t>(add_pairs(load<u8x16>(upper + at)) + add_pairs(load<u8x16>(lower + at))), picks[i]);
    }
    return as<int16_t>(words);
  };
  fill_overlapping(out, width, [&](ptrdiff_t x) { return narrow_sat<uint8_t, 2>(sums(x), sums(x + 8)); });
}

// Every other byte of a row, or the mean of two rows where they differ.
void pick_even_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  fill_overlapping(out, width, [&](ptrdiff_t x) {
    const auto even = [x](const uint8_t* row) {
      return unzip_even(load<u8x16>(row + 2 * x), load<u8x16>(row + 2 * x + kVectorBytes));
    };
    return upper == lower ? even(upper) : avg_floor(even(upper), even(lower));
  });
}

using RowReduction = void (*)(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width);

// The row that reduces a plane of bytes by these taps without a lookup, if there is one.
RowReduction reduction_without_lookup(const Taps& columns) {
  if (columns.picks_even()) return pick_even_row;
  if (columns.pairs_every() == 2) return halve_row;
  if (columns.pairs_every() == 4) return quarter_row;
  return columns.pairs_every() == 6 ? sixth_row : nullptr;
}

// Writes the rows of the next `size.height` taps; `size.width` counts bytes.
template <class Mixer>
void mix_rows(ConstPlane src, Taps& rows, Plane dst, Size size) {
  Tap previous = {};
  for (int y = 0; y < size.height; ++y) {
    const Tap tap = rows.next();
    const uint8_t* near = src.row(tap.near);
    const uint8_t* far = src.row(tap.far);
    if (tap.near == tap.far) {
      std::memcpy(dst.row(y), near, size.width);
    } else if (tap == previous) {
      std::memcpy(dst.row(y), dst.row(y - 1), size.width);
    } else if (tap.pull == Tap::kHalfWay) {
      combine_rows(near, far, dst.row(y), size.width, [](u8x16 a, u8x16 b) { return Mixer::half_way(a, b); });
    } else {
      const Pulls pulls = {splat<i16x8>(tap.pull), splat<i16x8>(tap.pull)};
      combine_rows(near, far, dst.row(y), size.width, [=](u8x16 a, u8x16 b) { return Mixer::mix(a, b, pulls); });
    }
    previous = tap;
  }
}

}  // namespace

void reduce_both_ways(Layout layout, ConstPlane src, Taps columns, RowSteps rows, const Target& dst) {
  RowPairs remaining(src, rows, dst.size.height);
  const RowReduction row = reduction_without_lookup(columns);
  if (layout.pixel_bytes == 1 && dst.turn == QIMGP_ROT_NONE && dst.size.width >= kVectorBytes && row != nullptr) {
    for (int y = 0; y < dst.size.height; ++y) {
      const auto [upper, lower] = remaining.next();
      row(upper, lower, dst.plane.row(y), dst.size.width);
    }
    return;
  }

  Columns strip;
  turn_by_tiles(layout.pixel_bytes, dst, [&](int /*x*/, int top, Size size, Plane tile) {
    if (top == 0) {
      strip.plan(layout, columns, size.width);
      remaining = {src, rows, dst.size.height};
    }
    for (int y = 0; y < size.height; ++y) {
      const auto [upper, lower] = remaining.next();
      strip.reduce_row(upper, lower, tile.row(y));
    }
  });
}

void scale_width(Layout layout, ConstPlane src, Taps columns, const Target& dst) {
  if (!columns.enlarges()) return reduce_both_ways(layout, src, columns, {src.stride, 0, false}, dst);
  Columns strip;
  turn_by_tiles(layout.pixel_bytes, dst, [&](int /*x*/, int top, Size size, Plane tile) {
    if (top == 0) strip.plan(layout, columns, size.width);
    for (int y = 0; y < size.height; ++y) strip.enlarge_row(src.row(top + y), tile.row(y));
  });
}

void scale_height(Layout layout, ConstPlane src, Taps rows, const Target& dst) {
  if (dst.size.empty()) return;
  const auto mix = layout.samples == Samples::kBytes ? mix_rows<ByteMixer> : mix_rows<FieldMixer>;
  Taps remaining = rows;
  const auto fill = [&](int x, int top, Size size, Plane tile) {
    if (top == 0) remaining = rows;
    mix(src.at(x * layout.pixel_bytes, 0), remaining, tile, {size.width * layout.pixel_bytes, size.height});
  };
  // With no table of columns to fit, only a turn calls for strips.
  dst.turn == QIMGP_ROT_NONE ? fill(0, 0, dst.size, dst.plane) : turn_by_tiles(layout.pixel_bytes, dst, fill);
}

// Within a row of tiles a column's samples lie evenly, so each tap is looked up once for all of them.
void scale_tiled_width(TiledPlane src, int first, int spacing, Taps columns, Plane dst, Size size) {
  for (int top = 0; top < size.height; top += kTileHeight) {
    const int rows = std::min(kTileHeight, size.height - top);
    Taps remaining = columns;
    for (int x = 0; x < size.width; ++x) {
      const Tap tap = remaining.next();
      const uint8_t* near = src.at(first + tap.near * spacing, top);
      const uint8_t* far = src.at(first + tap.far * spacing, top);
      for (int y = 0; y < rows; ++y) dst.row(top + y)[x] = tap.mix(near[y * kTileWidth], far[y * kTileWidth]);
    }
  }
}

}  // namespace vorlex::scaling
