// Scales a whole picture, plane by plane.
#include "imgproc/scale/resize.h"

#include <algorithm>
#include <span>

#include "imgproc/picture.h"
#include "imgproc/scale/copy.h"
#include "imgproc/scale/planner.h"
#include "platform/heap/buffer.h"

namespace vorlex::scaling {
namespace {

using Layouts = std::span<const Layout>;

// Scales a picture by finding a layout for each plane from the colour format and passing the
// planes one by one to resize_plane(). Both pictures must have the same format; equal sizes are
// copied instead, or handed to qimgp_rot() when a turn is asked for. The planes share one scratch
// buffer. Inside the library a failed allocation is kNoScratch, which the exported functions turn
// into QIMGP_ERR_PARAM.
constexpr Layout kPlanar[] = {k8b, k8b, k8b};
constexpr Layout kSemiPlanar[] = {k8b, k8b8b};
constexpr Layout kP010[] = {k16b, k16b16b};

// One for each plane; none for a format that cannot be scaled.
Layouts layouts_of(int32_t cs) {
  // Tested first, so that this format gets its single plane whatever the broader tests below
  // accept.
  if (cs == QIMGP_CS_YUV400) return {&k8b, 1};
  if (is_semi_planar(cs)) return kSemiPlanar;
  if (is_planar_yuv(cs) && cs != QIMGP_CS_T64X32) return kPlanar;
  if (is_rgb565(cs)) return {&k5b6b5b, 1};
  if (rgb_pixel_bytes(cs) == 3) return {&k8b8b8b, 1};
  if (rgb_pixel_bytes(cs) == 4) return {&k8b8b8b8b, 1};
  if (cs == QIMGP_CS_P010LE) return kP010;
  return {};
}

void copy_planes(Layouts layouts, const qimgp_img& src, const qimgp_img& dst) {
  for (int p = 0; p < std::ssize(layouts); ++p) {
    const int sample_bytes = layouts[p].sample_bytes();
    qimgp_plane_fn* copy = sample_bytes == 1 ? qimgp_cpy_8b : qimgp_cpy_16b;
    // The copy counts samples, not pixels: 320 pairs of 8-bit chroma are 2 / 1 * 320 = 640
    // samples.
    copy(src.plane[p], layouts[p].pixel_bytes / sample_bytes * src.width[p], src.height[p], src.stride[p],
         dst.stride[p], dst.plane[p]);
  }
}

int32_t resize_planes(Layouts layouts, const qimgp_img& src, int32_t turn, const qimgp_img& dst) {
  // The planes of `dst` are measured after the turn, so turned() swaps their sides back for the
  // scaler.
  const auto target = [&](int p) { return Target{plane_of(dst, p), turned(size_of(dst, p), turn), turn}; };

  int64_t largest = 0;
  for (int p = 0; p < std::ssize(layouts); ++p) {
    largest = std::max(largest, scratch_size(layouts[p], size_of(src, p), target(p).size));
  }
  Buffer<uint8_t> scratch;
  // Allocated for the neediest plane before the first is written, so running out of memory leaves
  // `dst` untouched.
  if (largest > 0 && !scratch.allocate(largest)) return kNoScratch;

  for (int p = 0; p < std::ssize(layouts); ++p) {
    const int32_t result =
        resize_plane(layouts[p], plane_of(src, p), size_of(src, p), target(p), scratch.data(), dst.option);
    // Planes before the one that failed have already been written.
    if (result != 0) return result;
  }
  return 0;
}

int32_t exported_result(int32_t result) { return result == kNoScratch ? QIMGP_ERR_PARAM : result; }

}  // namespace

int32_t resize(const qimgp_img& src, const qimgp_img& dst) {
  if (src.cs != dst.cs) return QIMGP_ERR_PARAM;
  const Layouts layouts = layouts_of(src.cs);
  if (layouts.empty()) return QIMGP_ERR_UNSUPPORTED;
  if (size_of(src) != size_of(dst)) return resize_planes(layouts, src, QIMGP_ROT_NONE, dst);
  copy_planes(layouts, src, dst);
  return 0;
}

}  // namespace vorlex::scaling

using namespace vorlex;
using namespace vorlex::scaling;

int32_t qimgp_rsz(const qimgp_img* src, const qimgp_img* dst) { return exported_result(resize(*src, *dst)); }

int32_t qimgp_rsz_rot(const qimgp_img* src, int32_t type, const qimgp_img* dst) {
  if (src->cs != dst->cs) return QIMGP_ERR_PARAM;
  // A 640x480 source with a 480x640 target and a quarter turn needs no scaling. An index out of
  // range leaves the size as it is here, and qimgp_rot() checks it.
  if (turned(size_of(*src), type) == size_of(*dst)) return qimgp_rot(src, type, dst);
  if (!is_planar_yuv(src->cs) || src->cs == QIMGP_CS_T64X32) return QIMGP_ERR_UNSUPPORTED;

  // When the size does change, only quarter and half turns are carried out; any other index scales
  // without a turn.
  const int32_t turn = is_quarter_turn(type) || type == QIMGP_ROT_180 ? type : QIMGP_ROT_NONE;
  return exported_result(resize_planes(layouts_of(src->cs), *src, turn, *dst));
}
