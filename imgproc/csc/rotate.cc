// Conversion and rotation in one call.
#include "imgproc/csc/kernels/kernel.h"
#include "imgproc/scale/copy.h"
#include "imgproc/scale/kernels/turn.h"

namespace vorlex::csc {
namespace {

using scaling::run_on_plane;

// Combines a format conversion with a rotation, so that no full-size intermediate picture is
// needed. qimgp_csc_rot picks a path by source format: packed YUYV goes through one kernel that
// converts tiles and turns them, while planar 4:2:2 turns luma and halves and turns chroma plane
// by plane. Both look their functions up in tables indexed by rotation, where an empty entry means
// unsupported.
template <int32_t kTurn>
void turn_yuyv_to_bgra(const Conversion& job) {
  scaling::turn_by_tiles(4, {job.dst[0], job.size[0], kTurn}, [&](int x, int y, Size size, Plane tile) {
    // The source offset is two bytes per pixel, which meets the start of a four-byte group only at
    // an even x.
    run(qimgp_csc_yuyv_to_bgra8888, {{job.src[0].at(2 * x, y)}, {tile}, {size}});
  });
}

template <class Function>
Function* kernel_at(Function* const (&table)[6], int32_t index) {
  // The range test has to come before the table is read. A valid index may still give null,
  // because the tables are not full.
  return scaling::is_rotation_index(index) ? table[index] : nullptr;
}

int32_t turn_packed(const qimgp_img& src, int32_t index, const qimgp_img& dst) {
  qimgp_csc_fn* const kernel = kernel_at(qimgp_csc_rot_yuyv2bgra8888, index);
  if (dst.cs != QIMGP_CS_BGRA8888 || kernel == nullptr) return QIMGP_ERR_UNSUPPORTED;
  run(kernel, src, dst);
  return 0;
}

int32_t turn_planar(const qimgp_img& src, int32_t index, const qimgp_img& dst) {
  qimgp_plane_fn* const chroma = kernel_at(qimgp_tbl_fn_csc_1x2_to_1x1_rot, index);
  // The chroma table has the fewest rotations, so a null here settles the request before luma is
  // written.
  if ((dst.cs != QIMGP_CS_YUV420 && dst.cs != QIMGP_CS_YV12) || chroma == nullptr) return QIMGP_ERR_UNSUPPORTED;
  // True when both sides put V first or both put U first. From YV16 to YUV420 it is false, and 3 -
  // p sends plane 1 to 2 and plane 2 to 1.
  const bool same_order = (src.cs == QIMGP_CS_YV16) == (dst.cs == QIMGP_CS_YV12);
  run_on_plane(qimgp_tbl_fn_rot_8b[index], src, 0, dst, 0);
  for (const int p : {1, 2}) run_on_plane(chroma, src, p, dst, same_order ? p : 3 - p);
  return 0;
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex::csc;

QIMGP_CSC_KERNEL(qimgp_csc_yuyv_to_bgra8888_90l, turn_yuyv_to_bgra<QIMGP_ROT_90L>)
QIMGP_CSC_KERNEL(qimgp_csc_yuyv_to_bgra8888_90r, turn_yuyv_to_bgra<QIMGP_ROT_90R>)
QIMGP_CSC_KERNEL(qimgp_csc_yuyv_to_bgra8888_180, turn_yuyv_to_bgra<QIMGP_ROT_180>)

void qimgp_csc_1x2_to_1x1_rot_90l(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride,
                                  int32_t dst_stride, uint8_t* dst) {
  // Doubling the stride and halving the height presents the even rows as a plane of their own, so
  // the plain rotation does both jobs: 8 rows are turned as rows 0, 2, 4 and 6.
  qimgp_rot_8b_90l(src, width, height / 2, 2 * src_stride, dst_stride, dst);
}

void qimgp_csc_1x2_to_1x1_rot_90r(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride,
                                  int32_t dst_stride, uint8_t* dst) {
  qimgp_rot_8b_90r(src, width, height / 2, 2 * src_stride, dst_stride, dst);
}

// Index 0 is the unrotated conversion. Entries without an initializer are null, which kernel_at
// passes on as unsupported.
qimgp_csc_fn* const qimgp_csc_rot_yuyv2bgra8888[6] = {qimgp_csc_yuyv_to_bgra8888, qimgp_csc_yuyv_to_bgra8888_90l,
                                                      qimgp_csc_yuyv_to_bgra8888_90r, qimgp_csc_yuyv_to_bgra8888_180};
// There is no half-turn here, so index 3 is refused for planar sources although YUYV accepts it.
qimgp_plane_fn* const qimgp_tbl_fn_csc_1x2_to_1x1_rot[6] = {qimgp_csc_1x2_to_1x1, qimgp_csc_1x2_to_1x1_rot_90l,
                                                            qimgp_csc_1x2_to_1x1_rot_90r};

int32_t qimgp_csc_rot(const qimgp_img* src, int32_t index, const qimgp_img* dst) {
  // Equal formats are refused, so a rotation without conversion cannot be asked for here.
  if (src->cs == dst->cs) return QIMGP_ERR_PARAM;
  switch (src->cs) {
    case QIMGP_CS_YUYV: return turn_packed(*src, index, *dst);
    case QIMGP_CS_YUV422N:
    case QIMGP_CS_YV16: return turn_planar(*src, index, *dst);
    default: return QIMGP_ERR_UNSUPPORTED;
  }
}
