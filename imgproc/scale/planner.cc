// Chooses the passes that scale one plane.
#include <type_traits>

#include "imgproc/scale/kernels/enlarge.h"
#include "imgproc/scale/kernels/reduce.h"
#include "imgproc/scale/resize.h"
#include "vorlex/qimgp_scale.h"

namespace vorlex::scaling {
namespace {

struct Job {
  ConstPlane src;
  Size from;
  Plane dst;
  Size to;
  uint8_t* scratch;
  bool linear;
};

template <class Layout>
void reduce_both_ways(const Job& job) {
  const Ratio columns = Ratio::of(job.from.width, job.to.width);
  const Ratio rows = Ratio::of(job.from.height, job.to.height);
  const bool whole = columns.rest == 0 && rows.rest == 0;
  reduce<Layout>(job.src, job.dst, {columns, whole}, {rows, whole});
}

template <class Layout>
int32_t resize_plane(const Job& job) {
  const auto [src, from, dst, to, scratch, linear] = job;
  if (from.empty() || to.empty()) return QIMGP_ERR_PARAM;
  if (shrinks_both_ways(from, to)) {
    reduce_both_ways<Layout>(job);
    return 0;
  }

  const Plane between = {scratch, ptrdiff_t{to.width} * Layout::kBytes};
  if (to.width >= from.width) {
    enlarge_width<Layout>(src, between, from.height, Ratio::of(to.width, from.width), linear);
  } else {
    reduce<Layout>(src, between, Reduction::alone(Ratio::of(from.width, to.width)), Reduction::none(from.height));
  }
  if (to.height >= from.height) {
    enlarge_height<Layout>(between, dst, to.width, Ratio::of(to.height, from.height), linear);
  } else {
    reduce<Layout>(between, dst, Reduction::none(to.width), Reduction::alone(Ratio::of(from.height, to.height)));
  }
  return 0;
}

template <class Layout>
int32_t reduce_by_whole_factors(const Job& job) {
  if (job.from.empty() || job.to.empty()) return QIMGP_ERR_PARAM;
  if (!shrinks_both_ways(job.from, job.to) || job.from.width % job.to.width != 0 ||
      job.from.height % job.to.height != 0) {
    return QIMGP_ERR_UNSUPPORTED;
  }
  reduce_both_ways<Layout>(job);
  return 0;
}

}  // namespace
}  // namespace vorlex::scaling

using namespace vorlex::scaling;

// Planes of 16-bit words round their strides down to a multiple of `unit`.
#define QIMGP_PLANE_RESIZER(name, unit, planner)                                                                   \
  int32_t name(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh, uint8_t* dst, uint8_t* scratch, \
               int32_t src_stride, int32_t dst_stride, int32_t option) {                                           \
    return planner({{src, src_stride & -unit},                                                                     \
                    {sw, sh},                                                                                      \
                    {dst, dst_stride & -unit},                                                                     \
                    {dw, dh},                                                                                      \
                    scratch,                                                                                       \
                    option == QIMGP_OPT_MOD1});                                                                    \
  }

QIMGP_PLANE_RESIZER(qimgp_rsz_8b, 1, resize_plane<Byte1>)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b, 1, resize_plane<Byte2>)
QIMGP_PLANE_RESIZER(qimgp_rsz_5b6b5b, 2, resize_plane<Packed565>)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b8b, 1, resize_plane<Byte3>)
QIMGP_PLANE_RESIZER(qimgp_rsz_8b8b8b8b, 1, resize_plane<Byte4>)
QIMGP_PLANE_RESIZER(qimgp_rsz_16b, 2, reduce_by_whole_factors<Word1>)
QIMGP_PLANE_RESIZER(qimgp_rsz_16b16b, 2, reduce_by_whole_factors<Word2>)
