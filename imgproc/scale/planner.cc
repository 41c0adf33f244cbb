// Chooses the passes that scale one plane.
#include "imgproc/scale/planner.h"

#include "imgproc/scale/kernels/passes.h"
#include "vorlex/qimgp_scale.h"

namespace vorlex::scaling {
namespace {

// Picks the route for scaling one plane: one pass if both sides shrink or only one side changes,
// otherwise a width pass into scratch followed by a height pass into the target. scratch_size()
// and resize_plane() decide by the same tests, so a caller sizes its buffer with the first and
// passes it to the second, and the two must change together. The exported resizers at the end wrap
// resize_plane() with a fixed layout and turn.
bool shrinks_both_ways(Size from, Size to) { return to.width < from.width && to.height < from.height; }

}  // namespace

int64_t scratch_size(Layout layout, Size from, Size to) {
  if (from.empty() || to.empty() || layout.samples == Samples::kWords) return 0;
  // Scaling 640x480 to 1280x240 takes two passes, and the plane between them has the new width and
  // the old height: 1280 * 480 pixels.
  if (shrinks_both_ways(from, to) || from.width == to.width || from.height == to.height) return 0;
  return std::min<int64_t>(int64_t{to.width} * from.height, INT32_MAX) * layout.pixel_bytes;
}

int32_t resize_plane(Layout layout, ConstPlane src, Size from, const Target& dst, uint8_t* scratch, int32_t option) {
  const Size to = dst.size;
  if (from.empty() || to.empty()) return QIMGP_ERR_PARAM;

  // Rows of words start on whole words.
  Target target = dst;
  // For 2-byte samples the mask is -2, which clears the lowest bit, so a stride of 101 becomes
  // 100. For single bytes it is -1 and changes nothing.
  src.stride &= -layout.sample_bytes();
  target.plane.stride &= -layout.sample_bytes();

  const Ratio across = Ratio::of(from.width, to.width);
  const Ratio down = Ratio::of(from.height, to.height);
  const bool whole = shrinks_both_ways(from, to) && across.rest == 0 && down.rest == 0;
  // Words pass only when both sides shrink by whole factors, such as 1920x1080 to 640x360. Even an
  // equal size is refused, which is why resize() copies in that case.
  if (layout.samples == Samples::kWords && !whole) return QIMGP_ERR_UNSUPPORTED;
  if (shrinks_both_ways(from, to)) {
    reduce_both_ways(layout, src, Taps::reducing(across, whole), {down.whole * src.stride, down.rest, whole}, target);
    return 0;
  }

  const Taps columns = Taps::between(from.width, to.width, option == QIMGP_OPT_MOD1);
  const Taps rows = Taps::between(from.height, to.height, option == QIMGP_OPT_MOD1);
  if (from.width == to.width) {
    scale_height(layout, src, rows, target);
  } else if (from.height == to.height) {
    scale_width(layout, src, columns, target);
  } else {
    // The first pass is never turned. The turn belongs to `target` and so happens once, in the
    // pass that writes there.
    const Plane between = {scratch, ptrdiff_t{to.width} * layout.pixel_bytes};
    scale_width(layout, src, columns, {between, {to.width, from.height}});
    scale_height(layout, between, rows, target);
  }
  return 0;
}

}  // namespace vorlex::scaling

using namespace vorlex::scaling;

// dw and dh describe the picture after the turn, while Target::size is the size before it. For a
// quarter turn to 480x640, turned() therefore gives 640x480.
#define QIMGP_PLANE_RESIZER(name, layout, turn)                                                                    \
  int32_t name(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh, uint8_t* dst, uint8_t* scratch, \
               int32_t src_stride, int32_t dst_stride, int32_t option) {                                           \
    return resize_plane(layout, {src, src_stride}, {sw, sh}, {{dst, dst_stride}, turned({dw, dh}, turn), turn},    \
                        scratch, option);                                                                          \
  }

QIMGP_PLANE_RESIZER(qimgp_rsz_8b, k8b, QIMGP_ROT_NONE)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b, k8b8b, QIMGP_ROT_NONE)
QIMGP_PLANE_RESIZER(qimgp_rsz_5b6b5b, k5b6b5b, QIMGP_ROT_NONE)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b8b, k8b8b8b, QIMGP_ROT_NONE)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b8b8b, k8b8b8b8b, QIMGP_ROT_NONE)
QIMGP_PLANE_RESIZER(qimgp_rsz_16b, k16b, QIMGP_ROT_NONE)
QIMGP_PLANE_RESIZER(qimgp_rsz_16b16b, k16b16b, QIMGP_ROT_NONE)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b_rot_90l, k8b, QIMGP_ROT_90L)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b_rot_90r, k8b, QIMGP_ROT_90R)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b_rot_180, k8b, QIMGP_ROT_180)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b_rot_90l, k8b8b, QIMGP_ROT_90L)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b_rot_90r, k8b8b, QIMGP_ROT_90R)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b_rot_180, k8b8b, QIMGP_ROT_180)

void qimgp_rsz_8b_rot_90r_quarter() {}
