/* The decoder of WMV8 intra pictures, with the X8 mode. */
#ifndef VORLEX_WMV8_H
#define VORLEX_WMV8_H

#include "vorlex/msmpeg4v3.h"
#include "vorlex/vorlexd.h"

/* Stream format: VORLEXD_SF_SIZED_SEQ. The size in `info` is rounded up to whole macroblocks. A side of 0 gives
 * VORLEX_ERR_NOMEM; one above 4080, an inter picture and damage give VORLEX_ERR_DECODE. Macroblocks after the end of a
 * picture's data are grey. */
VORLEX_API vorlexd_create_fn qwmv8td_create;
VORLEX_API vorlexd_decode_fn qwmv8td_decode;
VORLEX_API vorlexd_delete_fn qwmv8td_delete;

/* What became of a unit. It is all zeros unless that was a picture. */
typedef struct qwmv8td_stat {
  int32_t done;  /* 1 */
  int32_t width; /* as the input of the latest decode call gave it */
  int32_t height;
  int32_t consumed;      /* bytes of the unit */
  int32_t picture_count; /* pictures before this one, since the context was created */
  int32_t picture_type;  /* 0, intra: no other type is decoded */
} qwmv8td_stat;

/* Decodes one unit, without its length prefix: the sequence header if the context has none, and then `status` may be
 * NULL; otherwise a picture, into the context's frame. Returns 0, VORLEX_ERR_INVALID, VORLEX_ERR_NO_RESULT, or
 * VORLEX_ERR_DECODE, also for a picture when no decode call has given a size. */
VORLEX_API int32_t qwmv8td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t unused, qwmv8td_stat* status);

/* The kernels below check nothing. `buffer`, `block`, `pattern` and `intra` are as in vorlex/msmpeg4v3.h. */

/* Dequantises in place, to -2048..2047. Intra DCs are multiplied by `dc_scaler` instead. */
VORLEX_API void qwmv8t_dq_mb(int16_t* buffer, int32_t quant, int32_t intra, int32_t pattern, int32_t dc_scaler);

/* The inverse DCT in place: of a block, of four of its rows, and of four of its columns. */
VORLEX_API void qwmv8t_idct8x8(int16_t* block);
VORLEX_API void qwmv8t_idct8x4(int16_t* half);
VORLEX_API void qwmv8t_idct4x8(int16_t* half);

/* Copy the luma, or one block, into a plane, saturating to 0..255. */
VORLEX_API void qwmv8t_recon_mb_cpy16x16_coef(const int16_t* buffer, uint8_t* dst, int32_t stride);
VORLEX_API void qwmv8t_recon_mb_cpy8x8_coef(const int16_t* block, uint8_t* dst, int32_t stride);

/* The loop filter across a horizontal or vertical edge, whose length is 8 or else 16. `pixel` is before the edge. */
VORLEX_API void qwmv8t_df_hor(uint8_t* pixel, int32_t strength, int32_t stride, int32_t length);
VORLEX_API void qwmv8t_df_ver(uint8_t* pixel, int32_t strength, int32_t stride, int32_t length);

typedef qmp43td_acdc qwmv8td_acdc;

/* Clears the predictors that macroblock `index` would take from a neighbour that is not available (bit 0 above, bit 1
 * left, bit 2 above left) or not intra (bit 16 of its word). */
VORLEX_API void qwmv8td_acdc_update_buf(qwmv8td_acdc* state, const uint32_t* words, uint32_t available, int32_t index,
                                        int32_t column, int32_t columns);

#endif
