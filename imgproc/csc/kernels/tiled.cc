// To and from the tiled layouts. Tiles are stored whole, each with its rows one after the other.
#include <algorithm>
#include <cstring>

#include "imgproc/csc/kernels/kernel.h"
#include "imgproc/csc/kernels/yuv_layout.h"
#include "imgproc/tiles.h"
#include "platform/math.h"

namespace vorlex::csc {
namespace {

// A tiling gives the offset of the row of a tile that starts at column x and row y of its plane.
struct ZigzagTiling {
  static constexpr Size kTile = {kTileWidth, kTileHeight};

  Size plane;

  ptrdiff_t offset(int x, int y) const { return tile_offset(plane, x, y); }
};

// Tiles in reading order, kSlot bytes apart.
template <int kWidth, int kHeight, int kSlot = kWidth* kHeight>
struct RasterTiling {
  static constexpr Size kTile = {kWidth, kHeight};

  Size plane;

  ptrdiff_t offset(int x, int y) const {
    return (ptrdiff_t{y / kHeight} * divide_up(plane.width, kWidth) + x / kWidth) * kSlot + y % kHeight * kWidth;
  }
};

template <class Tiling>
int stored_rows(Tiling tiling) {
  return divide_up(tiling.plane.height, Tiling::kTile.height) * Tiling::kTile.height;
}

// Calls visit(offset, x, y, part) for each part of a tile in an area whose left edge is a tile's; x and y count from
// the area's corner. The pair plane of a picture of odd height may end a row early: its last row then serves twice.
template <class Tiling, class Visit>
void for_each_tile(Tiling tiling, int left, int top, Size area, Visit visit) {
  constexpr Size kTile = Tiling::kTile;
  const int last_row = std::max(stored_rows(tiling) - 1, 0);
  for (int y = 0, rows = 0; y < area.height; y += rows) {
    const int row = std::min(top + y, last_row);
    rows = std::min(kTile.height - row % kTile.height, area.height - y);
    for (int x = 0; x < area.width; x += kTile.width) {
      visit(tiling.offset(left + x, row), x, y, Size{std::min(kTile.width, area.width - x), rows});
    }
  }
}

// A copy of a constant length needs no call.
template <int kTileBytes>
void copy_tile(ConstPlane src, Plane dst, Size part) {
  if (part.width == kTileBytes) {
    for (int y = 0; y < part.height; ++y) std::memcpy(dst.row(y), src.row(y), kTileBytes);
  } else {
    for (int y = 0; y < part.height; ++y) std::memcpy(dst.row(y), src.row(y), part.width);
  }
}

template <class Tiling>
void untile(const uint8_t* src, Tiling tiling, int left, int top, Size area, Plane dst) {
  for_each_tile(tiling, left, top, area, [=](ptrdiff_t offset, int x, int y, Size part) {
    copy_tile<Tiling::kTile.width>({src + offset, Tiling::kTile.width}, dst.at(x, y), part);
  });
}

// What needs more than a copy is brought into rows a piece at a time, which stays in the first-level cache.
constexpr Size kPiece = {512, 16};

template <class Visit>
void for_each_piece(Size size, Visit visit) {
  for (int y = 0; y < size.height; y += kPiece.height) {
    for (int x = 0; x < size.width; x += kPiece.width) {
      visit(x, y, Size{std::min(kPiece.width, size.width - x), std::min(kPiece.height, size.height - y)});
    }
  }
}

// The width of `area` counts bytes.
template <class Tiling>
void untile_pairs(const uint8_t* src, Tiling tiling, Size area, Plane first, Plane second) {
  alignas(32) uint8_t bytes[kPiece.width * kPiece.height];
  const Plane pairs = {bytes, kPiece.width};
  for_each_piece(area, [&](int x, int y, Size piece) {
    untile(src, tiling, x, y, piece, pairs);
    separate(pairs, first.at(x / 2, y), second.at(x / 2, y), {piece.width / 2, piece.height});
  });
}

// The bytes and rows of the pairs that cover a picture.
Size pair_area(Size luma) { return {2 * half_up(luma.width), half_up(luma.height)}; }

// A tiled picture, as a source.
template <class LumaTiling, class PairTiling>
struct Tiled {
  const uint8_t* luma;
  const uint8_t* pairs;
  LumaTiling luma_tiling;
  PairTiling pair_tiling;
};

template <class LumaTiling, class PairTiling>
Tiled<LumaTiling, PairTiling> in_two_planes(const Conversion& job) {
  const Size size = job.size[0];
  return {job.src[0].data, job.src[1].data, {size}, {{size.width, size.height / 2}}};
}

constexpr auto t64x32 = in_two_planes<ZigzagTiling, ZigzagTiling>;
constexpr auto t16x16 = in_two_planes<RasterTiling<16, 16>, RasterTiling<16, 8>>;

// A macroblock is two tiles side by side. The pairs follow the luma.
Tiled<RasterTiling<8, 16>, RasterTiling<8, 8>> t8x8(const Conversion& job) {
  const Size size = {divide_up(job.size[0].width, 16) * 16, divide_up(job.size[0].height, 16) * 16};
  const uint8_t* luma = job.src[0].data;
  return {luma, luma + ptrdiff_t{size.width} * size.height, {size}, {{size.width, size.height / 2}}};
}

// A band has the same number of tiles at any width.
Tiled<RasterTiling<256, 16>, RasterTiling<256, 16>> t256x16(const Conversion& job) {
  const int height = job.size[0].height;
  return {job.src[0].data, job.src[1].data, {{kT256x16Width, height}}, {{kT256x16Width, half_up(height)}}};
}

template <auto kSource>
void tiles_to_yuv420(const Conversion& job) {
  const auto src = kSource(job);
  untile(src.luma, src.luma_tiling, 0, 0, job.size[0], job.dst[0]);
  untile_pairs(src.pairs, src.pair_tiling, pair_area(job.size[0]), job.dst[1], job.dst[2]);
}

template <auto kSource>
void tiles_to_nv12(const Conversion& job) {
  const auto src = kSource(job);
  untile(src.luma, src.luma_tiling, 0, 0, job.size[0], job.dst[0]);
  untile(src.pairs, src.pair_tiling, 0, 0, pair_area(job.size[0]), job.dst[1]);
}

void t64x32_to_nv21(const Conversion& job) {
  tiles_to_nv12<t64x32>(job);
  exchange_pair_bytes(job.dst[1], job.dst[1], {half_up(job.size[0].width), half_up(job.size[0].height)});
}

template <class Source>
void convert_pieces(const Source& src, Size size, qimgp_csc_fn* from_nv12, int pixel_bytes, Plane dst) {
  alignas(32) uint8_t bytes[kPiece.width * kPiece.height * 3 / 2];
  const Plane luma = {bytes, kPiece.width};
  const Plane pairs = luma.at(0, kPiece.height);
  for_each_piece(size, [&](int x, int y, Size piece) {
    untile(src.luma, src.luma_tiling, x, y, piece, luma);
    untile(src.pairs, src.pair_tiling, x, y / 2, pair_area(piece), pairs);
    run(from_nv12, {{luma, pairs}, {dst.at(x * pixel_bytes, y)}, {piece}});
  });
}

template <auto kSource, qimgp_csc_fn kFromNv12, int kPixelBytes>
void tiles_to_rgb(const Conversion& job) {
  convert_pieces(kSource(job), job.size[0], kFromNv12, kPixelBytes, job.dst[0]);
}

// The destination has no padding, whatever its stride says.
void t8x8_to_rgba8888(const Conversion& job) {
  const Size size = job.size[0];
  convert_pieces(t8x8(job), size, nv12_to_rgba8888_as_t8x8, 4, {job.dst[0].data, ptrdiff_t{4} * size.width});
}

void t256x16_to_rgba8888(const Conversion& job) {
  const Size size = {std::min(job.size[0].width, kT256x16Width), job.size[0].height};
  convert_pieces(t256x16(job), size, qimgp_csc_nv12_to_rgba8888, 4, job.dst[0]);
}

void yuv420_to_t64x32(const Conversion& job) {
  const Size size = job.size[0];
  for_each_tile(ZigzagTiling{size}, 0, 0, size, [&](ptrdiff_t offset, int x, int y, Size part) {
    copy_tile<kTileWidth>(job.src[0].at(x, y), {job.dst[0].data + offset, kTileWidth}, part);
  });

  const ZigzagTiling pairs = {{size.width, size.height / 2}};
  const Size area = {pair_area(size).width, std::min(half_up(size.height), stored_rows(pairs))};
  for_each_tile(pairs, 0, 0, area, [&](ptrdiff_t offset, int x, int y, Size part) {
    interleave(job.src[1].at(x / 2, y), job.src[2].at(x / 2, y), {job.dst[1].data + offset, kTileWidth},
               {part.width / 2, part.height});
  });
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

#define QIMGP_UNTILE(name, ...)                                                                    \
  void name(const uint8_t* src, int32_t width, int32_t height, int32_t dst_stride, uint8_t* dst) { \
    untile(src, __VA_ARGS__{{width, height}}, 0, 0, {width, height}, {dst, dst_stride});           \
  }

#define QIMGP_UNTILE_PAIRS(name, ...)                                                                          \
  void name(const uint8_t* src, int32_t width, int32_t height, int32_t stride_a, uint8_t* a, int32_t stride_b, \
            uint8_t* b) {                                                                                      \
    untile_pairs(src, __VA_ARGS__{{width, height}}, {width, height}, {a, stride_a}, {b, stride_b});            \
  }

QIMGP_UNTILE(qimgp_csc_copy_tiles_to_linear, ZigzagTiling)
QIMGP_UNTILE(qimgp_csc_copy_16x16tiles_to_linear, RasterTiling<16, 16>)
QIMGP_UNTILE(qimgp_csc_copy_16x8tiles_to_linear, RasterTiling<16, 8>)
QIMGP_UNTILE(qimgp_csc_copy_8x8tiles_to_linear, RasterTiling<8, 8>)
QIMGP_UNTILE(qimgp_csc_copy_8x4tiles_to_linear, RasterTiling<8, 4, 64>)
QIMGP_UNTILE_PAIRS(qimgp_csc_unpack_tiles_to_linear, ZigzagTiling)
QIMGP_UNTILE_PAIRS(qimgp_csc_unpack_16x8tiles_to_linear, RasterTiling<16, 8>)

QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_t64x32, yuv420_to_t64x32)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_yuv420, tiles_to_yuv420<t64x32>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_yv12, to_vu<tiles_to_yuv420<t64x32>>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_nv12, tiles_to_nv12<t64x32>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_nv21, t64x32_to_nv21)
QIMGP_CSC_KERNEL(qimgp_csc_t16x16_to_yuv420, tiles_to_yuv420<t16x16>)
QIMGP_CSC_KERNEL(qimgp_csc_t16x16_to_nv12, tiles_to_nv12<t16x16>)
QIMGP_CSC_KERNEL(qimgp_csc_t16x16_to_rgba8888, tiles_to_rgb<t16x16, qimgp_csc_nv12_to_rgba8888, 4>)
QIMGP_CSC_KERNEL(qimgp_csc_t8x8_to_rgba8888, t8x8_to_rgba8888)
QIMGP_CSC_KERNEL(qimgp_csc_t256x16_to_rgba8888, t256x16_to_rgba8888)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_rgb565, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_rgb565, 2>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_bgr565, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_bgr565, 2>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_rgb888, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_rgb888, 3>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_bgr888, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_bgr888, 3>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_rgba8888, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_rgba8888, 4>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_bgra8888, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_bgra8888, 4>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_argb8888, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_argb8888, 4>)
QIMGP_CSC_KERNEL(qimgp_csc_t64x32_to_abgr8888, tiles_to_rgb<t64x32, qimgp_csc_nv12_to_abgr8888, 4>)
