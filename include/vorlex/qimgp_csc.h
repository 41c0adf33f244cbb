/* The kernels behind colour conversion.
 *
 * Kernels check nothing, allocate nothing and write only their destination pixels, so any may run on any thread. */
#ifndef VORLEX_QIMGP_CSC_H
#define VORLEX_QIMGP_CSC_H

#include "vorlex/api.h"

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
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_rgb565; /* with 6-bit coefficients where the others have 8 */
VORLEX_API qimgp_csc_fn qimgp_csc_nv21_to_bgr565;

/* Between YUV layouts. Chroma sizes are those of the source's own planes. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_yv12;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_nv12;
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420_to_nv21;

/* Keeps bits 2 to 9 of each sample. */
VORLEX_API qimgp_csc_fn qimgp_csc_yuv420Planar16_to_yuv420Planar;

#endif
