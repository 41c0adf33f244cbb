/* The decoder of ITU-T H.263 intra pictures, with Annexes I, J, K and T, and of the Sorenson variant. */
#ifndef VORLEX_H263_H
#define VORLEX_H263_H

#include "vorlex/vorlexd.h"

/* Stream formats: VORLEXD_SF_START_CODE and VORLEXD_SF_LENGTH. A picture may be spread over units and calls. The size
 * in `info` is rounded up to whole macroblocks. Inter pictures, refused modes and damage give VORLEX_ERR_DECODE, and so
 * does a lack of frame memory. Only Sorenson pictures may change the size on a handle. */
VORLEX_API vorlexd_create_fn q263td_create;
VORLEX_API vorlexd_decode_fn q263td_decode;
VORLEX_API vorlexd_delete_fn q263td_delete;

/* What became of a unit. */
typedef struct q263td_stat {
  int32_t done;  /* 1 when it completed a picture */
  int32_t width; /* of the latest picture header */
  int32_t height;
  int32_t consumed; /* bytes of the unit */
  int32_t reserved;
  int32_t start_code;   /* 31 when it ended with the end-of-sequence code, else 0 */
  int32_t picture_type; /* 0, intra: no other type is decoded */
} q263td_stat;

/* Decodes one unit, without its length prefix, into the context's frame, up to the end of a picture. Returns 0,
 * VORLEX_ERR_INVALID (a bad argument, or a slice without a picture), VORLEX_ERR_NO_RESULT, VORLEX_ERR_NOMEM,
 * VORLEX_ERR_DECODE, or VORLEX_ERR_FORMAT for a slice that does not start at the next macroblock. */
VORLEX_API int32_t q263td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t unused, q263td_stat* status);

/* The kernels below check nothing. A `buffer` has 24 rows of 16 values: four luma blocks, then Cb and Cr side by side.
 * A `block` points into such a buffer. */

/* The inverse DCT in place. Of a block whose entry in `dc_only` is set, only the DC is read. */
VORLEX_API void q263t_idct_mb(int16_t* buffer, int32_t intra, int32_t pattern, const uint8_t* dc_only);
VORLEX_API void q263t_idct_blk_in_mb(int16_t* block);
/* Fills a block. */
VORLEX_API void q263t_idct_mset_blk_in_mb(int16_t* block, int32_t value);

/* Copy the luma, or one block, into a plane, saturating to 0..255. */
VORLEX_API void q263t_recon_mb_cpy16x16_coef(const int16_t* buffer, int32_t stride, uint8_t* dst);
VORLEX_API void q263t_recon_mb_cpy8x8_coef(const int16_t* block, int32_t stride, uint8_t* dst);

/* Dequantise the levels of six blocks, listed block after block with their scan positions, into a cleared buffer. The
 * first takes each block's first level as INTRADC and does nothing unless `intra` is set; the second is for Annex I. */
VORLEX_API void q263td_zigzag_dq(const int16_t* levels, const uint8_t* positions, const uint8_t* counts,
                                 int16_t* buffer, int32_t quant, int32_t intra, int32_t annex_t);
VORLEX_API void q263td_zigzag_dq_aic(const int16_t* levels, const uint8_t* positions, const uint8_t* counts,
                                     int16_t* buffer, int32_t quant, int32_t intra_mode, int32_t annex_t);

/* Annex I prediction of a macroblock or a block. `above` and `left` hold 8 values for each block along that side (two
 * of luma, Cb, Cr) and are replaced by the new first rows and columns. `intra_mode` is 0 (DC), 2 (from above) or 3
 * (from the left); `neighbours` has bit 0 for an available one above and bit 1 for one to the left. */
VORLEX_API void q263td_aic(int16_t* buffer, int16_t* above, int16_t* left, int32_t intra_mode, int32_t neighbours);
VORLEX_API void q263td_aic_pred(int16_t* block, int16_t* above, int16_t* left, int32_t intra_mode, int32_t neighbours);
/* Reset the predictors of a macroblock's sides, either of which may be NULL, or those of a row and a left side. */
VORLEX_API void q263td_aic_default(int16_t* above, int16_t* left);
VORLEX_API void q263td_aic_clear(int16_t* row, int16_t* left, int32_t columns);

/* Annex J on the horizontal or vertical edges of a macroblock in one plane. `quants` has the QUANT of the outer edge in
 * its low byte and that of the inner edge, which only luma has, in the next; 0 leaves an edge alone. */
VORLEX_API void q263t_filt_hor(uint8_t* corner, int32_t quants, int32_t stride, int32_t luma);
VORLEX_API void q263t_filt_ver(uint8_t* corner, int32_t quants, int32_t stride, int32_t luma);

/* By source format: the picture's sides and its largest macroblock address; not positive where there is none. */
VORLEX_API const int16_t q263t_tbl_sfmt_w[8];
VORLEX_API const int16_t q263t_tbl_sfmt_h[8];
VORLEX_API const int16_t q263td_tbl_mba_max[8];

/* Offsets in a buffer: of the six blocks, and within a block by scan position. The last picks a scan by intra mode. */
VORLEX_API const int16_t q263t_tbl_blk_off_pel[6];
VORLEX_API const uint8_t q263t_tbl_scan_zig[64];
VORLEX_API const uint8_t q263t_tbl_scan_hor[64];
VORLEX_API const uint8_t q263t_tbl_scan_ver[64];
VORLEX_API const uint8_t* const q263td_tbl_iscan[4];

/* The change of QUANT by DQUANT; then, by QUANT, that of Annex T, its chroma QUANT, and the strength of Annex J. */
VORLEX_API const int8_t q263t_tbl_dquant[4];
VORLEX_API const int8_t q263t_tbl_mq_dquant[2][32];
VORLEX_API const uint8_t q263t_tbl_mq_qp_chroma[32];
VORLEX_API const uint8_t q263t_tbl_df_st[32];

/* Codes as {value, length}, by the next 6, 9, 13 (less 8) and 6 bits; {0, 0} where there is no code of that many bits.
 * MCBPC is CBPC << 4 | type, or 255 for stuffing, and CBPY that of an inter macroblock. The shortest code is left out.
 */
VORLEX_API const uint8_t q263t_tbl_mcbpc_i[32][2];
VORLEX_API const uint8_t q263t_tbl_mcbpc_p[256][2];
VORLEX_API const uint8_t q263t_tbl_mcbpc_p_long[8][2];
VORLEX_API const uint8_t q263t_tbl_cbpy[48][2];

/* TCOEF by its next 13 bits v, 16 or more. Each table is indexed by the class v >> 8. The first gives base << 4 |
 * shift, and the code is entry (v >> shift) - base of the class's second-level table. Lengths are without the sign, and
 * the escape has only a length. */
VORLEX_API const uint16_t q263t_tbl_tcoef[32];
VORLEX_API const uint16_t* const q263t_tbl_tcoef_sub[32];     /* length << 11 | last << 10 | run << 4 | level */
VORLEX_API const uint16_t* const q263t_tbl_tcoef_aic_sub[32]; /* length << 12 | last << 11 | run << 5 | level */

#endif
