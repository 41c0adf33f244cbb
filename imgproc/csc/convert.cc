// Checks a conversion and finds its kernel.
#include "imgproc/picture.h"
#include "vorlex/qimgp_csc.h"

namespace vorlex::csc {
namespace {

constexpr int kMinSide = 8;

struct Route {
  int32_t from;
  int32_t to;
  qimgp_csc_fn* kernel;
};

constexpr Route kRoutes[] = {
    {QIMGP_CS_YUV420, QIMGP_CS_YV12, qimgp_csc_yuv420_to_yv12},
    {QIMGP_CS_YUV420, QIMGP_CS_NV12, qimgp_csc_yuv420_to_nv12},
    {QIMGP_CS_YUV420, QIMGP_CS_NV21, qimgp_csc_yuv420_to_nv21},
    {QIMGP_CS_YUV420, QIMGP_CS_RGB565, qimgp_csc_yuv420_to_rgb565},
    {QIMGP_CS_YUV420, QIMGP_CS_BGR565, qimgp_csc_yuv420_to_bgr565},
    {QIMGP_CS_YUV420, QIMGP_CS_RGB888, qimgp_csc_yuv420_to_rgb888},
    {QIMGP_CS_YUV420, QIMGP_CS_BGR888, qimgp_csc_yuv420_to_bgr888},
    {QIMGP_CS_YUV420, QIMGP_CS_RGBA8888, qimgp_csc_yuv420_to_rgba8888},
    {QIMGP_CS_YUV420, QIMGP_CS_BGRA8888, qimgp_csc_yuv420_to_bgra8888},
    {QIMGP_CS_YUV420, QIMGP_CS_ARGB8888, qimgp_csc_yuv420_to_argb8888},
    {QIMGP_CS_YUV420, QIMGP_CS_ABGR8888, qimgp_csc_yuv420_to_abgr8888},
    {QIMGP_CS_NV21, QIMGP_CS_RGB565, qimgp_csc_nv21_to_rgb565},
    {QIMGP_CS_NV21, QIMGP_CS_BGR565, qimgp_csc_nv21_to_bgr565},
    {QIMGP_CS_YUV420P16, QIMGP_CS_YUV420, qimgp_csc_yuv420Planar16_to_yuv420Planar},
};

bool is_too_small(const qimgp_img& picture) { return picture.width[0] < kMinSide || picture.height[0] < kMinSide; }

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex::csc;

int32_t qimgp_csc(const qimgp_img* src, const qimgp_img* dst) {
  if (src->cs == dst->cs) return QIMGP_ERR_PARAM;
  if (is_too_small(*src) || is_too_small(*dst)) return QIMGP_ERR_UNSUPPORTED;
  for (const Route& route : kRoutes) {
    if (route.from != src->cs || route.to != dst->cs) continue;
    route.kernel(src->plane, src->width, src->height, src->stride, dst->stride, dst->plane);
    return 0;
  }
  return QIMGP_ERR_UNSUPPORTED;
}
