/*
 * Allocates pictures for callers, planar YUV with up to three planes or RGB and grey with one.
 * Each request clears the record, describes its planes, allocates them and ends in finish(), which
 * sets the format or takes everything back. Clearing drops old plane pointers unfreed, so a record
 * in use must go through vorlex_dbuf_free first.
 */
#include "frontend/output/picture_buffer.h"

#include <optional>
#include <utility>

#include "imgproc/picture.h"
#include "platform/heap/buffer.h"
#include "platform/heap/heap.h"
#include "platform/math.h"

namespace vorlex {
namespace {

// An empty size means a format without chroma, no value means a format that is refused. A luma of
// 5 by 3 has 3 by 2 chroma in 4:2:0.
std::optional<Size> chroma_size(Size luma, int32_t format) {
  switch (format) {
    case QIMGP_CS_YUV400: return Size{};
    case QIMGP_CS_YUV420: return Size{half_up(luma.width), half_up(luma.height)};
    case QIMGP_CS_YUV422N: return Size{half_up(luma.width), luma.height};
    case QIMGP_CS_YUV444: return luma;
    case QIMGP_CS_YUV422W: return Size{luma.width, half_up(luma.height)};
    default: return std::nullopt;
  }
}

// Fills in the sizes of a plane; false when they cannot be represented.
bool describe_plane(qimgp_img& picture, int index, Size size, int pixel_bytes) {
  picture.width[index] = size.width;
  picture.height[index] = size.height;
  // Strides and row counts are rounded up to even: 5 pixels of 3 bytes take 15 bytes and get a
  // stride of 16. In 64 bits the rounding cannot overflow, even for a side of INT32_MAX.
  const int64_t stride = (int64_t{size.width} * pixel_bytes + 1) & ~1;
  const int64_t rows = (int64_t{size.height} + 1) & ~1;
  if (size.width < 0 || size.height < 0 || stride > kMaxAllocation || rows > kMaxAllocation) return false;
  picture.stride[index] = static_cast<int32_t>(stride);
  picture.alloc_height[index] = static_cast<int32_t>(rows);
  return stride * rows <= kMaxAllocation;
}

bool allocate_plane(qimgp_img& picture, int index) {
  const size_t bytes = static_cast<size_t>(picture.stride[index]) * picture.alloc_height[index];
  picture.plane[index] = static_cast<uint8_t*>(heap_allocate(bytes));
  return picture.plane[index] != nullptr;
}

// On failure the planes obtained so far are freed; the others are still null. The sizes stay
// filled in, but the format is not set.
int32_t finish(qimgp_img& picture, int32_t format, bool allocated) {
  if (!allocated) {
    vorlex_dbuf_free(&picture);
    return VORLEX_ERR_NOMEM;
  }
  picture.cs = format;
  return VORLEX_OK;
}

}  // namespace
}  // namespace vorlex

using namespace vorlex;

int32_t vorlex_dbuf_alloc_yuv(int32_t width, int32_t height, int32_t format, qimgp_img* picture) {
  const std::optional<Size> chroma = chroma_size({width, height}, format);
  if (!chroma) return VORLEX_ERR_FORMAT;
  *picture = {};
  const bool allocated = describe_plane(*picture, 0, {width, height}, 1) && describe_plane(*picture, 1, *chroma, 1) &&
                         describe_plane(*picture, 2, *chroma, 1) && allocate_plane(*picture, 0) &&
                         (chroma->width == 0 || allocate_plane(*picture, 1)) &&
                         (chroma->height == 0 || allocate_plane(*picture, 2));
  return finish(*picture, format, allocated);
}

int32_t vorlex_dbuf_alloc_rgb(int32_t width, int32_t height, int32_t format, qimgp_img* picture) {
  const int pixel_bytes = format == QIMGP_CS_YUV400 ? 1 : rgb_pixel_bytes(format);
  if (pixel_bytes == 0) return VORLEX_ERR_FORMAT;
  *picture = {};
  const bool allocated = describe_plane(*picture, 0, {width, height}, pixel_bytes) && allocate_plane(*picture, 0);
  return finish(*picture, format, allocated);
}

// Leaves null pointers behind, so freeing the same record twice does no harm.
void vorlex_dbuf_free(qimgp_img* picture) {
  for (uint8_t*& plane : picture->plane) heap_free(std::exchange(plane, nullptr));
}
