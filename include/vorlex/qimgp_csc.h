/* The kernels behind colour conversion.
 *
 * Kernels check nothing, allocate nothing and write only their destination pixels, so any may run on any thread. Sides
 * may be odd: subsampled planes then have their sides rounded up, and a row of UYVY or YUYV ends in a whole group. */
#ifndef VORLEX_QIMGP_CSC_H
#define VORLEX_QIMGP_CSC_H

#include "vorlex/api.h"
#include "vorlex/qimgp.h"
#include "vorlex/qimgp_scale.h"

/* Converts a picture at the source's size. The arguments are the arrays of those names in two qimgp_img records. */
typedef void qimgp_csc_fn(uint8_t* const* src_plane, const int32_t* width, const int32_t* height,
                          const int32_t* src_stride, const int32_t* dst_stride, uint8_t* const* dst_plane);

/* YUV to RGB: BT.601 limited range. Each pixel takes the chroma sample that covers it; alpha is 255. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yv12_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_rgb565; /* with 6-bit coefficients where the others have 8 */
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_uyvy_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422w_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422w_to_bgr565;

/* The same, after scaling each 10-bit value by 255 / 1024. */
VORLEX_API qimgp_csc_fn qimgp_csc_p010le_to_rgba8888;

/* RGB to YUV: BT.601 limited range. Subsampled chroma is that of the top left pixel of its cell. */
VORLEX_API qimgp_csc_fn qimgp_csc_rgb565_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb565_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb565_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb565_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr565_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr565_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr565_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr565_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb888_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb888_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb888_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr888_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr888_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bgr888_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_rgba8888_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_rgba8888_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_rgba8888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_rgba8888_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_bgra8888_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_bgra8888_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bgra8888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bgra8888_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_argb8888_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_argb8888_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_argb8888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_argb8888_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_abgr8888_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_abgr8888_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_abgr8888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_abgr8888_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_rgba8888_to_yuv444;
VORLEX_API qimgp_csc_fn qimgp_csc_argb8888_to_yuv444;

/* The other colour standards, as qimgp_csc chooses them; these do not read the `std` words. Results as qimgp_csc,
 * except that qimgp_csc_bt709 answers unequal sizes with QIMGP_ERR_PARAM. qimgp_csc_bt709_fr has no route. */
VORLEX_API int32_t qimgp_csc_bt601_fr(const qimgp_img* src, const qimgp_img* dst);
VORLEX_API int32_t qimgp_csc_bt709(const qimgp_img* src, const qimgp_img* dst);
VORLEX_API int32_t qimgp_csc_bt709_fr(const qimgp_img* src, const qimgp_img* dst);
VORLEX_API qimgp_csc_fn qimgp_csc_bt601_fr_yuv420_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_bt601_fr_nv12_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_bt601_fr_nv21_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_bt601_fr_rgba8888_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_bt601_fr_rgba8888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bt601_fr_rgba8888_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_bt709_rgba8888_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_bt709_rgba8888_to_nv21;

/* Between YUV layouts. Chroma sizes are those of the source's own planes; samples are dropped or repeated. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_yuv422n;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_yv16_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_yv16_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_nv12_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_nv12;

/* Averages the chroma of each two rows. No stride is read: neither picture has padding, and a chroma row has width / 2
 * samples, rounded down. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_yuv420;

/* Keeps bits 2 to 9 of each sample. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420Planar16_to_yuv420Planar;

/* From grey and between RGB formats. Components are truncated, or filled up with zeros; alpha is 255. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv400_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv400_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb565_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_rgb888_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_rgba8888_to_rgb565;

/* The same, but no stride is read: neither picture has padding. */
VORLEX_API qimgp_csc_fn qimgp_csc_bgra8888_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_rgba8888_to_bgra8888;

/* Splits the first three bytes of 4-byte pixels into three planes, and joins them again with 255. The three planes all
 * take stride[0] of their picture; the joined rows have no padding. */
VORLEX_API void qimgp_csc_8b8b8b8b_unpack(const qimgp_img* src, const qimgp_img* dst);
VORLEX_API void qimgp_csc_8b8b8b8b_pack(const qimgp_img* src, const qimgp_img* dst);

/* On a plane of bytes: keeps the even columns of the even rows; writes every row twice; keeps the even rows. */
VORLEX_API qimgp_plane_fn qimgp_csc_2x2_to_1x1;
VORLEX_API qimgp_plane_fn qimgp_csc_1x1_to_1x2;
VORLEX_API qimgp_plane_fn qimgp_csc_1x2_to_1x1;

/* Interleaves two planes into one of pairs, and separates them again. An odd last byte of a row goes to `a`. */
VORLEX_API void qimgp_csc_8b8b_pck(const uint8_t* a, const uint8_t* b, int32_t width, int32_t height, int32_t stride_a,
                                   int32_t stride_b, int32_t dst_stride, uint8_t* dst);
VORLEX_API void qimgp_csc_8b8b_unpck(const uint8_t* src, int32_t row_bytes, int32_t height, int32_t src_stride,
                                     int32_t stride_a, int32_t stride_b, uint8_t* a, uint8_t* b);

/* Exchanges the bytes of each pair among count_a * count_b bytes, rounded up to whole pairs and to at least one. Each
 * count is taken as a signed 16-bit number. */
VORLEX_API void qimgp_csc_swap_8byte8(uint8_t* bytes, int32_t count_a, int32_t count_b);

/* To and from tiles. The strides of a tiled picture are not read. The pair plane of T64X32 and T16X16 is laid out for
 * height / 2 rows, rounded down; if its tiles have no room for the row that an odd height needs, the one above serves.
 */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_t64x32;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_nv21;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_rgb565;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_bgr565;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_rgb888;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_bgr888;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_bgra8888;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_argb8888;
VORLEX_API qimgp_csc_fn qimgp_csc_t64x32_to_abgr8888;
VORLEX_API qimgp_csc_fn qimgp_csc_t16x16_to_yuv420;
VORLEX_API qimgp_csc_fn qimgp_csc_t16x16_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_t16x16_to_rgba8888;
VORLEX_API qimgp_csc_fn qimgp_csc_t8x8_to_rgba8888;    /* with 5, 6 and 5 bits, into rows without padding */
VORLEX_API qimgp_csc_fn qimgp_csc_t256x16_to_rgba8888; /* at most 2048 columns */

/* Brings a tiled plane of `width` bytes and `height` rows into rows. Without a size in the name the tiles are those of
 * T64X32; the others stand in reading order, those of 8x4 bytes 64 bytes apart. */
typedef void qimgp_untile_fn(const uint8_t* src, int32_t width, int32_t height, int32_t dst_stride, uint8_t* dst);
VORLEX_API qimgp_untile_fn qimgp_csc_copy_tiles_to_linear;
VORLEX_API qimgp_untile_fn qimgp_csc_copy_16x16tiles_to_linear;
VORLEX_API qimgp_untile_fn qimgp_csc_copy_16x8tiles_to_linear;
VORLEX_API qimgp_untile_fn qimgp_csc_copy_8x8tiles_to_linear;
VORLEX_API qimgp_untile_fn qimgp_csc_copy_8x4tiles_to_linear;

/* The same for width / 2 pairs, whose first bytes go to `a` and second bytes to `b`. */
typedef void qimgp_untile_pairs_fn(const uint8_t* src, int32_t width, int32_t height, int32_t stride_a, uint8_t* a,
                                   int32_t stride_b, uint8_t* b);
VORLEX_API qimgp_untile_pairs_fn qimgp_csc_unpack_tiles_to_linear;
VORLEX_API qimgp_untile_pairs_fn qimgp_csc_unpack_16x8tiles_to_linear;

/* Copies a plane of bytes and moves its samples by up to 3, as their neighbours decide. `src` may be `dst`. */
VORLEX_API qimgp_plane_fn qimgp_dit_8b;

/* Convert with luma so dithered, except for the last four rows of a colour picture. The destination serves as working
 * memory meanwhile. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv400_to_rgb565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_rgb565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_bgr565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_rgb565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422n_to_bgr565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422w_to_rgb565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv422w_to_bgr565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_rgb565_dither;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv444_to_bgr565_dither;

/* Adds noise of -3 to 4 before truncating; the noise is the same in every call. */
VORLEX_API qimgp_csc_fn qimgp_csc_rgb888_to_rgb565_dither;

/* Convert and turn. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_bgra8888_90l;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_bgra8888_90r;
VORLEX_API qimgp_csc_fn qimgp_csc_yuyv_to_bgra8888_180;

/* Turn the first height / 2 of the even rows of a plane of bytes. */
VORLEX_API qimgp_plane_fn qimgp_csc_1x2_to_1x1_rot_90l;
VORLEX_API qimgp_plane_fn qimgp_csc_1x2_to_1x1_rot_90r;

/* Those kernels by QIMGP_ROT_* index, with NULL where there is none. */
VORLEX_API qimgp_csc_fn* const qimgp_csc_rot_yuyv2bgra8888[6];
VORLEX_API qimgp_plane_fn* const qimgp_tbl_fn_csc_1x2_to_1x1_rot[6];

/* Scales each plane as qimgp_rsz does, chroma to the destination's halved sides rounded down, and converts. An odd last
 * column or row takes the chroma next to it. The strides of a tiled source are the widths that its tiles were laid out
 * for. Unless both sides shrink, `scratch` must have room for the three scaled planes and for dst_width[0] * height[0]
 * bytes more. `option` may be QIMGP_OPT_MOD1. Returns 0, or QIMGP_ERR_PARAM if any of those planes would be empty. */
typedef int32_t qimgp_rsz_csc_rgb565_fn(uint8_t* const* src_plane, const int32_t* width, const int32_t* height,
                                        const int32_t* src_stride, const int32_t* dst_width, const int32_t* dst_height,
                                        const int32_t* dst_stride, uint8_t* const* dst_plane, uint8_t* scratch,
                                        int32_t option);
VORLEX_API qimgp_rsz_csc_rgb565_fn qimgp_rsz_csc_yuv420_to_rgb565;
VORLEX_API qimgp_rsz_csc_rgb565_fn qimgp_rsz_csc_t64x32_to_rgb565;

/* Their reductions, in one pass. The factors and remainders are those of qimgp_8b_rsz_down_mult and
 * qimgp_8b_rsz_down_non_mult; chroma has the factors of luma, and the remainders rxc and ryc. */
typedef void qimgp_rsz_csc_down_mult_fn(uint8_t* const* src_plane, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx,
                                        int32_t qy, const int32_t* src_stride, int32_t dst_stride);
typedef void qimgp_rsz_csc_down_non_mult_fn(uint8_t* const* src_plane, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx,
                                            int32_t qy, const int32_t* src_stride, int32_t dst_stride, int32_t rx,
                                            int32_t ry, int32_t rxc, int32_t ryc);
VORLEX_API qimgp_rsz_csc_down_mult_fn qimgp_8b_rsz_csc_down_mult_yuvtorgb565;
VORLEX_API qimgp_rsz_csc_down_mult_fn qimgp_8b_rsz_csc_down_mult_t64x32torgb565;
VORLEX_API qimgp_rsz_csc_down_non_mult_fn qimgp_8b_rsz_csc_down_non_multyuvtorgb565;
VORLEX_API qimgp_rsz_csc_down_non_mult_fn qimgp_8b_rsz_csc_down_non_multt64x32torgb565;

/* Their last step, from scaled planes whose strides are a half and a quarter of dst_stride[0]. The two are the same. */
typedef void qimgp_rsz_csc_gen_fn(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                                  const int32_t* dst_stride, const int32_t* dst_height, const int32_t* dst_width);
VORLEX_API qimgp_rsz_csc_gen_fn qimgp_rsz_csc_up_h_yuv420_to_rgb565_gen;
VORLEX_API qimgp_rsz_csc_gen_fn qimgp_rsz_csc_up_h2x_yuv420_to_rgb565_gen;

/* Resamples each plane as qimgp_rsz_8b_org does, and converts. */
VORLEX_API void qimgp_rsz_csc_yuv420_to_rgb888(uint8_t* const* src_plane, const int32_t* width, const int32_t* height,
                                               const int32_t* src_stride, const int32_t* dst_width,
                                               const int32_t* dst_height, const int32_t* dst_stride,
                                               uint8_t* const* dst_plane);

/* Scales NV12 to NV21 or back, each output from 2x2 samples weighed 4, 2, 2 and 1. Returns 0. The two are the same, and
 * fastest where the widths are as 3 to 2. */
typedef int32_t qimgp_rsz_vesk_fn(uint8_t* const* src_plane, const int32_t* src_width, const int32_t* src_height,
                                  const int32_t* src_stride, uint8_t* const* dst_plane, const int32_t* dst_width,
                                  const int32_t* dst_height, const int32_t* dst_stride);
VORLEX_API qimgp_rsz_vesk_fn qimgp_rsz_vesk;
VORLEX_API qimgp_rsz_vesk_fn qimgp_rsz_vesk_c;

#endif
