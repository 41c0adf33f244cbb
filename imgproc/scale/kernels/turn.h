// Rotation and mirroring, of a plane in memory or of one that is produced on the way.
#pragma once

#include <algorithm>
#include <cstdint>

#include "imgproc/plane.h"
#include "vorlex/qimgp.h"

namespace vorlex::scaling {

constexpr bool is_rotation_index(int32_t turn) { return turn >= QIMGP_ROT_NONE && turn <= QIMGP_ROT_VERT; }

constexpr bool is_quarter_turn(int32_t turn) { return turn == QIMGP_ROT_90L || turn == QIMGP_ROT_90R; }

// The size after a turn, or before it.
constexpr Size turned(Size size, int32_t turn) { return is_quarter_turn(turn) ? Size{size.height, size.width} : size; }

// Turns `size` pixels of one to four bytes by a rotation index.
void turn_plane(int pixel_bytes, int32_t turn, ConstPlane src, Plane dst, Size size);

// Where a plane of `size` goes: into `plane`, after a turn.
struct Target {
  Plane plane;
  Size size;
  int32_t turn = QIMGP_ROT_NONE;

  // Where its piece at column x and row y goes.
  Plane piece(int pixel_bytes, int x, int y, Size part) const {
    const ptrdiff_t left = x;
    const ptrdiff_t top = y;
    const ptrdiff_t right = size.width - x - part.width;
    const ptrdiff_t bottom = size.height - y - part.height;
    switch (turn) {
      case QIMGP_ROT_90L: return plane.at(top * pixel_bytes, right);
      case QIMGP_ROT_90R: return plane.at(bottom * pixel_bytes, left);
      case QIMGP_ROT_180: return plane.at(right * pixel_bytes, bottom);
      case QIMGP_ROT_HORI: return plane.at(right * pixel_bytes, top);
      case QIMGP_ROT_VERT: return plane.at(left * pixel_bytes, bottom);
      default: return plane.at(left * pixel_bytes, top);
    }
  }
};

inline constexpr int kStripBytes = 512;
inline constexpr int kBandRows = 32;

// Has fill(x, y, size, tile) produce the unturned plane a tile at a time, and turns each into place while it is in
// cache. The tiles come strip by strip, each strip from the top down; x and y are multiples of 32, and a row of a tile
// has at most kStripBytes. Without a turn, a tile is a whole strip of the target itself.
template <class Fill>
void turn_by_tiles(int pixel_bytes, const Target& target, Fill fill) {
  const int strip_width = kStripBytes / pixel_bytes & -32;
  alignas(32) uint8_t tile[kBandRows * kStripBytes];
  if (target.size.empty()) return;
  for (int x = 0, width = 0; x < target.size.width; x += width) {
    width = std::min(strip_width, target.size.width - x);
    const bool direct = target.turn == QIMGP_ROT_NONE;
    for (int y = 0, height = 0; y < target.size.height; y += height) {
      height = direct ? target.size.height : std::min(kBandRows, target.size.height - y);
      const Plane place = target.piece(pixel_bytes, x, y, {width, height});
      fill(x, y, Size{width, height}, direct ? place : Plane{tile, kStripBytes});
      if (!direct) turn_plane(pixel_bytes, target.turn, {tile, kStripBytes}, place, {width, height});
    }
  }
}

}  // namespace vorlex::scaling
