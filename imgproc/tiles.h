// The address of a byte in a plane of QIMGP_CS_T64X32.
//
// Tiles of 64 bytes by 32 rows are stored whole, in groups of four that zig-zag along a band of 64 rows. A last row of
// tiles without a partner is stored in plain order.
//
//    0  1 |  6  7 |  8  9
//    2  3 |  4  5 | 10 11
//   ------+-------+------
//   12 13   14 15   16 17
#pragma once

#include <cstddef>

#include "imgproc/plane.h"

namespace vorlex {

inline constexpr int kTileWidth = 64;
inline constexpr int kTileHeight = 32;

// `plane` is the size that the tiles were laid out for, in bytes and rows.
constexpr ptrdiff_t tile_offset(Size plane, int x, int y) {
  const int column = x >> 6;
  const int row = y >> 5;
  const bool paired = y < plane.height - kTileHeight || (((plane.height - 1) >> 5 | row) & 1) != 0;
  const ptrdiff_t groups_in_band = ((plane.width - 1) >> 7) + 1;
  const ptrdiff_t group = (row >> 1) * groups_in_band + (column >> (paired ? 1 : 2));
  const int place = (column & 1) + 2 * ((column >> 1 ^ row) & 1);
  return ((4 * group + place) * kTileHeight + (y & (kTileHeight - 1))) * kTileWidth + (x & (kTileWidth - 1));
}

struct TiledPlane {
  const uint8_t* data;
  Size size;

  // The bytes below one lie kTileWidth apart, as far as its tile goes.
  const uint8_t* at(int x, int y) const { return data + tile_offset(size, x, y); }
};

}  // namespace vorlex
