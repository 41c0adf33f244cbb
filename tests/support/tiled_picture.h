/*
 * Builds a tiled copy of a linear picture, for comparison with another tiled one. The constructor
 * sizes the planes with stored_bytes() and puts each byte where offset() says. Bytes that no pixel
 * maps to keep kUntouched, and equality covers them as well.
 */
#pragma once

#include <algorithm>

#include "imgproc/tiles.h"
#include "platform/math.h"
#include "tests/support/picture.h"

namespace vorlex::test {

// The pixels of an NV12 picture, laid out in tiles one byte at a time. Each plane ends at a guard page.
class TiledPicture {
 public:
  // If the tiles have no room for the last chroma row of `nv12`, the row above is copied into it.
  TiledPicture(int32_t cs, Picture& nv12) : cs_(cs), size_{nv12.width(), nv12.height()} {
    const int bytes[] = {stored_bytes(0), stored_bytes(1)};
    // In T8X8 the chroma directly follows the luma, so both share the first allocation.
    memory_.emplace_back(cs == QIMGP_CS_T8X8 ? bytes[0] + bytes[1] : bytes[0], Picture::kUntouched);
    memory_.emplace_back(bytes[1], Picture::kUntouched);
    img_.cs = cs;
    img_.plane[0] = memory_[0].data();
    img_.plane[1] = cs == QIMGP_CS_T8X8 ? img_.plane[0] + bytes[0] : memory_[1].data();
    for (const int p : {0, 1}) {
      img_.width[p] = img_.stride[p] = size_.width;
      img_.height[p] = size_.height >> p;
      const int row_bytes = nv12.width(p) << p;
      for (int y = 0; y < nv12.height(p); ++y) {
        // A height of 33 has 17 chroma rows, but T16X16 stores 16. Row 15 then overwrites row 16
        // of the caller's picture, so that a linear copy of the tiles can match it.
        if (y == stored_rows(p)) {
          if (y > 0) std::copy_n(nv12.at(p, 0, y - 1), row_bytes, nv12.at(p, 0, y));
          break;
        }
        for (int x = 0; x < row_bytes; ++x) img_.plane[p][offset(p, x, y)] = nv12.at(p, 0, y)[x];
      }
    }
  }

  qimgp_img* img() { return &img_; }

  bool operator==(const TiledPicture& other) const {
    return std::ranges::equal(memory_, other.memory_,
                              [](const auto& a, const auto& b) { return std::ranges::equal(a.span(), b.span()); });
  }

 private:
  static int round_up(int n, int unit) { return divide_up(n, unit) * unit; }

  // Formats differ in how they round odd heights: for a height of 33, chroma gets 16 rows in
  // T16X16, 24 in T8X8 and 32 in the default case.
  int stored_rows(int p) const {
    switch (cs_) {
      case QIMGP_CS_T64X32: return round_up(size_.height >> p, 32);
      case QIMGP_CS_T16X16: return round_up(size_.height >> p, 16 >> p);
      case QIMGP_CS_T8X8: return round_up(size_.height, 16) >> p;
      default: return round_up((size_.height + p) >> p, 16);
    }
  }

  int stored_bytes(int p) const {
    return stored_rows(p) * round_up(size_.width, cs_ == QIMGP_CS_T64X32 ? 128 : cs_ == QIMGP_CS_T256X16 ? 2048 : 16);
  }

  ptrdiff_t offset(int p, int x, int y) const {
    const int rows = 16 >> p;
    // Start of the 16-byte-wide block that holds the byte. At width 40, luma x = 20, y = 17 lies
    // in block 1 * 3 + 1 = 4, which starts at 1024; T16X16 adds 16 + 4, T8X8 adds 8 + 4.
    const int macroblock = (y / rows * divide_up(size_.width, 16) + x / 16) * 16 * rows;
    switch (cs_) {
      case QIMGP_CS_T64X32: return tile_offset({size_.width, size_.height >> p}, x, y);
      case QIMGP_CS_T16X16: return macroblock + y % rows * 16 + x % 16;
      case QIMGP_CS_T8X8: return macroblock + x % 16 / 8 * 8 * rows + y % rows * 8 + x % 8;
      // Tiles of 256 by 16 bytes, eight to a row, which holds for widths up to 2048: x = 300, y =
      // 20 gives 32768 + 4096 + 1024 + 44 = 37932.
      default: return y / 16 * 32768 + x / 256 * 4096 + y % 16 * 256 + x % 256;
    }
  }

  int32_t cs_;
  Size size_;
  qimgp_img img_ = {};
  std::vector<GuardedBytes> memory_;
};

}  // namespace vorlex::test
