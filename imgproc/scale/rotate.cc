// Rotation and mirroring of planes and whole pictures. The plane copies are the turn by nothing.
#include "imgproc/picture.h"
#include "imgproc/scale/copy.h"
#include "imgproc/scale/kernels/turn.h"

using namespace vorlex;
using namespace vorlex::scaling;

// Rows of 2-byte pixels start on whole pixels.
#define QIMGP_PLANE_KERNEL(name, pixel_bytes, turn)                                                                    \
  void name(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride, int32_t dst_stride, uint8_t* dst) { \
    constexpr int kStrideMask = pixel_bytes == 2 ? ~1 : ~0;                                                            \
    turn_plane(pixel_bytes, turn, {src, src_stride & kStrideMask}, {dst, dst_stride & kStrideMask}, {width, height});  \
  }

// Defines a plane function for each pairing of four pixel sizes with six turns, all of them calls
// of turn_plane(), and rotates whole pictures with them. The functions are listed in one table per
// pixel size, ordered by rotation index. qimgp_rot() takes the table from the bytes of a plane's
// pixels and the entry from the index, then runs that entry on the planes one after another. Width
// and height are those of the source, before the turn.
QIMGP_PLANE_KERNEL(qimgp_cpy_8b, 1, QIMGP_ROT_NONE)
QIMGP_PLANE_KERNEL(qimgp_rot_8b_90l, 1, QIMGP_ROT_90L)
QIMGP_PLANE_KERNEL(qimgp_rot_8b_90r, 1, QIMGP_ROT_90R)
QIMGP_PLANE_KERNEL(qimgp_rot_8b_180, 1, QIMGP_ROT_180)
QIMGP_PLANE_KERNEL(qimgp_rot_8b_hori, 1, QIMGP_ROT_HORI)
QIMGP_PLANE_KERNEL(qimgp_rot_8b_vert, 1, QIMGP_ROT_VERT)

QIMGP_PLANE_KERNEL(qimgp_cpy_16b, 2, QIMGP_ROT_NONE)
QIMGP_PLANE_KERNEL(qimgp_rot_16b_90l, 2, QIMGP_ROT_90L)
QIMGP_PLANE_KERNEL(qimgp_rot_16b_90r, 2, QIMGP_ROT_90R)
QIMGP_PLANE_KERNEL(qimgp_rot_16b_180, 2, QIMGP_ROT_180)
QIMGP_PLANE_KERNEL(qimgp_rot_16b_hori, 2, QIMGP_ROT_HORI)
QIMGP_PLANE_KERNEL(qimgp_rot_16b_vert, 2, QIMGP_ROT_VERT)

QIMGP_PLANE_KERNEL(qimgp_cpy_24b, 3, QIMGP_ROT_NONE)
QIMGP_PLANE_KERNEL(qimgp_rot_24b_90l, 3, QIMGP_ROT_90L)
QIMGP_PLANE_KERNEL(qimgp_rot_24b_90r, 3, QIMGP_ROT_90R)
QIMGP_PLANE_KERNEL(qimgp_rot_24b_180, 3, QIMGP_ROT_180)
QIMGP_PLANE_KERNEL(qimgp_rot_24b_hori, 3, QIMGP_ROT_HORI)
QIMGP_PLANE_KERNEL(qimgp_rot_24b_vert, 3, QIMGP_ROT_VERT)

QIMGP_PLANE_KERNEL(qimgp_cpy_32b, 4, QIMGP_ROT_NONE)
QIMGP_PLANE_KERNEL(qimgp_rot_32b_90l, 4, QIMGP_ROT_90L)
QIMGP_PLANE_KERNEL(qimgp_rot_32b_90r, 4, QIMGP_ROT_90R)
QIMGP_PLANE_KERNEL(qimgp_rot_32b_180, 4, QIMGP_ROT_180)
QIMGP_PLANE_KERNEL(qimgp_rot_32b_hori, 4, QIMGP_ROT_HORI)
QIMGP_PLANE_KERNEL(qimgp_rot_32b_vert, 4, QIMGP_ROT_VERT)

qimgp_plane_fn* const qimgp_tbl_fn_rot_8b[6] = {qimgp_cpy_8b,     qimgp_rot_8b_90l,  qimgp_rot_8b_90r,
                                                qimgp_rot_8b_180, qimgp_rot_8b_hori, qimgp_rot_8b_vert};
// Also turns the chroma planes of semi-planar pictures. With a pair handled as one 2-byte pixel,
// its two samples keep their order when a row is reversed.
qimgp_plane_fn* const qimgp_tbl_fn_rot_16b[6] = {qimgp_cpy_16b,     qimgp_rot_16b_90l,  qimgp_rot_16b_90r,
                                                 qimgp_rot_16b_180, qimgp_rot_16b_hori, qimgp_rot_16b_vert};
// Strides of 3-byte and 4-byte pixels are used as given; only the 2-byte functions clear the
// lowest bit.
qimgp_plane_fn* const qimgp_tbl_fn_rot_24b[6] = {qimgp_cpy_24b,     qimgp_rot_24b_90l,  qimgp_rot_24b_90r,
                                                 qimgp_rot_24b_180, qimgp_rot_24b_hori, qimgp_rot_24b_vert};
qimgp_plane_fn* const qimgp_tbl_fn_rot_32b[6] = {qimgp_cpy_32b,     qimgp_rot_32b_90l,  qimgp_rot_32b_90r,
                                                 qimgp_rot_32b_180, qimgp_rot_32b_hori, qimgp_rot_32b_vert};

// Pixels of n bytes have their table at n - 1. The lengths of the tables are lost in these
// pointers, so an index must be checked before it is used.
constexpr qimgp_plane_fn* const* kTables[] = {qimgp_tbl_fn_rot_8b, qimgp_tbl_fn_rot_16b, qimgp_tbl_fn_rot_24b,
                                              qimgp_tbl_fn_rot_32b};

// Both checks come before the first write, and an unsupported format is reported ahead of a bad
// index. The layout is taken from `src` alone; qimgp_rsz_rot() compares formats and sizes before
// it calls this.
int32_t qimgp_rot(const qimgp_img* src, int32_t index, const qimgp_img* dst) {
  // For YUV this is the luma plane, with one byte per pixel. For other formats, 0 means that there
  // is no pixel size to turn by.
  const int pixel_bytes = is_planar_yuv(src->cs) ? 1 : rgb_range_pixel_bytes(src->cs);
  if (pixel_bytes == 0 || src->cs == QIMGP_CS_T64X32) return QIMGP_ERR_UNSUPPORTED;
  if (!is_rotation_index(index)) return QIMGP_ERR_PARAM;

  // Plane numbers are the same on both sides, so the order of the chroma planes is kept.
  const auto turn = [&](int plane, int bytes) { run_on_plane(kTables[bytes - 1][index], *src, plane, *dst, plane); };
  turn(0, pixel_bytes);
  if (is_semi_planar(src->cs)) {
    turn(1, 2);
  } else if (is_planar_yuv(src->cs) && src->cs != QIMGP_CS_YUV400) {
    turn(1, 1);
    turn(2, 1);
  }
  return 0;
}
