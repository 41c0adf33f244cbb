/* The VC-1 intra decoder (SMPTE 421M): progressive I pictures of the simple, main and advanced profiles. */
#ifndef VORLEX_VC1_H
#define VORLEX_VC1_H

#include "vorlex/qcmn.h"
#include "vorlex/vorlexd.h"

/* The stream format is ignored: decode tells the form from the data. The only failure is VORLEX_ERR_NOMEM. */
VORLEX_API vorlexd_create_fn qvc1td_create;

/* Decodes one picture and leaves the input as it is. A handle's first input begins in one of two ways:
 *
 *   00 00 01 0F      Advanced profile, as start-code units (Annex E). Later calls pass over their input's first unit.
 *   an RCV header    Simple or main profile (Annex L). Later inputs hold frames only, each behind its 8-byte header.
 *
 * The information record receives the coded size. The destination may be NULL. Beside 0 it returns
 *
 *   VORLEX_ERR_INVALID       for a bad argument, and once for the complex profile, after which the handle is spent;
 *   VORLEX_ERR_UNSUPPORTED   for an interlaced sequence, or an RCV header of an unknown profile or an early encoder;
 *   VORLEX_ERR_NOMEM         also for a side of 0 or of more than 3856 samples;
 *   VORLEX_ERR_NEED_DATA     for neither form, an RCV frame that is cut short, or an advanced picture that is not I;
 *   VORLEX_ERR_DECODE        for anything else, such as an RCV picture that is not I or units that end too soon. */
VORLEX_API vorlexd_decode_fn qvc1td_decode;

VORLEX_API vorlexd_delete_fn qvc1td_delete;

/* Empties the reader's cache and moves it to the end of its data. Returns 0, or -1 when no whole byte was left. */
VORLEX_API int32_t qvc1td_bsr_skip_to_align(qcmn_bsr* reader);

/* Dequantises, in place and in 16 bits, those of six blocks of 64 coefficients that the mask names: bit 5 is the first
 * block and bit 0 the last. */
VORLEX_API void qvc1t_dq_mb(int16_t* coefficients, int32_t mquant, int32_t block_mask, int32_t half_step,
                            int32_t uniform, int32_t dc_step);

/* The loop filter along eight samples of a horizontal or a vertical block edge. `at` is the first sample below or to
 * the right of the edge, and four samples are read on each side. Bit 1 of the mask selects the first four lines across
 * the edge and bit 0 the other four. */
VORLEX_API void qvc1td_df_hblk(uint8_t* at, int32_t stride, int32_t pquant, int32_t mask);
VORLEX_API void qvc1td_df_vblk(uint8_t* at, int32_t stride, int32_t pquant, int32_t mask);

#endif
