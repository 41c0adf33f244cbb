/* The H.264 intra decoder, and its deblocking kernels on their own. */
#ifndef VORLEX_H264_H
#define VORLEX_H264_H

#include "vorlex/api.h"
#include "vorlex/qcmn.h"
#include "vorlex/vorlexd.h"

/* Takes VORLEXD_SF_START_CODE, VORLEXD_SF_LENGTH or VORLEXD_SF_FRAMED; another format gives VORLEX_ERR_INVALID. */
VORLEX_API vorlexd_create_fn q264td_create;

/* Reads NAL units until a picture is complete, and overwrites each length that it passes with 00 00 00 01. Parameter
 * sets, and a picture that the input leaves open, carry over to the next call. The picture is cropped; of a stereo pair
 * the first view is drawn, and the flags of `opts` become VORLEXD_FIT_CROP. `info` gets the size in whole macroblocks.
 * Returns 0, VORLEX_ERR_INVALID, VORLEX_ERR_NEED_DATA, VORLEX_ERR_FORMAT (a bad length), VORLEX_ERR_NOMEM (while
 * scaling) or VORLEX_ERR_DECODE: damage, no memory, or anything but I slices of progressive 8-bit 4:2:0 frames. */
VORLEX_API vorlexd_decode_fn q264td_decode;

VORLEX_API vorlexd_delete_fn q264td_delete;

/* Reads te(v) (ITU-T H.264 9.1). A range below 1 reads nothing and gives 0; an Exp-Golomb code that the data cuts short
 * gives 0xFFFFFFFE. */
VORLEX_API uint32_t q264td_bs_read_te(qcmn_bsr* reader, int32_t range);

/* Deblocking (ITU-T H.264 8.7). The kernels work in place, check nothing and keep nothing. "ver" is for vertical edges
 * and "hor" for horizontal ones. A macroblock has four edges each way, edge 0 being its own, and each edge has four
 * segments: `bs` and `tc0` hold 16 values, edge after edge. `alpha` and `beta` hold one value for edge 0 and one for
 * the others. */

/* Boundary strengths. Types 0 to 3 are intra, 1 being the one with 8x8 transforms. `coded` has a bit for each 4x4 block
 * with coefficients, in raster order, and those of the left or upper neighbour from bit 16. `motion` (x and y in
 * quarter samples) and `references` are grids of 5x5 blocks, whose first row and column belong to the neighbours. An
 * intra macroblock reads neither, and NULL stands for all alike. */
typedef void q264t_df_get_bs_fn(int32_t unused, int32_t filter_edge0, int32_t type, int32_t neighbour_type,
                                uint32_t coded, const int16_t* motion, const int8_t* references, uint8_t* bs);
VORLEX_API q264t_df_get_bs_fn q264t_df_get_bs_ver;
VORLEX_API q264t_df_get_bs_fn q264t_df_get_bs_hor;

/* The same between inter macroblocks. */
typedef void q264t_df_get_bs_sub_fn(int32_t unused, int32_t filter_edge0, uint32_t coded, const int16_t* motion,
                                    const int8_t* references, uint8_t* bs);
VORLEX_API q264t_df_get_bs_sub_fn q264t_df_get_bs_ver_sub;
VORLEX_API q264t_df_get_bs_sub_fn q264t_df_get_bs_hor_sub;

/* Thresholds. Those of edge 0 are written only when it is filtered. */
VORLEX_API void q264t_df_get_tc0_alpha_beta(const uint8_t* bs, int32_t filter_edge0, int32_t qp, int32_t neighbour_qp,
                                            int32_t offset_a, int32_t offset_b, uint8_t* tc0, uint8_t* alpha,
                                            uint8_t* beta);

/* The four luma edges of the macroblock whose first sample is given. */
typedef void q264t_df_luma_fn(uint8_t* luma, const uint8_t* bs, const uint8_t* tc0, const uint8_t* alpha,
                              const uint8_t* beta, int32_t stride);
VORLEX_API q264t_df_luma_fn q264t_df_ver_l;
VORLEX_API q264t_df_luma_fn q264t_df_hor_l;

/* Its two edges in each chroma plane, which take the values of edges 0 and 2. */
typedef void q264t_df_chroma_fn(uint8_t* cb, uint8_t* cr, const uint8_t* bs, const uint8_t* tc0, const uint8_t* alpha,
                                const uint8_t* beta, int32_t stride);
VORLEX_API q264t_df_chroma_fn q264t_df_ver_c;
VORLEX_API q264t_df_chroma_fn q264t_df_hor_c;

/* One segment of strength 1 to 3: four luma lines or two chroma lines, from the first sample after the edge. `tc0` is
 * at most 25, as in the standard. */
typedef void q264t_filt_fn(uint8_t* q0, int32_t tc0, int32_t alpha, int32_t beta, int32_t stride);
VORLEX_API q264t_filt_fn q264t_filt_ver_l;
VORLEX_API q264t_filt_fn q264t_filt_hor_l;
VORLEX_API q264t_filt_fn q264t_filt_ver_c;
VORLEX_API q264t_filt_fn q264t_filt_hor_c;

/* A whole edge of strength 4: sixteen luma lines or eight chroma lines. */
typedef void q264t_filt4_fn(uint8_t* q0, int32_t alpha, int32_t beta, int32_t stride);
VORLEX_API q264t_filt4_fn q264t_filt_ver_l4;
VORLEX_API q264t_filt4_fn q264t_filt_hor_l4;
VORLEX_API q264t_filt4_fn q264t_filt_ver_c4;
VORLEX_API q264t_filt4_fn q264t_filt_hor_c4;

#endif
