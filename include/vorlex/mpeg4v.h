/* The decoder of MPEG-4 Visual (ISO/IEC 14496-2) intra VOPs: rectangular, progressive, 8-bit and of one layer. */
#ifndef VORLEX_MPEG4V_H
#define VORLEX_MPEG4V_H

#include "vorlex/vorlexd.h"

/* A result of this decoder alone: a macroblock or video packet is damaged, or data partitioning was switched on after
 * the layer that set the decoder up. */
enum { QMP4VTD_ERR_MACROBLOCK = -1 };

/* Any stream format is taken: the input is a run of start-code units, with the layer's header in this call or an
 * earlier one. The first layer fixes the size, which `info` gets unrounded. A layer with another tool gives
 * VORLEX_ERR_UNSUPPORTED, and a coded VOP that is not intra VORLEX_ERR_DECODE. Macroblocks left out are grey. */
VORLEX_API vorlexd_create_fn qmp4vtd_create;
VORLEX_API vorlexd_decode_fn qmp4vtd_decode;
VORLEX_API vorlexd_delete_fn qmp4vtd_delete;

/* The macroblock layer, step by step: start a picture; then read, dequantise, transform and copy each macroblock. */

typedef struct qmp4vtd_core {
  int16_t blocks[24 * 16];   /* rows of 16 values: four luma blocks, then U and V side by side */
  int16_t levels[6 * 64];    /* as coded, before prediction, block after block */
  uint8_t positions[6 * 64]; /* theirs in the block's scan */
  uint8_t counts[6];
  uint8_t dc_only[6];    /* set for a block with only a DC in the list and no AC prediction */
  uint8_t dc_scalers[2]; /* luma, chroma */
  uint16_t index;
  uint8_t column;
  uint8_t row;
  uint8_t type; /* 16, or 18 with DQUANT */
  uint8_t intra;
  uint8_t quant;
  uint8_t pattern;    /* the coded blocks, the first in bit 5 */
  uint8_t neighbours; /* those in the same packet, from bit 0: above, left, above left, above right */
  uint8_t ac_pred_flag;
} qmp4vtd_core;

/* Start a picture on a context. It borrows `data` until its last macroblock is read. The first reads headers up to that
 * of a coded VOP and returns as qmp4vtd_decode does; the second reads a short video header and returns 0,
 * VORLEX_ERR_INVALID or VORLEX_ERR_DECODE. */
VORLEX_API int32_t qmp4vtd_vld_head_vop(void* context, const uint8_t* data, int32_t size);
VORLEX_API int32_t qmp4vtd_vld_head_svh(void* context, const uint8_t* data, int32_t size);

/* Read the next macroblock of a plain, a data-partitioned or a short-header picture into `core`: predicted, with the
 * DCs dequantised and the ACs not. They return 0, or QMP4VTD_ERR_MACROBLOCK when none is left or damage has ended the
 * picture; the first returns 1 when only stuffing is left. */
VORLEX_API int32_t qmp4vtd_vld_mb_ip_vop(void* context, qmp4vtd_core* core);
VORLEX_API int32_t qmp4vtd_vld_mb_dp(void* context, qmp4vtd_core* core);
VORLEX_API int32_t qmp4vtd_vld_mb_svh(void* context, qmp4vtd_core* core);

/* Copies the samples in `core` into the context's frame; nothing when the frame has no such macroblock. */
VORLEX_API void qmp4vtd_recon(void* context, const qmp4vtd_core* core);

/* The kernels check nothing. `blocks` is laid out as in qmp4vtd_core, and a `block` points into it. */

/* Places the lists of a short-header macroblock in its cleared blocks, with each block's first level as INTRADC. */
VORLEX_API void qmp4vtd_acdc_mb_zz_intra_only(qmp4vtd_core* core);

/* Dequantise in place. The first leaves the DCs alone when `intra` is set. The second always does, skips the blocks
 * marked in `dc_only`, and takes 64 weights in raster order. */
VORLEX_API void qmp4vt_dq_mb_h263(int16_t* blocks, int32_t quant, int32_t intra);
VORLEX_API void qmp4vt_dq_mb_mpeg(int16_t* blocks, int32_t quant, int32_t intra, const uint8_t* dc_only,
                                  const uint16_t* matrix);

/* The inverse DCT in place: of the blocks in `pattern`, or of all; of one block; of one block's DC alone. */
VORLEX_API void qmp4vt_idct_mb(int16_t* blocks, int32_t pattern, const uint8_t* dc_only, int32_t all);
VORLEX_API void qmp4vt_idct_blk_in_mb(int16_t* block);
VORLEX_API void qmp4vt_idct_blk_in_mb_dc_only(int16_t* block);

/* Copy the luma, or one block, into a plane, saturating to 0..255. */
VORLEX_API void qmp4vt_recon_mb_cpy16x16_coef(const int16_t* blocks, int32_t stride, uint8_t* dst);
VORLEX_API void qmp4vt_recon_mb_cpy8x8_coef(const int16_t* block, int32_t stride, uint8_t* dst);

/* The neighbour above and to the left of each luma block; a negative entry lies in another macroblock. */
VORLEX_API const int8_t qmp4vt_tbl_blk_off_up[4];
VORLEX_API const int8_t qmp4vt_tbl_blk_off_le[4];

/* Offsets in `blocks`: of the six blocks, and within a block by scan position. The last lists the three scans. */
VORLEX_API const int16_t qmp4vt_tbl_blk_off_pel[6];
VORLEX_API const uint8_t qmp4vt_tbl_iscan_zig[64];
VORLEX_API const uint8_t qmp4vt_tbl_iscan_ver[64];
VORLEX_API const uint8_t qmp4vt_tbl_iscan_hor[64];
VORLEX_API const uint8_t* const qmp4vt_tbl_iscan[3];

VORLEX_API const uint8_t qmp4vt_tbl_dc_scaler[31][2]; /* luma and chroma, by the quantiser less 1 */
VORLEX_API const uint8_t qmp4vtd_tbl_dc_thr[8];       /* below this quantiser the DC has a code of its own */
VORLEX_API const int8_t qmp4vtd_tbl_dquant[4];
VORLEX_API const int16_t qmp4vt_tbl_acdc_default[16]; /* twice the DC and seven ACs of a missing neighbour */
VORLEX_API const uint16_t qmp4vt_tbl_default_w_matrix_for_intra[64];
VORLEX_API const uint16_t qmp4vt_tbl_default_w_matrix_for_nonintra[64];

/* By source format: width, height, macroblocks in a group of blocks, and groups; -1 where the format has no size. */
VORLEX_API const int16_t qmp4vtd_tbl_src_fmt[8][4];

/* Binary trees, from node 0: each bit picks the next node, or else a result, which is 0 for a bad code. */
VORLEX_API const int8_t qmp4vtd_tbl_mcbpc_i[11][2];   /* (type << 2 | chroma pattern) - 76; stuffing is type 0 */
VORLEX_API const int8_t qmp4vtd_tbl_cbpy[16][2];      /* CBPY - 16 */
VORLEX_API const int8_t qmp4vtd_tbl_dct_dc[2][13][2]; /* dct_dc_size - 13, for luma and chroma */

/* The second level of TCOEF by the classes of q263t_tbl_tcoef, and the number of entries in each class's table. */
VORLEX_API const uint16_t* const qmp4vtd_tbl_tcoef_intra_sub[32]; /* length << 11 | last << 10 | run << 5 | level */
VORLEX_API const uint16_t* const qmp4vtd_tbl_tcoef_inter_sub[32]; /* as q263t_tbl_tcoef_sub */
VORLEX_API const uint8_t qmp4vtd_tbl_tcoef_len[32];

/* What escapes add: LMAX by [inter][last][run] and RMAX by [inter][last][level]. */
VORLEX_API const uint8_t qmp4vtd_tbl_lmax[2][2][64];
VORLEX_API const uint8_t qmp4vtd_tbl_rmax[2][2][32];

/* The intra column of table B-23 in its order, as last << 11 | run << 5 | level; 0 is the escape. */
VORLEX_API const uint16_t qmp4vtd_tbl_rvlc[170];

#endif
