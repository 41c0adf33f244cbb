// From one YUV layout to another.
#include "imgproc/csc/kernels/yuv_layout.h"

#include <algorithm>

#include "imgproc/csc/kernels/rows.h"
#include "imgproc/scale/copy.h"
#include "platform/math.h"

namespace vorlex::csc {

using scaling::copy_bytes;
using simd::as, simd::load, simd::load_planes, simd::store;

namespace {

// Moves YUV samples between planar, semi-planar and packed layouts, reducing or repeating chroma
// and cutting bit depth where the two layouts differ. A conversion receives a Conversion, usually
// passes luma through copy_luma, and gives the chroma planes to a helper that knows only planes
// and sizes. The helpers mostly walk the picture with for_each_block, whose two Format arguments
// describe the bytes taken and produced. The kernel macros further down bind the conversions to
// public names, and the plain functions after them expose single helpers. Differences in U and V
// order are met by wrappers and aliases around the same bodies.
constexpr Format kTwoPlanes = {{{1}, {1}}};

// Row n of the view is row 2n of the plane. The view carries no size, so the caller has to halve
// the height itself.
ConstPlane even_rows(ConstPlane plane) { return {plane.data, 2 * plane.stride}; }

// `size` is the source's. Rounding up keeps the last row of an odd height: 5 rows leave rows 0, 2
// and 4.
void keep_even_rows(ConstPlane src, Plane dst, Size size) {
  copy_bytes(even_rows(src), dst, {size.width, half_up(size.height)});
}

// `size` is the destination's, whose height may be odd.
void double_rows(ConstPlane src, Plane dst, Size size) {
  // With a width of zero and some height, the loop would still hand memcpy the row pointers of a
  // plane that may not exist.
  if (size.empty()) return;
  // Integer division uses a source row twice, except the last one when the height is odd: 5 rows
  // come from 0, 0, 1, 1, 2.
  for (int y = 0; y < size.height; ++y) std::memcpy(dst.row(y), src.row(y / 2), size.width);
}

// `size` is the source's. One sample of each 2x2 square survives and nothing is averaged. An odd
// last column or row still yields a sample, so 5x5 becomes 3x3.
void keep_top_left(ConstPlane src, Plane dst, Size size) {
  if (size.empty()) return;
  const Size kept = {size.width / 2, half_up(size.height)};
  src = even_rows(src);
  for_each_block({{src}, {dst}, {kept}}, one_plane(2), one_plane(1), [](const Rows& rows, ptrdiff_t x) {
    store(rows.out[0][0] + x, load_planes<2, Samples>(rows.in[0][0] + 2 * x)[0]);
  });
  // The odd last column has no neighbour to form a pair with, so the blocks leave it out. At width
  // 5, kept.width is 2 and column 4 goes to column 2. The stride of `src` is already doubled here.
  if (size.width % 2 != 0) copy_bytes(src.at(size.width - 1, 0), dst.at(kept.width, 0), {1, kept.height});
}

// Samples are ten bits at the low end of 16-bit words. The shift truncates: 1023 becomes 255, and
// 3 becomes 0.
void reduce_depth(ConstPlane src, Plane dst, Size size) {
  // An odd byte stride is cut to whole words, so 101 counts as 100.
  src.stride -= src.stride % 2;
  for_each_block({{src}, {dst}, {size}}, one_plane(2), one_plane(1), [](const Rows& rows, ptrdiff_t x) {
    const auto shifted = [&](ptrdiff_t at) { return as<uint8_t>(load<Words>(rows.in[0][0] + 2 * at) >> 2); };
    // The shifted sample sits in the low byte of its word, which is the even byte. Two loads of
    // words are needed to fill one block of bytes.
    store(rows.out[0][0] + x, simd::unzip_even(shifted(x), shifted(x + kBlock / 2)));
  });
}

void copy_luma(const Conversion& job) { copy_bytes(job.src[0], job.dst[0], job.size[0]); }

// kChroma is given the size of the source plane. double_rows measures by the destination, so it
// cannot be plugged in here.
template <void kChroma(ConstPlane, Plane, Size)>
void plane_by_plane(const Conversion& job) {
  copy_luma(job);
  for (const int p : {1, 2}) kChroma(job.src[p], job.dst[p], job.size[p]);
}

void yuv420_to_yuv422n(const Conversion& job) {
  copy_luma(job);
  for (const int p : {1, 2}) {
    // Twice the chroma height can exceed an odd luma height: 5 luma rows have 3 chroma rows, and
    // the minimum gives 5 rows, not 6.
    double_rows(job.src[p], job.dst[p], {job.size[p].width, std::min(2 * job.size[p].height, job.size[0].height)});
  }
}

void planar_to_semi_planar(const Conversion& job) {
  copy_luma(job);
  interleave(job.src[1], job.src[2], job.dst[1], job.size[1]);
}

void semi_planar_to_planar(const Conversion& job) {
  copy_luma(job);
  separate(job.src[1], job.dst[1], job.dst[2], job.size[1]);
}

void exchange_chroma(const Conversion& job) {
  copy_luma(job);
  exchange_pair_bytes(job.src[1], job.dst[1], job.size[1]);
}

// Neither picture has padding, whatever its strides say. The chroma rows have no room for an odd last column.
void yuyv_to_yuv420(const Conversion& job) {
  const auto [width, height] = job.size[0];
  // Four bytes hold two pixels, so an odd width still fills its last group: width 5 makes source
  // rows of 12 bytes, but chroma rows of 2.
  const ConstPlane src = {job.src[0].data, ptrdiff_t{4} * half_up(width)};
  const Plane luma = {job.dst[0].data, width};
  const Conversion groups = {
      {src}, {luma, {job.dst[1].data, width / 2}, {job.dst[2].data, width / 2}}, {{width & ~1, height}}};
  for_each_block(groups, one_plane(4, 2), planar(2, 2), [](const Rows& rows, ptrdiff_t x) {
    const auto upper = load_planes<2, Samples>(rows.in[0][0] + 2 * x);
    const auto lower = load_planes<2, Samples>(rows.in[0][1] + 2 * x);
    // Chroma of the two rows is averaged downwards, 100 and 103 giving 101. A 16-bit lane then
    // holds U in its low byte and V in its high byte, which the mask and the shift below pull
    // apart.
    const Words pairs = as<uint16_t>(simd::avg_floor(upper[1], lower[1]));
    store(rows.out[0][0] + x, upper[0]);
    store(rows.out[0][1] + x, lower[0]);
    simd::store_narrow(rows.out[1][0] + (x >> 1), as<int16_t>(pairs & 255));
    simd::store_narrow(rows.out[2][0] + (x >> 1), as<int16_t>(pairs >> 8));
  });
  // The groups end at an even width, so the last luma sample is copied alone and its chroma is
  // dropped. At width 5 it is byte 8 of the source row.
  if (width % 2 == 1) copy_bytes(src.at(2 * (width - 1), 0), luma.at(width - 1, 0), {1, height});
}

void ten_to_eight_bits(const Conversion& job) {
  const Size luma = job.size[0];
  reduce_depth(job.src[0], job.dst[0], luma);
  // Chroma sizes are derived from luma, rounded up; the ones in the job are not consulted.
  for (const int p : {1, 2}) reduce_depth(job.src[p], job.dst[p], {half_up(luma.width), half_up(luma.height)});
}

}  // namespace

void interleave(ConstPlane first, ConstPlane second, Plane pairs, Size size) {
  for_each_block({{first, second}, {pairs}, {size}}, kTwoPlanes, one_plane(2), [](const Rows& rows, ptrdiff_t x) {
    simd::store_interleaved(rows.out[0][0] + 2 * x, load<Samples>(rows.in[0][0] + x), load<Samples>(rows.in[1][0] + x));
  });
}

void separate(ConstPlane pairs, Plane first, Plane second, Size size) {
  for_each_block({{pairs}, {first, second}, {size}}, one_plane(2), kTwoPlanes, [](const Rows& rows, ptrdiff_t x) {
    const auto bytes = load_planes<2, Samples>(rows.in[0][0] + 2 * x);
    store(rows.out[0][0] + x, bytes[0]);
    store(rows.out[1][0] + x, bytes[1]);
  });
}

void exchange_pair_bytes(ConstPlane src, Plane dst, Size size) {
  for_each_block({{src}, {dst}, {size}}, one_plane(2), one_plane(2), [](const Rows& rows, ptrdiff_t x) {
    // Both bytes of the pairs are in registers before the store, which is what allows a block to
    // be written over itself.
    const auto bytes = load_planes<2, Samples>(rows.in[0][0] + 2 * x);
    simd::store_interleaved(rows.out[0][0] + 2 * x, bytes[1], bytes[0]);
  });
}

}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_yv12, to_vu<plane_by_plane<copy_bytes>>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_nv12, planar_to_semi_planar)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_nv21, from_vu<planar_to_semi_planar>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_yuv422n, yuv420_to_yuv422n)
QIMGP_CSC_KERNEL(qimgp_csc_yuv422n_to_yuv420, plane_by_plane<keep_even_rows>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv422n_to_yv12, to_vu<plane_by_plane<keep_even_rows>>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv444_to_yuv420, plane_by_plane<keep_top_left>)
QIMGP_CSC_KERNEL(qimgp_csc_nv12_to_yuv420, semi_planar_to_planar)
QIMGP_CSC_KERNEL(qimgp_csc_nv12_to_yv12, to_vu<semi_planar_to_planar>)
QIMGP_CSC_KERNEL(qimgp_csc_nv21_to_nv12, exchange_chroma)
QIMGP_CSC_KERNEL(qimgp_csc_yuyv_to_yuv420, yuyv_to_yuv420)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420Planar16_to_yuv420Planar, ten_to_eight_bits)
VORLEX_ALIAS(qimgp_csc_yv16_to_yv12, qimgp_csc_yuv422n_to_yuv420);
// Going from V first to U first crosses the planes just as the opposite direction does, so one
// kernel serves both.
VORLEX_ALIAS(qimgp_csc_yv16_to_yuv420, qimgp_csc_yuv422n_to_yv12);
VORLEX_ALIAS(qimgp_csc_nv21_to_yv12, qimgp_csc_nv12_to_yuv420);
VORLEX_ALIAS(qimgp_csc_nv21_to_yuv420, qimgp_csc_nv12_to_yv12);

void qimgp_csc_2x2_to_1x1(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride, int32_t dst_stride,
                          uint8_t* dst) {
  keep_top_left({src, src_stride}, {dst, dst_stride}, {width, height});
}

void qimgp_csc_1x1_to_1x2(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride, int32_t dst_stride,
                          uint8_t* dst) {
  // double_rows measures the destination, hence twice the source height.
  double_rows({src, src_stride}, {dst, dst_stride}, {width, 2 * height});
}

void qimgp_csc_1x2_to_1x1(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride, int32_t dst_stride,
                          uint8_t* dst) {
  keep_even_rows({src, src_stride}, {dst, dst_stride}, {width, height});
}

void qimgp_csc_8b8b_pck(const uint8_t* a, const uint8_t* b, int32_t width, int32_t height, int32_t stride_a,
                        int32_t stride_b, int32_t dst_stride, uint8_t* dst) {
  interleave({a, stride_a}, {b, stride_b}, {dst, dst_stride}, {width, height});
}

void qimgp_csc_8b8b_unpck(const uint8_t* src, int32_t row_bytes, int32_t height, int32_t src_stride, int32_t stride_a,
                          int32_t stride_b, uint8_t* a, uint8_t* b) {
  separate({src, src_stride}, {a, stride_a}, {b, stride_b}, {row_bytes / 2, height});
  // A trailing odd byte is the first half of a pair and belongs to `a`: of 5 bytes, byte 4 goes to
  // a[2].
  if (row_bytes % 2 == 1) copy_bytes({src + row_bytes - 1, src_stride}, {a + row_bytes / 2, stride_a}, {1, height});
}

void qimgp_csc_swap_8byte8(uint8_t* bytes, int32_t count_a, int32_t count_b) {
  // Only the low 16 bits of each count matter. The product is rounded up to whole pairs and is at
  // least one pair: 3 by 5 is 15 bytes, hence 8 pairs, and the buffer has to hold 16 bytes.
  const int pairs = half_up(static_cast<int16_t>(count_a) * static_cast<int16_t>(count_b));
  exchange_pair_bytes({bytes, 0}, {bytes, 0}, {std::max(pairs, 1), 1});
}
