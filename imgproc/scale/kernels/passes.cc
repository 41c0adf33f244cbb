/*
 * Runs the scaling passes over whole planes: taps and row steps name the source rows and columns
 * of each output, and mixers or column strips do the arithmetic. Most of the work is handed out by
 * turn_by_tiles, whose callbacks fill one tile at a time. Row position and column plan carry over
 * from tile to tile and start afresh where `top` is 0, so the tiles of a strip must come from top
 * to bottom.
 */
#include "imgproc/scale/kernels/passes.h"

#include <cstring>
#include <optional>

#include "imgproc/scale/kernels/columns.h"
#include "imgproc/scale/kernels/mix.h"
#include "imgproc/scale/kernels/plain_rows.h"

namespace vorlex::scaling {
namespace {

using namespace simd;

// out = formula(a, b), a vector at a time. The last vector overlaps the one before it.
template <class Formula>
VORLEX_INLINE void combine_rows(const uint8_t* a, const uint8_t* b, uint8_t* out, int bytes, Formula formula) {
  // Too short for one whole load, so the row is mixed in a zero-padded buffer and only `bytes`
  // bytes are copied out.
  if (bytes < kVectorBytes) [[unlikely]] {
    uint8_t spare[2][kVectorBytes] = {};
    std::memcpy(spare[0], a, bytes);
    std::memcpy(spare[1], b, bytes);
    store(spare[0], formula(load<u8x16>(spare[0]), load<u8x16>(spare[1])));
    std::memcpy(out, spare[0], bytes);
    return;
  }
  // With 40 bytes and vectors of 16, the loop stores at 0 and 16 and the final store at 24. Bytes
  // 24 to 31 are computed twice from the sources, so `out` must not overlap them.
  const int last = bytes - kVectorBytes;
  for (int x = 0; x < last; x += kVectorBytes) store(out + x, formula(load<u8x16>(a + x), load<u8x16>(b + x)));
  store(out + last, formula(load<u8x16>(a + last), load<u8x16>(b + last)));
}

// Writes the rows of the next `size.height` taps; `size.width` counts bytes.
template <class Mixer>
void mix_rows(ConstPlane src, Taps& rows, Plane dst, Size size) {
  Tap previous = {};
  for (int y = 0; y < size.height; ++y) {
    const Tap tap = rows.next();
    const uint8_t* near = src.row(tap.near);
    const uint8_t* far = src.row(tap.far);
    // This test must precede the comparison with `previous`: the empty initial tap has near ==
    // far, so row 0 never reaches for the row above it.
    if (tap.near == tap.far) {
      std::memcpy(dst.row(y), near, size.width);
    } else if (tap == previous) {
      // Enlarging 2 rows to 6 without a ramp gives rows 1 and 2 the same tap, so row 2 is a copy
      // of the finished row 1.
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
  const std::optional<PlainColumns> plain = plain_columns(columns);
  if (layout.pixel_bytes == 1 && dst.turn == QIMGP_ROT_NONE && dst.size.width >= kVectorBytes && plain) {
    return reduce_plain(*plain, src, rows, dst.plane, dst.size);
  }

  RowPairs remaining(src, rows, dst.size.height);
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
  // A step of one stride that never wraps pairs each row with itself, which leaves the height
  // alone.
  if (!columns.enlarges()) return reduce_both_ways(layout, src, columns, {src.stride, 0, false}, dst);
  Columns strip;
  turn_by_tiles(layout.pixel_bytes, dst, [&](int /*x*/, int top, Size size, Plane tile) {
    if (top == 0) strip.plan(layout, columns, size.width);
    for (int y = 0; y < size.height; ++y) strip.enlarge_row(src.row(top + y), tile.row(y));
  });
}

void scale_height(Layout layout, ConstPlane src, Taps rows, const Target& dst) {
  if (dst.size.empty()) return;
  // Whatever is not bytes is mixed as 565 fields, so layouts of whole words must not come here.
  const auto mix = layout.samples == Samples::kBytes ? mix_rows<ByteMixer> : mix_rows<FieldMixer>;
  Taps remaining = rows;
  const auto fill = [&](int x, int top, Size size, Plane tile) {
    if (top == 0) remaining = rows;
    // Taps hold row numbers counted from the top of the plane, so the source is shifted by `x`
    // alone; `remaining` advances by the tile's height.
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
      // `top` is a multiple of kTileHeight, so stepping by kTileWidth goes down one column and
      // stays within its tile.
      for (int y = 0; y < rows; ++y) dst.row(top + y)[x] = tap.mix(near[y * kTileWidth], far[y * kTileWidth]);
    }
  }
}

}  // namespace vorlex::scaling
