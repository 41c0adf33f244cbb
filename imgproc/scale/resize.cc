// Scales a whole picture, plane by plane.
#include "imgproc/scale/resize.h"

#include <algorithm>
#include <span>

#include "common/memory.h"
#include "imgproc/picture.h"
#include "imgproc/scale/copy.h"

namespace vorlex::scaling {
namespace {

struct PlaneRoute {
  qimgp_rsz_plane_fn* resize;
  qimgp_plane_fn* copy;
  int copy_units;     // How many of the copy's pixels make one of the plane's.
  int scratch_bytes;  // For each pixel between two passes.
};

constexpr PlaneRoute kBytes = {qimgp_rsz_8b, qimgp_cpy_8b, 1, 1};
constexpr PlaneRoute kPlanar[] = {kBytes, kBytes, kBytes};
constexpr PlaneRoute kSemiPlanar[] = {kBytes, {qimgp_rsz_8b8b, qimgp_cpy_8b, 2, 2}};
constexpr PlaneRoute kRgb16[] = {{qimgp_rsz_5b6b5b, qimgp_cpy_16b, 1, 2}};
constexpr PlaneRoute kRgb24[] = {{qimgp_rsz_8b8b8b, qimgp_cpy_24b, 1, 3}};
constexpr PlaneRoute kRgb32[] = {{qimgp_rsz_8b8b8b8b, qimgp_cpy_32b, 1, 4}};
constexpr PlaneRoute kP010[] = {{qimgp_rsz_16b, qimgp_cpy_16b, 1, 0}, {qimgp_rsz_16b16b, qimgp_cpy_16b, 2, 0}};

// Empty for a format that cannot be scaled.
std::span<const PlaneRoute> routes_of(int32_t cs) {
  if (cs == QIMGP_CS_YUV400) return {kPlanar, 1};
  if (is_semi_planar(cs)) return kSemiPlanar;
  if (is_planar_yuv(cs) && cs != QIMGP_CS_T64X32) return kPlanar;
  if (is_rgb565(cs)) return kRgb16;
  if (rgb_pixel_bytes(cs) == 3) return kRgb24;
  if (rgb_pixel_bytes(cs) == 4) return kRgb32;
  if (cs == QIMGP_CS_P010LE) return kP010;
  return {};
}

// The most that any plane needs.
int64_t scratch_size(std::span<const PlaneRoute> routes, const qimgp_img& src, const qimgp_img& dst) {
  int64_t largest = 0;
  for (int p = 0; p < std::ssize(routes); ++p) {
    const Size from = size_of(src, p);
    const Size to = size_of(dst, p);
    if (from.empty() || to.empty() || shrinks_both_ways(from, to)) continue;
    const int64_t pixels = std::min<int64_t>(int64_t{to.width} * from.height, INT32_MAX);
    largest = std::max(largest, pixels * routes[p].scratch_bytes);
  }
  return largest;
}

}  // namespace

int32_t resize(const qimgp_img& src, const qimgp_img& dst) {
  if (src.cs != dst.cs) return QIMGP_ERR_PARAM;
  const std::span<const PlaneRoute> routes = routes_of(src.cs);
  if (routes.empty()) return QIMGP_ERR_UNSUPPORTED;

  if (size_of(src) == size_of(dst)) {
    for (int p = 0; p < std::ssize(routes); ++p) {
      routes[p].copy(src.plane[p], routes[p].copy_units * src.width[p], src.height[p], src.stride[p], dst.stride[p],
                     dst.plane[p]);
    }
    return 0;
  }

  Buffer<uint8_t> scratch;
  if (const int64_t size = scratch_size(routes, src, dst); size > 0 && !scratch.allocate(size)) return kNoScratch;
  for (int p = 0; p < std::ssize(routes); ++p) {
    const int32_t result = routes[p].resize(src.plane[p], src.width[p], src.height[p], dst.width[p], dst.height[p],
                                            dst.plane[p], scratch.data(), src.stride[p], dst.stride[p], dst.option);
    if (result != 0) return result;
  }
  return 0;
}

}  // namespace vorlex::scaling

int32_t qimgp_rsz(const qimgp_img* src, const qimgp_img* dst) {
  const int32_t result = vorlex::scaling::resize(*src, *dst);
  return result == vorlex::scaling::kNoScratch ? QIMGP_ERR_PARAM : result;
}
