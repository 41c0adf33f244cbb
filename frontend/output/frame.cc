/*
 * Lays out 4:2:0 picture memory in a vorlex_frmbuf, whose base pointers are what is freed and
 * whose plane pointers are what is drawn through. Frame cuts its planes from one block held in the
 * first base, while vorlex_frmbuf_alloc takes a block for each plane. Both end in
 * vorlex_frmbuf_free.
 */
#include "frontend/output/frame.h"

#include <algorithm>
#include <cstring>

#include "platform/compiler.h"
#include "platform/heap/buffer.h"
#include "vorlex/qcmn.h"

VORLEX_ASSERT_LAYOUT(sizeof(vorlex_frmbuf) == 48);

namespace vorlex {

bool Frame::allocate(Size macroblocks) {
  reset();
  if (macroblocks.empty() || std::max(macroblocks.width, macroblocks.height) > INT32_MAX / kMacroblockSide)
    return false;
  const int32_t width = macroblocks.width * kMacroblockSide;
  const int32_t height = macroblocks.height * kMacroblockSide;
  const int64_t luma_bytes = int64_t{width} * height;
  // For 120 by 68 macroblocks the luma takes 1920 * 1088 = 2088960 bytes and each chroma plane a
  // quarter of that, 522240, so the block is 3133440 bytes.
  if (luma_bytes + luma_bytes / 2 > kMaxAllocation) return false;
  // The planes share the block that the first one frees. Whole macroblocks keep each on a multiple of 32 bytes.
  buffer_.base[0] = static_cast<uint8_t*>(aligned_allocate(static_cast<int32_t>(luma_bytes + luma_bytes / 2)));
  if (buffer_.base[0] == nullptr) return false;
  buffer_.plane[0] = buffer_.base[0];
  buffer_.plane[1] = buffer_.plane[0] + luma_bytes;
  buffer_.plane[2] = buffer_.plane[1] + luma_bytes / 4;
  buffer_.luma_stride = buffer_.luma_width = width;
  buffer_.luma_height = height;
  buffer_.chroma_stride = buffer_.chroma_width = width >> 1;
  buffer_.chroma_height = height >> 1;
  return true;
}

void Frame::fill_grey(int first, int end) const {
  const int columns = macroblocks().width;
  while (first < end) {
    // A run stops at the end of its macroblock row. With 120 columns, the range from 118 up to 123
    // becomes runs of 2 and 3.
    const int count = std::min(end - first, columns - first % columns);
    for (int index = 0; index < 3; ++index) {
      const int side = index == 0 ? kMacroblockSide : kMacroblockSide / 2;
      const Plane run = macroblock(index, first % columns, first / columns);
      for (int y = 0; y < side; ++y) std::memset(run.row(y), kMidGrey, count * side);
    }
    first += count;
  }
}

// Copies no pixels: the planes point into the frame, so the picture is valid only until the frame
// is reset, reallocated or destroyed.
qimgp_img Frame::to_picture(Size visible) const {
  qimgp_img picture = {};
  picture.cs = QIMGP_CS_YUV420;
  for (int index = 0; index < 3; ++index) {
    const int shift = index == 0 ? 0 : 1;
    picture.width[index] = visible.width >> shift;
    picture.height[index] = visible.height >> shift;
    picture.stride[index] = static_cast<int32_t>(plane(index).stride);
    picture.alloc_height[index] = buffer_.luma_height >> shift;
    picture.plane[index] = buffer_.plane[index];
  }
  return picture;
}

}  // namespace vorlex

// Overwrites the record without freeing it, so planes it already holds must be freed first.
int32_t vorlex_frmbuf_alloc(vorlex_frmbuf* frame, int32_t width, int32_t height) {
  *frame = {};
  if (width < 0 || height < 0 || int64_t{width} * height > vorlex::kMaxAllocation) return -1;
  for (int index = 0; index < 3; ++index) {
    const int shift = index == 0 ? 0 : 1;
    frame->base[index] = static_cast<uint8_t*>(qcmn_malloc_align32((width >> shift) * (height >> shift)));
    frame->plane[index] = frame->base[index];
    // Bases not reached yet are still null from the clearing above, so the whole record can be
    // handed to the free function.
    if (frame->base[index] == nullptr) {
      vorlex_frmbuf_free(frame);
      return -1;
    }
  }
  frame->luma_stride = frame->luma_width = width;
  frame->luma_height = height;
  frame->chroma_stride = frame->chroma_width = width >> 1;
  frame->chroma_height = height >> 1;
  return 0;
}

int32_t vorlex_frmbuf_free(vorlex_frmbuf* frame) {
  for (uint8_t* base : frame->base) qcmn_mfree_align32(base);
  *frame = {};
  return 0;
}
