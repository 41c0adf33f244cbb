#pragma once

#include "imgproc/plane.h"
#include "vorlex/qimgp.h"
#include "vorlex/qimgp_scale.h"

namespace vorlex::scaling {

// Copies `size.height` rows of `size.width` bytes.
void copy_bytes(ConstPlane src, Plane dst, Size size);

// What is only moved needs no known format: each hundred of RGB ids has one size of pixel. 0 for any other id.
constexpr int rgb_range_pixel_bytes(int32_t cs) {
  switch (cs / 100 * 100) {
    case QIMGP_CS_RGB565: return 2;
    case QIMGP_CS_RGB888: return 3;
    case QIMGP_CS_RGBA8888: return 4;
    default: return 0;
  }
}

// Runs a one-plane kernel from a plane of `src`, at that plane's size, into a plane of `dst`.
inline void run_on_plane(qimgp_plane_fn* kernel, const qimgp_img& src, int from, const qimgp_img& dst, int to) {
  kernel(src.plane[from], src.width[from], src.height[from], src.stride[from], dst.stride[to], dst.plane[to]);
}

}  // namespace vorlex::scaling
