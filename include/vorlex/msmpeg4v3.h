/* The decoder of MS-MPEG4 version 3 intra pictures. */
#ifndef VORLEX_MSMPEG4V3_H
#define VORLEX_MSMPEG4V3_H

#include "vorlex/vorlexd.h"

/* Stream format: VORLEXD_SF_SIZED. The size in `info` is rounded up to whole macroblocks. A side of 0 or above 4080, an
 * inter picture and damage give VORLEX_ERR_DECODE. Macroblocks after the end of a picture's data are grey. */
VORLEX_API vorlexd_create_fn qmp43td_create;
VORLEX_API vorlexd_decode_fn qmp43td_decode;
VORLEX_API vorlexd_delete_fn qmp43td_delete;

/* What became of a unit. It is all zeros unless that was a picture. */
typedef struct qmp43td_stat {
  int32_t done;  /* 1 */
  int32_t width; /* as the input of the latest decode call gave it */
  int32_t height;
  int32_t consumed;      /* bytes of the unit */
  int32_t picture_count; /* pictures before this one, since the latest decode call began */
  int32_t reserved;
  int32_t picture_type; /* 0, intra: no other type is decoded */
} qmp43td_stat;

/* Decodes one picture, without its length prefix, into the context's frame. Returns 0, VORLEX_ERR_INVALID,
 * VORLEX_ERR_NO_RESULT, or VORLEX_ERR_DECODE, also when no decode call has given a size. */
VORLEX_API int32_t qmp43td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t unused, qmp43td_stat* status);

/* The kernels below check nothing. A `buffer` has 24 rows of 16 values: four luma blocks, then Cb and Cr side by side.
 * A `block` points into such a buffer. A `pattern` has the first block in bit 5; with `intra` set, all blocks count. */

/* Dequantises in place, wrapping at 16 bits. Intra DCs stay as they are. */
VORLEX_API void qmp43t_dq_mb(int16_t* buffer, int32_t quant, int32_t intra, int32_t pattern);

/* The inverse DCT in place. */
VORLEX_API void qmp43t_idct_mb(int16_t* buffer, int32_t intra, int32_t pattern);
VORLEX_API void qmp43t_idct_blk(int16_t* block);

/* Copy the luma, or one block, into a plane, saturating to 0..255. */
VORLEX_API void qmp43t_recon_mb_cpy16x16_coef(const int16_t* buffer, int32_t stride, uint8_t* dst);
VORLEX_API void qmp43t_recon_mb_cpy8x8_coef(const int16_t* block, int32_t stride, uint8_t* dst);

/* Stores of predictors. Each is a block's DC level and the other seven levels of its first row or column. */
typedef struct qmp43td_acdc {
  int16_t (*above[3])[8]; /* by plane: one entry for the outside of the picture, then one for each block column */
  int16_t left[4][8];     /* two of luma, Cb, Cr */
} qmp43td_acdc;

/* Resets the entries of the macroblock in `column`, and the left ones, to those of a missing neighbour. */
VORLEX_API void qmp43td_acdc_inter(qmp43td_acdc* state, int32_t column, int32_t luma_dc_scaler,
                                   int32_t chroma_dc_scaler);

/* The half-sample part of a chroma motion vector, by the low two bits of the luma vector. */
VORLEX_API const uint8_t qmp43t_tbl_1mv_l_to_c[4];

#endif
