/* The plane routines behind copying, rotating and scaling.
 *
 * A name's layout tells its pixel: 8b a byte, 8b8b a pair of bytes, 5b6b5b a 16-bit word of three fields, 8b8b8b and
 * 8b8b8b8b three and four bytes, 16b a 16-bit sample, 16b16b a pair of those. Widths count such pixels. Strides count
 * bytes, except that the 5b6b5b kernels count words. Arithmetic truncates. Kernels check nothing, allocate nothing and
 * write only their destination pixels, so any may run on any thread.
 *
 * A scaling routine with rot_90l, rot_90r or rot_180 in its name stores the result of the plain one turned. Its dw and
 * dh are the destination's own sides, while factors, remainders and the scratch go by the sides before the turn. The
 * horizontal passes of those names do not turn. */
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

/* Turn or mirror a plane of width x height pixels; a quarter turn exchanges the sides. The 16b kernels round their
 * strides down to even. */
VORLEX_API qimgp_plane_fn qimgp_rot_8b_90l;
VORLEX_API qimgp_plane_fn qimgp_rot_8b_90r;
VORLEX_API qimgp_plane_fn qimgp_rot_8b_180;
VORLEX_API qimgp_plane_fn qimgp_rot_8b_hori;
VORLEX_API qimgp_plane_fn qimgp_rot_8b_vert;
VORLEX_API qimgp_plane_fn qimgp_rot_16b_90l;
VORLEX_API qimgp_plane_fn qimgp_rot_16b_90r;
VORLEX_API qimgp_plane_fn qimgp_rot_16b_180;
VORLEX_API qimgp_plane_fn qimgp_rot_16b_hori;
VORLEX_API qimgp_plane_fn qimgp_rot_16b_vert;
VORLEX_API qimgp_plane_fn qimgp_rot_24b_90l;
VORLEX_API qimgp_plane_fn qimgp_rot_24b_90r;
VORLEX_API qimgp_plane_fn qimgp_rot_24b_180;
VORLEX_API qimgp_plane_fn qimgp_rot_24b_hori;
VORLEX_API qimgp_plane_fn qimgp_rot_24b_vert;
VORLEX_API qimgp_plane_fn qimgp_rot_32b_90l;
VORLEX_API qimgp_plane_fn qimgp_rot_32b_90r;
VORLEX_API qimgp_plane_fn qimgp_rot_32b_180;
VORLEX_API qimgp_plane_fn qimgp_rot_32b_hori;
VORLEX_API qimgp_plane_fn qimgp_rot_32b_vert;

/* The copy and the five kernels of each pixel size, by QIMGP_ROT_* index. */
VORLEX_API qimgp_plane_fn* const qimgp_tbl_fn_rot_8b[6];
VORLEX_API qimgp_plane_fn* const qimgp_tbl_fn_rot_16b[6];
VORLEX_API qimgp_plane_fn* const qimgp_tbl_fn_rot_24b[6];
VORLEX_API qimgp_plane_fn* const qimgp_tbl_fn_rot_32b[6];

/* Scales a plane of sw x sh pixels to dw x dh. Unless both sides shrink it needs `scratch`, room for dw x sh pixels.
 * `option` may be QIMGP_OPT_MOD1. Returns 0, or QIMGP_ERR_PARAM for a side below 1. Strides count bytes in all of
 * them. The 16b and 16b16b ones only reduce both sides by whole factors, and answer anything else with
 * QIMGP_ERR_UNSUPPORTED. */
typedef int32_t qimgp_rsz_plane_fn(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh, uint8_t* dst,
                                   uint8_t* scratch, int32_t src_stride, int32_t dst_stride, int32_t option);
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_5b6b5b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b8b8b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_16b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_16b16b;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b_rot_90l;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b_rot_90r;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b_rot_180;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b_rot_90l;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b_rot_90r;
VORLEX_API qimgp_rsz_plane_fn qimgp_rsz_8b8b_rot_180;

/* Does nothing. */
VORLEX_API void qimgp_rsz_8b_rot_90r_quarter(void);

/* Reduces both sides by whole factors: an output is the mean of the 2x2 pixels at the top left of its cell. The cells
 * are qx pixels wide, and their rows start `row_step` apart, in the unit of the strides. */
typedef void qimgp_rsz_down_mult_fn(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx,
                                    int32_t src_stride, int32_t row_step, int32_t dst_stride);
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b_rsz_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b8b_rsz_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_5b6b5b_rsz_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b8b8b_rsz_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b8b8b8b_rsz_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_16b_rsz_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_16b16b_rsz_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b_rsz_rot_90l_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b_rsz_rot_90r_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b_rsz_rot_180_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b8b_rsz_rot_90l_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b8b_rsz_rot_90r_down_mult;
VORLEX_API qimgp_rsz_down_mult_fn qimgp_8b8b_rsz_rot_180_down_mult;

/* Reduces both sides by any factors. An output steps qx pixels and `row_step`; rx columns and ry rows of outputs,
 * evenly spread, step one further and average two neighbours where the others take one. The 720p ones reduce the width
 * 16 to 9 and the height by less than 2: dw is a multiple of 9, and qx, `row_step` and rx are not read. */
typedef void qimgp_rsz_down_non_mult_fn(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx,
                                        int32_t src_stride, int32_t row_step, int32_t rx, int32_t ry,
                                        int32_t dst_stride);
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b_rsz_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b8b_rsz_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_5b6b5b_rsz_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b8b8b_rsz_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b8b8b8b_rsz_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b_rsz_rot_90l_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b_rsz_rot_90r_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b_rsz_rot_180_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b8b_rsz_rot_90l_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b8b_rsz_rot_90r_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b8b_rsz_rot_180_down_non_mult;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b_rsz_down_non_mult_720p_720x404;
VORLEX_API qimgp_rsz_down_non_mult_fn qimgp_8b8b_rsz_down_non_mult_720p_720x404;

/* Reduces rows of q * dw + r pixels to rows of dw without padding. With r = 0 every output averages two pixels;
 * otherwise r of them do. */
typedef void qimgp_rsz_down_w_fn(const uint8_t* src, uint8_t* dst, int32_t src_stride, int32_t dw, int32_t rows,
                                 int32_t q, int32_t r);
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b_rsz_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b8b_rsz_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_5b6b5b_rsz_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b8b8b_rsz_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b8b8b8b_rsz_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b_rsz_rot_90l_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b_rsz_rot_90r_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b_rsz_rot_180_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b8b_rsz_rot_90l_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b8b_rsz_rot_90r_down_w;
VORLEX_API qimgp_rsz_down_w_fn qimgp_8b8b_rsz_rot_180_down_w;

/* Reduces q * dh + r rows without padding to dh rows, by the same rule. */
typedef void qimgp_rsz_down_h_fn(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t dst_stride, int32_t dh,
                                 int32_t q, int32_t r);
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b_rsz_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b8b_rsz_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_5b6b5b_rsz_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b_rsz_rot_90l_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b_rsz_rot_90r_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b_rsz_rot_180_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b8b_rsz_rot_90l_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b8b_rsz_rot_90r_down_h;
VORLEX_API qimgp_rsz_down_h_fn qimgp_8b8b_rsz_rot_180_down_h;

/* Enlarges rows of sw pixels to rows of dw = k * sw + rem without padding. Each pixel is followed by blends with its
 * successor: one value repeated or, with mode1, a ramp in 64ths that stops at the successor's value. */
typedef void qimgp_rsz_up_fn(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t sw, int32_t rows, int32_t k,
                             int32_t rem, int32_t src_stride);
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_up;
VORLEX_API qimgp_rsz_up_fn qimgp_5b6b5b_rsz_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b8b_rsz_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b8b8b_rsz_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_rot_90l_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_rot_90r_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_rot_180_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_rot_90l_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_rot_90r_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_rot_180_up;
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_5b6b5b_rsz_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b8b_rsz_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b8b8b_rsz_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_rot_90l_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_rot_90r_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b_rsz_rot_180_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_rot_90l_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_rot_90r_up_mode1;
VORLEX_API qimgp_rsz_up_fn qimgp_8b8b_rsz_rot_180_up_mode1;

/* Enlarges sh rows without padding to dh = k * sh + rem rows, by the same rules. */
typedef void qimgp_rsz_up_h_fn(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t sh, int32_t dh, int32_t k,
                               int32_t rem, int32_t dst_stride);
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_5b6b5b_rsz_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_rot_90l_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_rot_90r_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_rot_180_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_rot_90l_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_rot_90r_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_rot_180_up_h;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_5b6b5b_rsz_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_rot_90l_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_rot_90r_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b_rsz_rot_180_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_rot_90l_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_rot_90r_up_h_mode1;
VORLEX_API qimgp_rsz_up_h_fn qimgp_8b8b_rsz_rot_180_up_h_mode1;

/* The offset of the byte in column x and row y of a QIMGP_CS_T64X32 plane of `width` bytes and `height` rows. */
VORLEX_API int32_t qimgp_get_tile_offset(int32_t width, int32_t height, int32_t x, int32_t y);

/* The horizontal passes of bytes, from such a plane of `tiled_width` bytes and `rows` rows. */
typedef void qimgp_rsz_tiled_up_fn(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t sw, int32_t rows, int32_t k,
                                   int32_t rem, int32_t tiled_width);
VORLEX_API qimgp_rsz_tiled_up_fn qimgp_nv12t_rsz_up;
VORLEX_API qimgp_rsz_tiled_up_fn qimgp_nv12t_rsz_up_mode1;
VORLEX_API void qimgp_nv12t_rsz_down_w(const uint8_t* src, uint8_t* dst, int32_t tiled_width, int32_t dw, int32_t rows,
                                       int32_t q, int32_t r);

/* The same for pairs, whose first bytes go to dst_a and second bytes to dst_b. `sw` counts bytes, two to a pair. */
typedef void qimgp_rsz_tiled_up_pairs_fn(const uint8_t* src, uint8_t* dst_a, uint8_t* dst_b, int32_t dw, int32_t sw,
                                         int32_t rows, int32_t k, int32_t rem, int32_t tiled_width);
VORLEX_API qimgp_rsz_tiled_up_pairs_fn qimgp_nv12t_rsz_up_c;
VORLEX_API qimgp_rsz_tiled_up_pairs_fn qimgp_nv12t_rsz_up_c_mode1;
VORLEX_API void qimgp_nv12t_rsz_down_w_c(const uint8_t* src, uint8_t* dst_a, uint8_t* dst_b, int32_t tiled_width,
                                         int32_t dw, int32_t rows, int32_t q, int32_t r);

/* Resamples a plane of bytes bilinearly, at positions in eighths. For a side of S samples and D outputs, xpar or ypar
 * is 8 * ((((S - 1) >> s) << 18) / D) + s, where s is the entry of qimgp_tbl_rsz_shift for S / D, at most the last. */
VORLEX_API void qimgp_rsz_8b_org(const uint8_t* src, int32_t src_stride, int32_t dw, int32_t dh, int32_t dst_stride,
                                 uint8_t* dst, int32_t xpar, int32_t ypar);
VORLEX_API const uint8_t qimgp_tbl_rsz_shift[32];

/* Its weights in 64ths, at 32 * (eighths across) + 4 * (eighths down): top left, top right, bottom left, bottom
 * right. */
VORLEX_API const uint8_t qimgp_tbl_rsz_weight[256];

#endif
