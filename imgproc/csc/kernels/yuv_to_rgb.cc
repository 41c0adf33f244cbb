// YUV to RGB in BT.601 limited range.
#include "imgproc/csc/kernels/yuv_source.h"

namespace vorlex::csc {
namespace {

// Instantiates one conversion template for the combinations of YUV source, pixel format and colour
// matrix that have a public name. A kernel call arrives as a Conversion, for_each_block walks it
// with the formats of both sides, and convert_block does the work at each column position. Nothing
// is decided at run time about layout or matrix: they are template arguments, so a new combination
// needs only another macro line. P010 is the exception that adjusts its job first, and Rgba5658
// changes just the final store.
template <class Source, class Pixel, class Matrix = Bt601>
void yuv_to_rgb(const Conversion& job) {
  // x counts pixels, not bytes; the source and pixel types scale it to their own offsets. The
  // lambda captures nothing, since all that varies between kernels is in its template arguments.
  for_each_block(job, Source::kFormat, Pixel::kFormat,
                 [](const Rows& rows, ptrdiff_t x) { convert_block<Source, Pixel, Matrix>(rows, x); });
}

// Rows of words start on whole words.
void p010_to_rgba(const Conversion& job) {
  // The job is the caller's and const, so the strides are adjusted in a copy. The copy's planes
  // still point at the same pixels.
  Conversion rounded = job;
  // With an odd stride, row 1 would begin in the middle of a word and P010 would join the high
  // byte of one sample to the low byte of the next. The remainder takes the sign of the stride, so
  // 1283 becomes 1282 and -1283 becomes -1282.
  for (ConstPlane& plane : rounded.src) plane.stride -= plane.stride % 2;
  yuv_to_rgb<P010, Rgba8888>(rounded);
}

// Four bytes that hold no more than a 16-bit pixel would.
struct Rgba5658 : Rgba8888 {
  // This hides the inherited store by name and is not virtual. It takes effect because
  // convert_block calls Pixel::store on the exact type it was given; the pixel size and format
  // remain those of Rgba8888.
  static VORLEX_INLINE void store(uint8_t* to, const Rgb& pixels) {
    // The low 3, 2 and 3 bits are cleared and not filled again, so white is stored as 248, 252,
    // 248. Alpha is left to the base store.
    Rgba8888::store(to, {pixels.r & 0xF8, pixels.g & 0xFC, pixels.b & 0xF8});
  }
};

}  // namespace

// This entry lives inside vorlex::csc, while those below are at global scope. It alone uses
// Rgba5658 and Bt601Tiled, so a change to how either is used here leaves the other kernels as they
// are.
QIMGP_CSC_WIDE_KERNEL(nv12_to_rgba8888_as_t8x8, yuv_to_rgb<Nv12, Rgba5658, Bt601Tiled>)

}  // namespace vorlex::csc

using namespace vorlex::csc;

// The entries are regular except in a few places. The yv12 ones reuse the Yuv420 source through
// from_vu, since only whole planes trade places, whereas nv21 has its own source because the order
// lies within byte pairs. nv21_to_rgb565 is the one entry with Bt601Coarse, so its output need not
// match that of its neighbours. The yuv422w entries go through in_whole_pixels, and p010le goes
// through p010_to_rgba for its stride rounding.
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_rgb565, yuv_to_rgb<Yuv420, Rgb565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_bgr565, yuv_to_rgb<Yuv420, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_rgb888, yuv_to_rgb<Yuv420, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_bgr888, yuv_to_rgb<Yuv420, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_rgba8888, yuv_to_rgb<Yuv420, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_bgra8888, yuv_to_rgb<Yuv420, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_argb8888, yuv_to_rgb<Yuv420, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_abgr8888, yuv_to_rgb<Yuv420, Abgr8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_rgb565, from_vu<yuv_to_rgb<Yuv420, Rgb565>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_bgr565, from_vu<yuv_to_rgb<Yuv420, Bgr565>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_rgb888, from_vu<yuv_to_rgb<Yuv420, Rgb888>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_bgr888, from_vu<yuv_to_rgb<Yuv420, Bgr888>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_rgba8888, from_vu<yuv_to_rgb<Yuv420, Rgba8888>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_bgra8888, from_vu<yuv_to_rgb<Yuv420, Bgra8888>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_argb8888, from_vu<yuv_to_rgb<Yuv420, Argb8888>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yv12_to_abgr8888, from_vu<yuv_to_rgb<Yuv420, Abgr8888>>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_rgb565, yuv_to_rgb<Yuv422N, Rgb565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_bgr565, yuv_to_rgb<Yuv422N, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_rgb888, yuv_to_rgb<Yuv422N, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_bgr888, yuv_to_rgb<Yuv422N, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_rgba8888, yuv_to_rgb<Yuv422N, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_bgra8888, yuv_to_rgb<Yuv422N, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_argb8888, yuv_to_rgb<Yuv422N, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422n_to_abgr8888, yuv_to_rgb<Yuv422N, Abgr8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_rgb565, yuv_to_rgb<Yuv444, Rgb565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_bgr565, yuv_to_rgb<Yuv444, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_rgb888, yuv_to_rgb<Yuv444, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_bgr888, yuv_to_rgb<Yuv444, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_rgba8888, yuv_to_rgb<Yuv444, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_bgra8888, yuv_to_rgb<Yuv444, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_argb8888, yuv_to_rgb<Yuv444, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv444_to_abgr8888, yuv_to_rgb<Yuv444, Abgr8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_rgb565, yuv_to_rgb<Nv12, Rgb565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_bgr565, yuv_to_rgb<Nv12, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_rgb888, yuv_to_rgb<Nv12, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_bgr888, yuv_to_rgb<Nv12, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_rgba8888, yuv_to_rgb<Nv12, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_bgra8888, yuv_to_rgb<Nv12, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_argb8888, yuv_to_rgb<Nv12, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv12_to_abgr8888, yuv_to_rgb<Nv12, Abgr8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_rgb565, yuv_to_rgb<Nv21, Rgb565, Bt601Coarse>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_bgr565, yuv_to_rgb<Nv21, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_rgb888, yuv_to_rgb<Nv21, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_bgr888, yuv_to_rgb<Nv21, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_rgba8888, yuv_to_rgb<Nv21, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_bgra8888, yuv_to_rgb<Nv21, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_argb8888, yuv_to_rgb<Nv21, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_abgr8888, yuv_to_rgb<Nv21, Abgr8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_rgb565, yuv_to_rgb<Uyvy, Rgb565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_bgr565, yuv_to_rgb<Uyvy, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_rgb888, yuv_to_rgb<Uyvy, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_bgr888, yuv_to_rgb<Uyvy, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_rgba8888, yuv_to_rgb<Uyvy, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_bgra8888, yuv_to_rgb<Uyvy, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_argb8888, yuv_to_rgb<Uyvy, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_uyvy_to_abgr8888, yuv_to_rgb<Uyvy, Abgr8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_rgb565, yuv_to_rgb<Yuyv, Rgb565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_bgr565, yuv_to_rgb<Yuyv, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_rgb888, yuv_to_rgb<Yuyv, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_bgr888, yuv_to_rgb<Yuyv, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_rgba8888, yuv_to_rgb<Yuyv, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_bgra8888, yuv_to_rgb<Yuyv, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_argb8888, yuv_to_rgb<Yuyv, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuyv_to_abgr8888, yuv_to_rgb<Yuyv, Abgr8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422w_to_rgb565, in_whole_pixels<1, 2, yuv_to_rgb<Yuv422W, Rgb565>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv422w_to_bgr565, in_whole_pixels<1, 2, yuv_to_rgb<Yuv422W, Bgr565>>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_p010le_to_rgba8888, p010_to_rgba)
