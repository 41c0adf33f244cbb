// Checks a conversion and finds its kernel.
#include <algorithm>

#include "imgproc/csc/routes.h"
#include "imgproc/picture.h"

namespace vorlex::csc {
namespace {

// Applies to both sides of source and destination. It also turns away zero and negative sides, so
// no kernel is started on them from here.
constexpr int kMinSide = 8;
constexpr int kT256x16MinWidth = 1281;

// clang-format off
#define TO_EVERY_RGB(from, name)                                 \
  {from, QIMGP_CS_RGB565, qimgp_csc_##name##_to_rgb565},         \
  {from, QIMGP_CS_BGR565, qimgp_csc_##name##_to_bgr565},         \
  {from, QIMGP_CS_RGB888, qimgp_csc_##name##_to_rgb888},         \
  {from, QIMGP_CS_BGR888, qimgp_csc_##name##_to_bgr888},         \
  {from, QIMGP_CS_RGBA8888, qimgp_csc_##name##_to_rgba8888},     \
  {from, QIMGP_CS_BGRA8888, qimgp_csc_##name##_to_bgra8888},     \
  {from, QIMGP_CS_ARGB8888, qimgp_csc_##name##_to_argb8888},     \
  {from, QIMGP_CS_ABGR8888, qimgp_csc_##name##_to_abgr8888}

// The name is pasted into the kernel's identifier and is not checked against the format beside it,
// so a mismatched pair would compile and run the wrong kernel.
#define TO_PLANAR_420(from, name)                                \
  {from, QIMGP_CS_YUV420, qimgp_csc_##name##_to_yuv420},         \
  {from, QIMGP_CS_YV12, qimgp_csc_##name##_to_yv12}

// The name may carry a prefix: bt709_rgba8888 gives qimgp_csc_bt709_rgba8888_to_nv12, which lets
// the tables for the other standards use this macro too.
#define TO_SEMI_PLANAR(from, name)                               \
  {from, QIMGP_CS_NV12, qimgp_csc_##name##_to_nv12},             \
  {from, QIMGP_CS_NV21, qimgp_csc_##name##_to_nv21}
// clang-format on

#define TO_EVERY_420(from, name) TO_PLANAR_420(from, name), TO_SEMI_PLANAR(from, name)

// The pairs qimgp_csc can convert when no other standard applies. YUV420 sources list their 4:2:0
// targets separately because TO_EVERY_420 would add a route from YUV420 to itself, which
// check_request refuses anyway.
constexpr Route kRoutes[] = {
    TO_EVERY_RGB(QIMGP_CS_YUV420, yuv420),
    TO_SEMI_PLANAR(QIMGP_CS_YUV420, yuv420),
    {QIMGP_CS_YUV420, QIMGP_CS_YV12, qimgp_csc_yuv420_to_yv12},
    {QIMGP_CS_YUV420, QIMGP_CS_YUV422N, qimgp_csc_yuv420_to_yuv422n},
    {QIMGP_CS_YUV420, QIMGP_CS_T64X32, qimgp_csc_yuv420_to_t64x32},
    {QIMGP_CS_YUV400, QIMGP_CS_RGB565, qimgp_csc_yuv400_to_rgb565},
    {QIMGP_CS_YUV400, QIMGP_CS_RGB888, qimgp_csc_yuv400_to_rgb888},
    TO_EVERY_RGB(QIMGP_CS_YUV422N, yuv422n),
    TO_PLANAR_420(QIMGP_CS_YUV422N, yuv422n),
    TO_EVERY_RGB(QIMGP_CS_YUV444, yuv444),
    {QIMGP_CS_YUV444, QIMGP_CS_YUV420, qimgp_csc_yuv444_to_yuv420},
    TO_EVERY_RGB(QIMGP_CS_YV12, yv12),
    TO_PLANAR_420(QIMGP_CS_YV16, yv16),
    TO_EVERY_RGB(QIMGP_CS_NV12, nv12),
    TO_PLANAR_420(QIMGP_CS_NV12, nv12),
    {QIMGP_CS_NV12, QIMGP_CS_NV21, qimgp_csc_nv21_to_nv12},  // The exchange is its own inverse.
    TO_EVERY_RGB(QIMGP_CS_NV21, nv21),
    TO_PLANAR_420(QIMGP_CS_NV21, nv21),
    {QIMGP_CS_NV21, QIMGP_CS_NV12, qimgp_csc_nv21_to_nv12},
    {QIMGP_CS_YUV422W, QIMGP_CS_RGB565, qimgp_csc_yuv422w_to_rgb565},
    {QIMGP_CS_YUV422W, QIMGP_CS_BGR565, qimgp_csc_yuv422w_to_bgr565},

    TO_EVERY_RGB(QIMGP_CS_T64X32, t64x32),
    TO_EVERY_420(QIMGP_CS_T64X32, t64x32),
    {QIMGP_CS_T16X16, QIMGP_CS_YUV420, qimgp_csc_t16x16_to_yuv420},
    {QIMGP_CS_T16X16, QIMGP_CS_NV12, qimgp_csc_t16x16_to_nv12},
    {QIMGP_CS_T16X16, QIMGP_CS_RGBA8888, qimgp_csc_t16x16_to_rgba8888},
    {QIMGP_CS_T8X8, QIMGP_CS_RGBA8888, qimgp_csc_t8x8_to_rgba8888},
    {QIMGP_CS_T256X16, QIMGP_CS_RGBA8888, qimgp_csc_t256x16_to_rgba8888},

    TO_EVERY_RGB(QIMGP_CS_UYVY, uyvy),
    TO_EVERY_RGB(QIMGP_CS_YUYV, yuyv),
    {QIMGP_CS_YUYV, QIMGP_CS_YUV420, qimgp_csc_yuyv_to_yuv420},

    TO_EVERY_420(QIMGP_CS_RGB565, rgb565),
    TO_EVERY_420(QIMGP_CS_BGR565, bgr565),
    TO_EVERY_420(QIMGP_CS_RGB888, rgb888),
    TO_EVERY_420(QIMGP_CS_BGR888, bgr888),
    TO_EVERY_420(QIMGP_CS_RGBA8888, rgba8888),
    TO_EVERY_420(QIMGP_CS_BGRA8888, bgra8888),
    TO_EVERY_420(QIMGP_CS_ARGB8888, argb8888),
    TO_EVERY_420(QIMGP_CS_ABGR8888, abgr8888),
    {QIMGP_CS_RGBA8888, QIMGP_CS_YUV444, qimgp_csc_rgba8888_to_yuv444},
    {QIMGP_CS_ARGB8888, QIMGP_CS_YUV444, qimgp_csc_argb8888_to_yuv444},
    {QIMGP_CS_RGB565, QIMGP_CS_RGBA8888, qimgp_csc_rgb565_to_rgba8888},
    {QIMGP_CS_RGB888, QIMGP_CS_RGB565, qimgp_csc_rgb888_to_rgb565},
    {QIMGP_CS_RGBA8888, QIMGP_CS_RGB565, qimgp_csc_rgba8888_to_rgb565},

    {QIMGP_CS_YUV420P16, QIMGP_CS_YUV420, qimgp_csc_yuv420Planar16_to_yuv420Planar},
    {QIMGP_CS_P010LE, QIMGP_CS_RGBA8888, qimgp_csc_p010le_to_rgba8888},
};

// A pair missing here is refused, not looked up in kRoutes: YV12 to RGBA8888 has a route there but
// none for this standard.
constexpr Route kBt601FullRangeRoutes[] = {
    {QIMGP_CS_YUV420, QIMGP_CS_RGBA8888, qimgp_csc_bt601_fr_yuv420_to_rgba8888},
    {QIMGP_CS_NV12, QIMGP_CS_RGBA8888, qimgp_csc_bt601_fr_nv12_to_rgba8888},
    {QIMGP_CS_NV21, QIMGP_CS_RGBA8888, qimgp_csc_bt601_fr_nv21_to_rgba8888},
    {QIMGP_CS_RGBA8888, QIMGP_CS_YUV420, qimgp_csc_bt601_fr_rgba8888_to_yuv420},
    TO_SEMI_PLANAR(QIMGP_CS_RGBA8888, bt601_fr_rgba8888),
};

constexpr Route kBt709Routes[] = {TO_SEMI_PLANAR(QIMGP_CS_RGBA8888, bt709_rgba8888)};

// Decides whether the standards matter. One side marked BT.601 is enough to use the general table,
// so a BT.709 source with a BT.601 destination is converted by kRoutes. So is any pair that does
// not cross between YUV and RGB, whatever its standards.
bool names_a_standard(const qimgp_img& src, const qimgp_img& dst) {
  if (src.std == QIMGP_STD_BT601 || dst.std == QIMGP_STD_BT601) return false;
  return (is_yuv_family(src.cs) && is_rgb_family(dst.cs)) || (is_rgb_family(src.cs) && is_yuv_family(dst.cs));
}

// Called only after names_a_standard, so neither side is BT.601 here. There is no conversion from
// one standard to another: full-range BT.601 to BT.709 is refused.
int32_t convert_by_standard(const qimgp_img* src, const qimgp_img* dst) {
  if (src->std != dst->std) return QIMGP_ERR_UNSUPPORTED;
  switch (src->std) {
    case QIMGP_STD_BT601_FR: return qimgp_csc_bt601_fr(src, dst);
    case QIMGP_STD_BT709: return qimgp_csc_bt709(src, dst);
    case QIMGP_STD_BT709_FR: return qimgp_csc_bt709_fr(src, dst);
    default: return QIMGP_ERR_UNSUPPORTED;
  }
}

}  // namespace

// Takes the first route whose two formats both match and answers 0 once its kernel has run. Sizes
// are not looked at, so callers do their checks first. Without a match nothing is written.
int32_t follow_route(std::span<const Route> routes, const qimgp_img& src, const qimgp_img& dst) {
  for (const Route& route : routes) {
    if (route.from != src.cs || route.to != dst.cs) continue;
    run(route.kernel, src, dst);
    return 0;
  }
  return QIMGP_ERR_UNSUPPORTED;
}

// Answers 0 when the conversion may go on. Equal formats are reported first, as a parameter error,
// even if the picture is also too small; a side of 7 is unsupported, a side of 8 passes.
int32_t check_request(const qimgp_img& src, const qimgp_img& dst) {
  if (src.cs == dst.cs) return QIMGP_ERR_PARAM;
  return std::min({src.width[0], src.height[0], dst.width[0], dst.height[0]}) < kMinSide ? QIMGP_ERR_UNSUPPORTED : 0;
}

}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

// Runs the common checks, then hands over to the table of a named standard or searches kRoutes.
// The standard is settled first, so the width limits and the cropping below apply only to
// conversions that use kRoutes.
int32_t qimgp_csc(const qimgp_img* src, const qimgp_img* dst) {
  if (const int32_t refusal = check_request(*src, *dst); refusal != 0) return refusal;
  if (names_a_standard(*src, *dst)) return convert_by_standard(src, dst);

  // Widths from 1281 up to kT256x16Width pass, both ends included.
  if (src->cs == QIMGP_CS_T256X16 && (src->width[0] < kT256x16MinWidth || src->width[0] > kT256x16Width)) {
    return QIMGP_ERR_UNSUPPORTED;
  }
  if (src->cs == QIMGP_CS_RGBA8888 && dst->cs == QIMGP_CS_NV21) {
    // This route alone crops to a smaller destination.
    qimgp_img part = *src;
    // Only the sides of the copy shrink. Its plane pointer and stride stay, so the top-left part
    // is read: a 100 by 50 source with a 64 by 64 destination is converted as 64 by 50. Both
    // pictures have passed check_request, so the smaller sides are still at least kMinSide.
    part.width[0] = std::min(src->width[0], dst->width[0]);
    part.height[0] = std::min(src->height[0], dst->height[0]);
    return follow_route(kRoutes, part, *dst);
  }
  return follow_route(kRoutes, *src, *dst);
}

// Does not read the standards recorded in the pictures; a direct caller chooses the standard by
// calling this function. Coming from qimgp_csc, the request is checked a second time with the same
// answer.
int32_t qimgp_csc_bt601_fr(const qimgp_img* src, const qimgp_img* dst) {
  const int32_t refusal = check_request(*src, *dst);
  return refusal != 0 ? refusal : follow_route(kBt601FullRangeRoutes, *src, *dst);
}

// Unlike the full-range BT.601 entry, this one wants equal sizes and checks them first: 100 by 50
// into 64 by 50 is a parameter error, even where a side is also below the minimum.
int32_t qimgp_csc_bt709(const qimgp_img* src, const qimgp_img* dst) {
  const int32_t refusal = size_of(*src) != size_of(*dst) ? QIMGP_ERR_PARAM : check_request(*src, *dst);
  return refusal != 0 ? refusal : follow_route(kBt709Routes, *src, *dst);
}

// Has no table, so each pair of different formats is unsupported; equal formats get the same
// parameter error as elsewhere.
int32_t qimgp_csc_bt709_fr(const qimgp_img* src, const qimgp_img* dst) {
  return src->cs == dst->cs ? QIMGP_ERR_PARAM : QIMGP_ERR_UNSUPPORTED;
}
