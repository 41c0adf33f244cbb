// The picture memory of the library's own decoders.
#pragma once

#include "imgproc/plane.h"
#include "platform/math.h"
#include "vorlex/vorlexd.h"

namespace vorlex {

inline constexpr int kMacroblockSide = 16;

// The macroblocks that cover a picture.
constexpr Size macroblocks_of(Size picture) {
  return {divide_up(picture.width, kMacroblockSide), divide_up(picture.height, kMacroblockSide)};
}

// Owns 4:2:0 planes of whole macroblocks, one after the other in one block. They have no margin, and they start out
// uninitialised: a decoder fills every macroblock, with fill_grey() if need be, before it delivers the picture.
//
// One block, not one a plane: the C heap maps a large block by itself and unmaps it when it is freed, and it keeps up
// to twice the largest block that it unmapped as free memory before it gives memory back. Three blocks set that at
// four thirds of a frame, which a caller who decodes the same frame in its own memory goes past; the heap then gives
// the memory back between decodes, and each decode faults its frame in page by page.
class Frame {
 public:
  Frame() = default;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame() { reset(); }

  // Replaces the planes. After a failure the frame is empty.
  [[nodiscard]] bool allocate(Size macroblocks);
  void reset() { vorlex_frmbuf_free(&buffer_); }

  Size size() const { return {buffer_.luma_width, buffer_.luma_height}; }
  Size macroblocks() const { return {buffer_.luma_width / kMacroblockSide, buffer_.luma_height / kMacroblockSide}; }

  // Y, U or V.
  Plane plane(int index) const {
    return {buffer_.plane[index], index == 0 ? buffer_.luma_stride : buffer_.chroma_stride};
  }

  // The same, from the corner of a macroblock.
  Plane macroblock(int index, int mb_x, int mb_y) const {
    const int side = index == 0 ? kMacroblockSide : kMacroblockSide / 2;
    return plane(index).at(mb_x * side, mb_y * side);
  }

  // Makes the macroblocks from `first` up to `end`, in raster order, mid-grey.
  void fill_grey(int first, int end) const;

  // The top-left part of the frame as a picture, with chroma sides rounded down.
  qimgp_img to_picture(Size visible) const;

 private:
  vorlex_frmbuf buffer_ = {};
};

}  // namespace vorlex
