/* The plane routines behind copying and scaling.
 *
 * A name's layout tells its pixel: 8b a byte, 8b8b a pair of bytes, 5b6b5b a 16-bit word of three fields, 8b8b8b and
 * 8b8b8b8b three and four bytes, 16b a 16-bit sample, 16b16b a pair of those. Widths count such pixels. Strides count
 * bytes, except that the 5b6b5b kernels count words. Arithmetic truncates. Kernels check nothing, allocate nothing and
 * write only their destination pixels, so any may run on any thread. */
#ifndef VORLEX_QIMGP_SCALE_H
#define VORLEX_QIMGP_SCALE_H

#include "vorlex/api.h"

/* Copies a plane. qimgp_cpy_16b rounds its strides down to even. */
typedef void qimgp_plane_fn(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride, int32_t dst_stride,
                            uint8_t* dst);
VORLEX_API qimgp_plane_fn qimgp_cpy_8b;
VORLEX_API qimgp_plane_fn qimgp_cpy_16b;
VORLEX_API qimgp_plane_fn qimgp_cpy_24b;
VORLEX_API qimgp_plane_fn qimgp_cpy_32b;

/* Scales a plane of sw x sh pixels to dw x dh. Unless both sides shrink it needs `scratch`, room for dw x sh pixels.
 * `option` may be QIMGP_OPT_MOD1. Returns 0, or QIMGP_ERR_PARAM for a side below 1. The last two only reduce both
 * sides by whole factors, and answer anything else with QIMGP_ERR_UNSUPPORTED. */
typedef int32_t qimgp_rsz_plane_fn(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh, uint8_t* dst,
                                   uint8_t* scratch, int32_t src_stride, int32_t dst_stride, int32_t option);
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_5b6b5b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b8b8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_16b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_16b16b;

#endif
