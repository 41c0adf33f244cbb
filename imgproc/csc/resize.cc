// Scaling and conversion in one call.
#include <algorithm>
#include <cstring>

#include "imgproc/csc/kernels/reduce_to_rgb.h"
#include "imgproc/csc/routes.h"
#include "imgproc/picture.h"
#include "imgproc/scale/kernels/bilinear.h"
#include "imgproc/scale/kernels/passes.h"
#include "platform/heap/buffer.h"
#include "platform/math.h"

namespace vorlex::csc {
namespace {

using scaling::BilinearAxis, scaling::k8b, scaling::Ratio, scaling::Taps;

// Scales a picture and changes its format in one call, choosing the work from a table of format
// pairs. For RGB565, scale_to_rgb565 either shrinks and converts in one step or scales three
// planes into scratch memory and converts those; PlanarSource and TiledSource hide how the input
// is stored. RGB888 from YUV420 is resampled piece by piece through a small stack buffer. Other
// routes scale luma alone, or scale into a temporary picture and run the ordinary conversion on
// it. The RGB565 drivers take their scratch from the caller, and the route sizes it with
// scratch_size, which has to agree with the layout used there.
Size halved(Size size) { return {size.width / 2, size.height / 2}; }

// Converts planes whose chroma sides are rounded down. An odd last column or row takes the chroma next to it.
void convert_scaled(const ConstPlane (&planes)[3], Size size, Plane dst) {
  const auto convert = [&](int x, int y, Size part) {
    if (part.empty()) return;
    // Parts start at 0 or at the even width, so x / 2 - 1 is the last chroma column: at width 5
    // the odd part starts at x = 4 and takes column 1 of 2. The maximum covers x = 0. Rows work
    // the same way.
    const int chroma_x = std::max(x / 2 - 1, 0);
    const int chroma_y = std::max(y / 2 - 1, 0);
    run(qimgp_csc_yuv420_to_rgb565,
        {{planes[0].at(x, y), planes[1].at(chroma_x, chroma_y), planes[2].at(chroma_x, chroma_y)},
         {dst.at(2 * x, y)},
         {part}});
  };
  // Clearing the lowest bit gives the part with complete chroma, and the bit itself is the size of
  // the remainder: 5 splits into 4 and 1. The four parts do not overlap, and empty ones return at
  // once.
  const Size even = {size.width & ~1, size.height & ~1};
  const Size odd = {size.width & 1, size.height & 1};
  convert(0, 0, even);
  convert(even.width, 0, {odd.width, even.height});
  convert(0, even.height, {even.width, odd.height});
  convert(even.width, even.height, odd);
}

// The two kinds of source on the way to RGB565.
struct PlanarSource {
  // Views of the caller's pixels, which have to outlive this object.
  ConstPlane planes[3];
  Size luma, chroma;

  explicit PlanarSource(const Conversion& job)
      : planes{job.src[0], job.src[1], job.src[2]}, luma(job.size[0]), chroma(job.size[1]) {}

  void reduce(const Reduction& reduction, Plane dst) const { reduce_to_rgb565(planes, reduction, dst); }

  void scale_width(int plane, Taps columns, Plane dst, Size size) const {
    scaling::scale_width(k8b, planes[plane], columns, {dst, size});
  }
};

// The strides are the widths that the tiles were laid out for.
struct TiledSource {
  // The second plane holds both chroma components as byte pairs, hence two planes where
  // PlanarSource has three.
  TiledPlane planes[2];
  Size luma, chroma;

  // `luma` is declared before `chroma`, so it is already set when the chroma width is derived from
  // it. Reordering the members would break that.
  explicit TiledSource(const Conversion& job) : luma(job.size[0]), chroma{luma.width / 2, job.size[1].height} {
    for (const int p : {0, 1}) planes[p] = {job.src[p].data, {static_cast<int>(job.src[p].stride), job.size[p].height}};
  }

  void reduce(const Reduction& reduction, Plane dst) const { reduce_to_rgb565(planes[0], planes[1], reduction, dst); }

  void scale_width(int plane, Taps columns, Plane dst, Size size) const {
    if (plane == 0) return scaling::scale_tiled_width(planes[0], 0, 1, columns, dst, size);
    // Planes 1 and 2 are both in the paired plane: plane - 1 is the byte within the pair and 2 the
    // distance between samples of one component.
    scaling::scale_tiled_width(planes[1], plane - 1, 2, columns, dst, size);
  }
};

Reduction plan_reduction(Size luma, Size chroma, Size to) {
  const Size half = halved(to);
  const Ratio across = Ratio::of(luma.width, to.width);
  const Ratio down = Ratio::of(luma.height, to.height);
  // When luma shrinks by whole factors in both directions, chroma takes the same factors instead
  // of its own ratio. For luma 9 to 3 the factor is 3, although 5 chroma columns going to 1 would
  // give 5.
  if (across.rest == 0 && down.rest == 0) {
    return {across, down, {half.width, across.whole, 0}, {half.height, down.whole, 0}, true};
  }
  return {across, down, Ratio::of(chroma.width, half.width), Ratio::of(chroma.height, half.height), false};
}

// Room for the three scaled planes, and for the largest of them after the horizontal pass.
int64_t scratch_size(const qimgp_img& src, Size to) {
  const Size half = halved(to);
  // The sum is 64-bit because its products can exceed 32 bits. A 100x100 source with 50 chroma
  // rows going to 200x200 needs 40000 for luma, 20000 for chroma and 20000 for the pass between,
  // 80000 in all.
  return int64_t{to.width} * to.height + int64_t{2} * half.width * half.height +
         std::max(int64_t{to.width} * src.height[0], int64_t{half.width} * src.height[1]);
}

template <class Source>
int32_t scale_to_rgb565(const Source& src, Size to, Plane dst, uint8_t* scratch, int32_t option) {
  const Size half = halved(to);
  // Beyond empty sources, this refuses a target under 2 pixels either way, whose halved chroma
  // would be empty and would leave the ratios dividing by zero.
  if (src.luma.empty() || src.chroma.empty() || half.empty()) return QIMGP_ERR_PARAM;
  // The direct path needs luma to shrink in both directions and chroma not to grow in either. It
  // leaves `scratch` untouched. Anything else, such as narrower but taller, takes the two passes
  // below.
  if (to.width < src.luma.width && to.height < src.luma.height && half.width <= src.chroma.width &&
      half.height <= src.chroma.height) {
    src.reduce(plan_reduction(src.luma, src.chroma, to), dst);
    return 0;
  }

  const bool linear = option == QIMGP_OPT_MOD1;
  const Plane luma = {scratch, to.width};
  // The planes are packed one after another without padding: luma, u, v, then the intermediate
  // rows. scratch_size counts exactly these.
  const Plane u = {luma.row(to.height), half.width};
  const Plane v = u.at(0, half.height);
  const auto scale = [&](int plane, Size from, Plane scaled, Size size) {
    // The three planes share this area in turn, so a plane has to finish its vertical pass before
    // the next begins. It has the target's width but still the source's height.
    const Plane between = {v.row(half.height), size.width};
    src.scale_width(plane, Taps::between(from.width, size.width, linear), between, {size.width, from.height});
    scaling::scale_height(k8b, between, Taps::between(from.height, size.height, linear), {scaled, size});
  };
  scale(0, src.luma, luma, to);
  scale(1, src.chroma, u, half);
  scale(2, src.chroma, v, half);
  // Conversion comes last because it needs all three planes at their final size.
  convert_scaled({luma, u, v}, to, dst);
  return 0;
}

void resample_to_rgb888(const Conversion& job, Size to) {
  // There is no result to report, so an empty side leaves the destination as it was.
  if (to.empty() || job.size[0].empty() || job.size[1].empty()) return;
  const auto across = BilinearAxis::between(job.size[0].width, to.width);
  const auto down = BilinearAxis::between(job.size[0].height, to.height);
  // Half of a one-pixel width rounds down to zero, so the chroma axis is held at one column or
  // more.
  const auto chroma_across = BilinearAxis::between(job.size[1].width, std::max(to.width / 2, 1));
  const auto chroma_down = BilinearAxis::between(job.size[1].height, half_up(to.height));

  // Both sides are even, so every piece starts on a whole chroma sample and x / 2 and y / 2 are
  // exact. A width of 600 is cut into 256, 256 and 88.
  constexpr Size kPiece = {256, 32};
  uint8_t samples[kPiece.width * kPiece.height * 3 / 2];
  const Plane luma = {samples, kPiece.width};
  // The chroma planes lie side by side below luma and share its stride of 256: 128 columns each,
  // 16 rows. That is the extra half in the buffer size.
  const Plane chroma[] = {luma.at(0, kPiece.height), luma.at(kPiece.width / 2, kPiece.height)};
  for (int y = 0; y < to.height; y += kPiece.height) {
    for (int x = 0; x < to.width; x += kPiece.width) {
      const Size piece = {std::min(kPiece.width, to.width - x), std::min(kPiece.height, to.height - y)};
      // The axes span the whole picture and the piece only selects a window of them, so
      // neighbouring pieces continue each other without a seam.
      resample_bilinear(job.src[0], across, down, x, y, piece, luma);
      for (const int p : {1, 2}) {
        resample_bilinear(job.src[p], chroma_across, chroma_down, x / 2, y / 2,
                          {half_up(piece.width), half_up(piece.height)}, chroma[p - 1]);
      }
      run(qimgp_csc_yuv420_to_rgb888, {{luma, chroma[0], chroma[1]}, {job.dst[0].at(3 * x, y)}, {piece}});
    }
  }
}

// The routes.

int32_t resample_luma(const qimgp_img& src, const qimgp_img& dst) {
  resample_bilinear(plane_of(src, 0), BilinearAxis::between(src.width[0], dst.width[0]),
                    BilinearAxis::between(src.height[0], dst.height[0]), 0, 0, size_of(dst), plane_of(dst, 0));
  return 0;
}

int32_t grey_to_yuv420(const qimgp_img& src, const qimgp_img& dst) {
  for (const int p : {1, 2}) {
    // Skipping empty planes avoids forming row pointers into planes that may be absent.
    if (size_of(dst, p).empty()) continue;
    for (int y = 0; y < dst.height[p]; ++y) std::memset(plane_of(dst, p).row(y), kMidGrey, dst.width[p]);
  }
  return resample_luma(src, dst);
}

template <qimgp_rsz_csc_rgb565_fn kDriver>
int32_t to_rgb565(const qimgp_img& src, const qimgp_img& dst) {
  Buffer<uint8_t> scratch;
  // A failed allocation is reported with the same code as a bad parameter.
  if (!scratch.allocate(scratch_size(src, size_of(dst)))) return QIMGP_ERR_PARAM;
  return kDriver(src.plane, src.width, src.height, src.stride, dst.width, dst.height, dst.stride, dst.plane,
                 scratch.data(), dst.option);
}

int32_t to_rgb888(const qimgp_img& src, const qimgp_img& dst) {
  qimgp_rsz_csc_yuv420_to_rgb888(src.plane, src.width, src.height, src.stride, dst.width, dst.height, dst.stride,
                                 dst.plane);
  return 0;
}

// Through a temporary picture of the source's format, which names no colour standard.
int32_t scale_then_convert(const qimgp_img& src, const qimgp_img& dst) {
  // Fields not set below stay zero, so only plane 0 is described. That is enough for the sources
  // kRoutes sends here: grey, RGB888 and RGBA8888.
  qimgp_img scaled = {};
  scaled.cs = src.cs;
  scaled.width[0] = dst.width[0];
  scaled.height[0] = dst.height[0];
  Buffer<uint8_t> pixels;
  // At equal sizes the temporary borrows the source's pixels and nothing is allocated or scaled.
  if (size_of(src) == size_of(dst)) {
    scaled.stride[0] = src.stride[0];
    scaled.plane[0] = src.plane[0];
  } else {
    // The minimum of 1 gives a byte per pixel to a format for which rgb_pixel_bytes returns zero.
    const int64_t stride = int64_t{dst.width[0]} * std::max(rgb_pixel_bytes(src.cs), 1);
    // The stride is tested before it is multiplied by the height, which keeps the 64-bit product
    // from overflowing.
    if (stride > kMaxAllocation || !pixels.allocate(stride * dst.height[0])) return QIMGP_ERR_PARAM;
    scaled.stride[0] = static_cast<int32_t>(stride);
    scaled.plane[0] = pixels.data();
    if (const int32_t result = qimgp_rsz(&src, &scaled); result != 0) return result;
  }
  return qimgp_csc(&scaled, &dst);
}

int32_t rgba_to_semi_planar(const qimgp_img& src, const qimgp_img& dst) {
  // scale_then_convert would handle equal sizes too, but its temporary drops the source's other
  // fields. Passing `src` itself keeps them for the conversion.
  return size_of(src) == size_of(dst) ? qimgp_csc(&src, &dst) : scale_then_convert(src, dst);
}

int32_t scale_and_exchange(const qimgp_img& src, const qimgp_img& dst) {
  return qimgp_rsz_vesk_c(src.plane, src.width, src.height, src.stride, dst.plane, dst.width, dst.height, dst.stride);
}

// The first row matching both formats wins, so a pair should appear once. Pairs are directional:
// each way needs its own row.
constexpr struct {
  int32_t from;
  int32_t to;
  int32_t (*work)(const qimgp_img& src, const qimgp_img& dst);
} kRoutes[] = {
    {QIMGP_CS_YUV400, QIMGP_CS_YUV420, grey_to_yuv420},
    {QIMGP_CS_YUV400, QIMGP_CS_RGB888, scale_then_convert},
    {QIMGP_CS_YUV420, QIMGP_CS_YUV400, resample_luma},
    {QIMGP_CS_YUV420, QIMGP_CS_RGB565, to_rgb565<qimgp_rsz_csc_yuv420_to_rgb565>},
    {QIMGP_CS_YUV420, QIMGP_CS_RGB888, to_rgb888},
    {QIMGP_CS_T64X32, QIMGP_CS_RGB565, to_rgb565<qimgp_rsz_csc_t64x32_to_rgb565>},
    {QIMGP_CS_RGB888, QIMGP_CS_YUV420, scale_then_convert},
    {QIMGP_CS_RGBA8888, QIMGP_CS_NV12, rgba_to_semi_planar},
    {QIMGP_CS_RGBA8888, QIMGP_CS_NV21, rgba_to_semi_planar},
    {QIMGP_CS_NV12, QIMGP_CS_NV21, scale_and_exchange},
    {QIMGP_CS_NV21, QIMGP_CS_NV12, scale_and_exchange},
};

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

int32_t qimgp_rsz_csc(const qimgp_img* src, const qimgp_img* dst) {
  // Refusals are settled before any route runs, so the routes do not repeat these checks.
  if (const int32_t refusal = check_request(*src, *dst); refusal != 0) return refusal;
  for (const auto& route : kRoutes) {
    if (route.from == src->cs && route.to == dst->cs) return route.work(*src, *dst);
  }
  return QIMGP_ERR_UNSUPPORTED;
}

// QIMGP_CSC_ARGUMENTS expands to the argument list of conversion_of, so the parameters have to
// keep the names it uses. The caller provides `scratch`, of at least scratch_size bytes when the
// picture is not reduced directly.
#define QIMGP_RGB565_DRIVER(name, Source)                                                                         \
  int32_t name(uint8_t* const* src_plane, const int32_t* width, const int32_t* height, const int32_t* src_stride, \
               const int32_t* dst_width, const int32_t* dst_height, const int32_t* dst_stride,                    \
               uint8_t* const* dst_plane, uint8_t* scratch, int32_t option) {                                     \
    const Conversion job = conversion_of QIMGP_CSC_ARGUMENTS;                                                     \
    return scale_to_rgb565(Source(job), {dst_width[0], dst_height[0]}, job.dst[0], scratch, option);              \
  }

QIMGP_RGB565_DRIVER(qimgp_rsz_csc_yuv420_to_rgb565, PlanarSource)
QIMGP_RGB565_DRIVER(qimgp_rsz_csc_t64x32_to_rgb565, TiledSource)

void qimgp_rsz_csc_yuv420_to_rgb888(uint8_t* const* src_plane, const int32_t* width, const int32_t* height,
                                    const int32_t* src_stride, const int32_t* dst_width, const int32_t* dst_height,
                                    const int32_t* dst_stride, uint8_t* const* dst_plane) {
  resample_to_rgb888(conversion_of QIMGP_CSC_ARGUMENTS, {dst_width[0], dst_height[0]});
}

void qimgp_rsz_csc_up_h_yuv420_to_rgb565_gen(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                                             const int32_t* dst_stride, const int32_t* dst_height,
                                             const int32_t* dst_width) {
  // The planes have no strides of their own; they are derived from the destination's. RGB565 takes
  // two bytes per pixel, so a stride of 640 means 320 for luma and 160 for chroma. The height
  // parameter comes before the width.
  const int32_t stride = dst_stride[0];
  convert_scaled({{y, stride / 2}, {u, stride / 4}, {v, stride / 4}}, {dst_width[0], dst_height[0]}, {dst, stride});
}

VORLEX_ALIAS(qimgp_rsz_csc_up_h2x_yuv420_to_rgb565_gen, qimgp_rsz_csc_up_h_yuv420_to_rgb565_gen);
