/* The decoder of WMV7 intra pictures. */
#ifndef VORLEX_WMV7_H
#define VORLEX_WMV7_H

#include "vorlex/msmpeg4v3.h"
#include "vorlex/vorlexd.h"

/* The packaging and the results of these entries, and of qwmv7td_bs below, are those of MS-MPEG4 version 3; see
 * vorlex/msmpeg4v3.h. */
VORLEX_API vorlexd_create_fn qwmv7td_create;
VORLEX_API vorlexd_decode_fn qwmv7td_decode;
VORLEX_API vorlexd_delete_fn qwmv7td_delete;

/* What became of a unit. It is all zeros unless that was a picture. */
typedef struct qwmv7td_stat {
  int32_t done;  /* 1 */
  int32_t width; /* as the input of the latest decode call gave it */
  int32_t height;
  int32_t consumed;      /* bytes of the unit */
  int32_t picture_count; /* pictures before this one, since the latest decode call began */
  int32_t picture_type;  /* 0, intra: no other type is decoded */
} qwmv7td_stat;

/* Decodes one picture, without its length prefix, into the context's frame, as qmp43td_bs does. */
VORLEX_API int32_t qwmv7td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t unused, qwmv7td_stat* status);

/* Further names of qmp43t_dq_mb. */
VORLEX_API void qwmv7t_dq_mb(int16_t* buffer, int32_t quant, int32_t intra, int32_t pattern);
VORLEX_API void qwmv7td_dq_mb(int16_t* buffer, int32_t quant, int32_t intra, int32_t pattern);

/* Further names of their namesakes in vorlex/msmpeg4v3.h. */
VORLEX_API void qwmv7t_idct_mb(int16_t* buffer, int32_t intra, int32_t pattern);
VORLEX_API void qwmv7t_idct_blk(int16_t* block);
VORLEX_API void qwmv7td_acdc_inter(qmp43td_acdc* state, int32_t column, int32_t luma_dc_scaler,
                                   int32_t chroma_dc_scaler);
VORLEX_API const uint8_t qwmv7t_tbl_1mv_l_to_c[4];

/* Copy the luma, or one block, from rows of 16 values into a plane, saturating to 0..255. */
VORLEX_API void qwmv7t_recon_mb_cpy16x16_coef(const int16_t* buffer, uint8_t* dst, int32_t stride);
VORLEX_API void qwmv7t_recon_mb_cpy8x8_coef(const int16_t* block, uint8_t* dst, int32_t stride);

#endif
