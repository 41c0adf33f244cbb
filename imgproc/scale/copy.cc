/*
 * Copies planes of bytes, and copies pictures between two descriptors of one format by picking a
 * kernel for each plane.
 */
#include "imgproc/scale/copy.h"

#include <cstring>

#include "imgproc/picture.h"

namespace vorlex::scaling {

void copy_bytes(ConstPlane src, Plane dst, Size size) {
  if (size.empty()) return;
  // Without padding on either side the rows form one run; with it, one long copy would overwrite
  // the bytes between rows.
  if (src.stride == size.width && dst.stride == size.width) {
    std::memcpy(dst.data, src.data, static_cast<size_t>(size.width) * size.height);
    return;
  }
  for (int y = 0; y < size.height; ++y) std::memcpy(dst.row(y), src.row(y), size.width);
}

}  // namespace vorlex::scaling

using namespace vorlex;
using namespace vorlex::scaling;

int32_t qimgp_cpy(const qimgp_img* src, const qimgp_img* dst) {
  if (src->cs != dst->cs) return QIMGP_ERR_PARAM;
  const auto copy = [&](qimgp_plane_fn* kernel, int plane) { run_on_plane(kernel, *src, plane, *dst, plane); };

  if (rgb_range_pixel_bytes(src->cs) == 2) {
    copy(qimgp_cpy_16b, 0);
    return 0;
  }
  if (!is_planar_yuv(src->cs) || src->cs == QIMGP_CS_T64X32) return QIMGP_ERR_UNSUPPORTED;

  copy(qimgp_cpy_8b, 0);
  // The second plane holds interleaved chroma pairs, each moved whole as 16 bits.
  if (is_semi_planar(src->cs)) {
    copy(qimgp_cpy_16b, 1);
  } else if (src->cs != QIMGP_CS_YUV400) {
    copy(qimgp_cpy_8b, 1);
    copy(qimgp_cpy_8b, 2);
  }
  return 0;
}
