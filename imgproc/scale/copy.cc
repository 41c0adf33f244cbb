#include "imgproc/scale/copy.h"

#include <cstring>

#include "imgproc/picture.h"

namespace vorlex::scaling {

void copy_bytes(ConstPlane src, Plane dst, Size size) {
  if (size.empty()) return;
  if (src.stride == size.width && dst.stride == size.width) {
    std::memcpy(dst.data, src.data, static_cast<size_t>(size.width) * size.height);
    return;
  }
  for (int y = 0; y < size.height; ++y) std::memcpy(dst.row(y), src.row(y), size.width);
}

namespace {

template <int kPixelBytes>
void copy_pixels(const uint8_t* src, int width, int height, int src_stride, int dst_stride, uint8_t* dst) {
  constexpr int kStrideMask = kPixelBytes == 2 ? ~1 : ~0;
  copy_bytes({src, src_stride & kStrideMask}, {dst, dst_stride & kStrideMask}, {kPixelBytes * width, height});
}

}  // namespace
}  // namespace vorlex::scaling

using namespace vorlex;
using namespace vorlex::scaling;

#define QIMGP_PLANE_KERNEL(name, ...)                                                                                  \
  void name(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride, int32_t dst_stride, uint8_t* dst) { \
    __VA_ARGS__(src, width, height, src_stride, dst_stride, dst);                                                      \
  }

QIMGP_PLANE_KERNEL(qimgp_cpy_8b, copy_pixels<1>)
QIMGP_PLANE_KERNEL(qimgp_cpy_16b, copy_pixels<2>)
QIMGP_PLANE_KERNEL(qimgp_cpy_24b, copy_pixels<3>)
QIMGP_PLANE_KERNEL(qimgp_cpy_32b, copy_pixels<4>)

int32_t qimgp_cpy(const qimgp_img* src, const qimgp_img* dst) {
  if (src->cs != dst->cs) return QIMGP_ERR_PARAM;
  const auto copy = [&](qimgp_plane_fn* kernel, int plane) { run_on_plane(kernel, *src, plane, *dst, plane); };

  constexpr int32_t kEndOfTwoByteFormats = 300;
  if (src->cs >= QIMGP_CS_RGB565 && src->cs < kEndOfTwoByteFormats) {
    copy(qimgp_cpy_16b, 0);
    return 0;
  }
  if (!is_planar_yuv(src->cs) || src->cs == QIMGP_CS_T64X32) return QIMGP_ERR_UNSUPPORTED;

  copy(qimgp_cpy_8b, 0);
  if (is_semi_planar(src->cs)) {
    copy(qimgp_cpy_16b, 1);
  } else if (src->cs != QIMGP_CS_YUV400) {
    copy(qimgp_cpy_8b, 1);
    copy(qimgp_cpy_8b, 2);
  }
  return 0;
}
