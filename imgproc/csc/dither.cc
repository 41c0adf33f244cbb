// Dithered conversion to 16-bit RGB.
//
// Nothing is allocated. The dithered luma waits in the right half of each destination row, and the conversion, going
// from the left, never catches up with what it has still to read:
//
//   | converted pixels ->        |        luma still to read |  padding, untouched
#include <algorithm>
#include <cstdlib>

#include "imgproc/csc/routes.h"
#include "imgproc/picture.h"
#include "imgproc/scale/copy.h"

namespace vorlex::csc {
namespace {

// The rows at the foot of a colour picture that stay as they are.
constexpr int kPlainRows = 4;

// qimgp_dit_8b copies the luma to dst and dithers it there, so the source keeps its samples unless
// both planes start at the same address. A picture less than 5 wide or 3 high is only copied.
void dither_luma(ConstPlane src, Plane dst, Size size) {
  qimgp_dit_8b(src.data, size.width, size.height, static_cast<int32_t>(src.stride), static_cast<int32_t>(dst.stride),
               dst.data);
}

template <qimgp_csc_fn kPlain, int kPlainFoot = kPlainRows>
void dithered(const Conversion& job) {
  if (job.size[0].empty()) return;
  const auto [width, height] = job.size[0];
  // A picture of 10 rows has a body of 6. One of 3 rows has a body of 0, so all its rows are
  // copied undithered.
  const int body = std::max(height - kPlainFoot, 0);
  // The luma starts width bytes into each row and shares the destination's stride. With a width of
  // 8, pixel 4 goes to bytes 8 and 9, which held samples 0 and 1, while its own sample is in byte
  // 12.
  const Plane luma = job.dst[0].at(width, 0);
  dither_luma(job.src[0], luma, {width, body});
  if (body < height) scaling::copy_bytes(job.src[0].at(0, body), luma.at(0, body), {width, height - body});
  run(kPlain, {{luma, job.src[1], job.src[2]}, {job.dst[0]}, {job.size[0]}});
}

// The result stays YUV, so the chroma is only copied, and by its own sizes: unlike dithered(),
// this reads all three entries of job.size.
void dither_yuv420(const Conversion& job) {
  dither_luma(job.src[0], job.dst[0], job.size[0]);
  for (const int p : {1, 2}) scaling::copy_bytes(job.src[p], job.dst[p], job.size[p]);
}

constexpr Route kRoutes[] = {
    {QIMGP_CS_YUV420, QIMGP_CS_RGB565, qimgp_csc_yuv420_to_rgb565_dither},
    {QIMGP_CS_YUV420, QIMGP_CS_BGR565, qimgp_csc_yuv420_to_bgr565_dither},
    {QIMGP_CS_YUV420, QIMGP_CS_YUV420, call_kernel<dither_yuv420>},
    {QIMGP_CS_YUV400, QIMGP_CS_RGB565, qimgp_csc_yuv400_to_rgb565_dither},
    {QIMGP_CS_YUV422N, QIMGP_CS_RGB565, qimgp_csc_yuv422n_to_rgb565_dither},
    {QIMGP_CS_YUV422N, QIMGP_CS_BGR565, qimgp_csc_yuv422n_to_bgr565_dither},
    {QIMGP_CS_YUV444, QIMGP_CS_RGB565, qimgp_csc_yuv444_to_rgb565_dither},
    {QIMGP_CS_YUV444, QIMGP_CS_BGR565, qimgp_csc_yuv444_to_bgr565_dither},
    {QIMGP_CS_YV12, QIMGP_CS_RGB565, call_kernel<dithered<qimgp_csc_yv12_to_rgb565>>},
    {QIMGP_CS_YV12, QIMGP_CS_BGR565, call_kernel<dithered<qimgp_csc_yv12_to_bgr565>>},
    {QIMGP_CS_YUV422W, QIMGP_CS_RGB565, qimgp_csc_yuv422w_to_rgb565_dither},
    {QIMGP_CS_YUV422W, QIMGP_CS_BGR565, qimgp_csc_yuv422w_to_bgr565_dither},
    {QIMGP_CS_RGB888, QIMGP_CS_RGB565, qimgp_csc_rgb888_to_rgb565_dither},
};

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

// The stride is made even before the luma is laid out. The plain kernel rounds only its
// destination stride, so with an odd 101 row 3 of the luma would be counted from byte 303 and row
// 3 of the pixels from 300.
QIMGP_CSC_KERNEL(qimgp_csc_yuv400_to_rgb565_dither, in_whole_pixels<1, 2, dithered<qimgp_csc_yuv400_to_rgb565, 0>>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_rgb565_dither, dithered<qimgp_csc_yuv420_to_rgb565>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_bgr565_dither, dithered<qimgp_csc_yuv420_to_bgr565>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv422n_to_rgb565_dither, dithered<qimgp_csc_yuv422n_to_rgb565>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv422n_to_bgr565_dither, dithered<qimgp_csc_yuv422n_to_bgr565>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv422w_to_rgb565_dither, in_whole_pixels<1, 2, dithered<qimgp_csc_yuv422w_to_rgb565>>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv422w_to_bgr565_dither, in_whole_pixels<1, 2, dithered<qimgp_csc_yuv422w_to_bgr565>>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv444_to_rgb565_dither, dithered<qimgp_csc_yuv444_to_rgb565>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv444_to_bgr565_dither, dithered<qimgp_csc_yuv444_to_bgr565>)

int32_t qimgp_csc_dither(const qimgp_img* src, const qimgp_img* dst) {
  // The luma ends 2 * width bytes into a row, so the stride must span that much in either
  // direction. For a width of 8, strides of 16 and -16 pass, while 15 gives 7 and is refused.
  if (is_rgb565(dst->cs) && std::abs(dst->stride[0] / 2) < src->width[0]) return QIMGP_ERR_UNSUPPORTED;
  return follow_route(kRoutes, *src, *dst);
}
