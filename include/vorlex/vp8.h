/* The VP8 key-frame decoder (RFC 6386).
 *
 * Its input is VORLEXD_SF_FRAMED: frames, each led by a vorlexd_ivf_hdr. A decode call walks them up to the first that
 * is shown, and gives the picture of the latest key frame that the context has seen. Inter frames have their headers
 * checked and change no pixel. */
#ifndef VORLEX_VP8_H
#define VORLEX_VP8_H

#include "vorlex/api.h"
#include "vorlex/vorlexd.h"

/* Decode needs a destination, and reports the size in whole macroblocks. It answers VORLEX_ERR_DECODE to whatever
 * qvp8td_bs refuses, lack of frame memory included. */
VORLEX_API vorlexd_create_fn qvp8td_create;
VORLEX_API vorlexd_decode_fn qvp8td_decode;
VORLEX_API vorlexd_delete_fn qvp8td_delete;

/* All zero unless the frame is shown. */
typedef struct qvp8td_stat {
  int32_t shown;
  int32_t width; /* of the latest key frame */
  int32_t height;
  int32_t reserved[3];
  int32_t frame_type; /* 0 for a key frame, 1 for an inter frame */
} qvp8td_stat;

/* Decodes one frame, which has no vorlexd_ivf_hdr, into the context. `dst` must be given but is not written. Returns 0,
 * VORLEX_ERR_INVALID, VORLEX_ERR_NO_RESULT (no `stat`), VORLEX_ERR_NOMEM, or VORLEX_ERR_DECODE for a damaged header, a
 * side of 0 or an inter frame before any key frame. */
VORLEX_API int32_t qvp8td_bs(void* context, const uint8_t* data, int32_t size, qimgp_img* dst, qvp8td_stat* stat);

/* The record of one macroblock. */
typedef struct qvp8td_mb_info {
  uint8_t luma_mode;   /* 0 DC_PRED, 1 V_PRED, 2 H_PRED, 3 TM_PRED, 4 B_PRED */
  uint8_t chroma_mode; /* 0 to 3 likewise */
  uint8_t skip_coeff;
  uint8_t inner_edges;
  uint8_t reference_frame;
  uint8_t segment_id;
  int32_t subblock_modes[16]; /* 0 to 9: DC, TM, VE, HE, LD, RD, VR, VL, HD, HU */
  int16_t motion_vector[2];
} qvp8td_mb_info;

/* Reads the modes of an intra macroblock of an inter frame (RFC 6386 16.1, with the default probabilities) into `mb`
 * and clears its motion vector. It reads on in the first partition of the frame that qvp8td_bs last accepted, whose
 * bytes must still be there. It does nothing without a context or a record. */
VORLEX_API void qvp8td_read_mb_modes_intra(void* context, qvp8td_mb_info* mb);

/* The trees of RFC 6386, in the form of its section 8.1. */
VORLEX_API const int8_t qvp8td_coef_tree[22];
VORLEX_API const int8_t qvp8td_kf_ymode_tree[8];
VORLEX_API const int8_t qvp8td_ymode_tree[8];
VORLEX_API const int8_t qvp8td_uv_mode_tree[6];
VORLEX_API const int8_t qvp8td_bmode_tree[18];
VORLEX_API const int8_t qvp8td_mbsplit_tree[6];
VORLEX_API const int8_t qvp8td_mv_ref_tree[8];
VORLEX_API const int8_t qvp8td_sub_mv_ref_tree[6];
VORLEX_API const int8_t qvp8td_small_mvtree[14];

/* What follows a coefficient token. */
typedef struct qvp8td_extra_bits {
  int16_t base;
  int16_t top_bit;   /* the number of extra bits less 1 */
  uint8_t probs[12]; /* least significant bit first */
} qvp8td_extra_bits;

/* The tables of its sections 7 and 13. */
VORLEX_API const uint8_t qvp8t_bitreader_norm[256]; /* the shift that brings a range to 128 or more */
VORLEX_API const uint8_t qvp8td_coef_bands_x[16];   /* 33 times the band of each position */
VORLEX_API const qvp8td_extra_bits qvp8td_token_extra_bits2[12];
VORLEX_API const uint8_t qvp8td_coef_update_probs[4][8][3][11];
VORLEX_API const uint8_t qvp8td_default_zig_zag1d[16]; /* the raster place of each position */

/* By block, Y2 last: its byte in the token contexts; its first coefficient; its place in a macroblock 16 wide. */
VORLEX_API const uint8_t qvp8td_block2above[25];
VORLEX_API const uint8_t qvp8td_block2left[25];
VORLEX_API const int16_t qvp8t_coeff_offset[25];
VORLEX_API const int16_t qvp8t_diff_offset[25];

/* The bits of a segment's quantiser and filter level (section 9.3), and the steps by quantiser index (14.1). */
VORLEX_API const uint8_t qvp8td_mb_feature_data_bits[2];
VORLEX_API const int16_t qvp8t_dc_qlookup[128];
VORLEX_API const int16_t qvp8t_ac_qlookup[128];

/* The inter-frame tables of its sections 16 and 17. */
VORLEX_API const int32_t qvp8td_mode_contexts[6][4];
VORLEX_API const uint8_t qvp8td_mbsplit_probs[3];
VORLEX_API const int32_t qvp8td_mbsplit_count[4];
VORLEX_API const uint8_t qvp8td_default_mv_context[2][19];
VORLEX_API const uint8_t qvp8td_sub_mv_ref_prob[3];
VORLEX_API const uint8_t qvp8td_sub_mv_ref_prob2[5][3];
VORLEX_API const uint8_t qvp8td_mv_update_probs[2][19];

#endif
