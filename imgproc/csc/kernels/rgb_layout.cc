// From one RGB format, or from grey, to another.
#include "imgproc/csc/kernels/rgb_pixel.h"
#include "imgproc/picture.h"

namespace vorlex::csc {
namespace {

struct Grey {
  static constexpr int kBytes = 1;
  static constexpr Format kFormat = one_plane(kBytes);

  static VORLEX_INLINE Rgb load(const uint8_t* from) {
    const auto level = simd::load<Samples>(from);
    return {level, level, level};
  }
};

// x counts pixels, and each format scales it to its own bytes: from RGB888 to RGB565, pixel 16 is
// read at byte 48 and written at byte 32.
template <class From, class To>
void repack(const Conversion& job) {
  for_each_block(job, From::kFormat, To::kFormat, [](const Rows& rows, ptrdiff_t x) {
    To::store(rows.out[0][0] + x * To::kBytes, From::load(rows.in[0][0] + x * From::kBytes));
  });
}

// Exchanging two channels is its own inverse, so one kernel serves both directions under two
// names. The strides of the job are not used: rows are taken as packed, 40 bytes for a width of
// 10. Rgb carries no alpha, so the fourth byte comes out as 255 whatever it was.
void exchange_red_and_blue(const Conversion& job) {
  const ptrdiff_t stride = ptrdiff_t{4} * job.size[0].width;
  repack<Bgra8888, Rgba8888>({{{job.src[0].data, stride}}, {{job.dst[0].data, stride}}, {job.size[0]}});
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

QIMGP_CSC_KERNEL(qimgp_csc_yuv400_to_rgb565, in_whole_pixels<1, 2, repack<Grey, Rgb565>>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv400_to_rgb888, repack<Grey, Rgb888>)
QIMGP_CSC_KERNEL(qimgp_csc_rgb565_to_rgba8888, in_whole_pixels<2, 4, repack<Rgb565, Rgba8888>>)
QIMGP_CSC_KERNEL(qimgp_csc_rgb888_to_rgb565, in_whole_pixels<1, 2, repack<Rgb888, Rgb565>>)
QIMGP_CSC_KERNEL(qimgp_csc_rgba8888_to_rgb565, in_whole_pixels<4, 2, repack<Rgba8888, Rgb565>>)
QIMGP_CSC_KERNEL(qimgp_csc_bgra8888_to_rgba8888, exchange_red_and_blue)
VORLEX_ALIAS(qimgp_csc_rgba8888_to_bgra8888, qimgp_csc_bgra8888_to_rgba8888);

void qimgp_csc_8b8b8b8b_unpack(const qimgp_img* src, const qimgp_img* dst) {
  Conversion job = {{plane_of(*src, 0)}, {}, {size_of(*src)}};
  // All three planes take the stride of the first. The fourth byte of each pixel has no plane to
  // go to and is dropped.
  for (int p = 0; p < kPlanes; ++p) job.dst[p] = {dst->plane[p], dst->stride[0]};
  for_each_block(job, Rgba8888::kFormat, planar(1, 1), [](const Rows& rows, ptrdiff_t x) {
    const auto bytes = simd::load_planes<4, Samples>(rows.in[0][0] + 4 * x);
    for (int p = 0; p < kPlanes; ++p) simd::store(rows.out[p][0] + x, bytes[p]);
  });
}

void qimgp_csc_8b8b8b8b_pack(const qimgp_img* src, const qimgp_img* dst) {
  // The destination's own stride is not read: its rows are packed, at 4 bytes for each pixel of
  // the source's width.
  Conversion job = {{}, {{dst->plane[0], ptrdiff_t{4} * src->width[0]}}, {size_of(*src)}};
  for (int p = 0; p < kPlanes; ++p) job.src[p] = {src->plane[p], src->stride[0]};
  for_each_block(job, planar(1, 1), Rgba8888::kFormat, [](const Rows& rows, ptrdiff_t x) {
    const auto plane = [&](int p) { return simd::load<Samples>(rows.in[p][0] + x); };
    // No fourth plane is read; the store fills that byte with 255.
    Rgba8888::store(rows.out[0][0] + 4 * x, {plane(0), plane(1), plane(2)});
  });
}
