/* The decoder of RealVideo 1 to 4 intra pictures. */
#ifndef VORLEX_REALVIDEO_H
#define VORLEX_REALVIDEO_H

#include "vorlex/qcmn.h"
#include "vorlex/vorlexd.h"

/* Stream format: VORLEXD_SF_FRAMED. The first record of a handle is the format record, which selects the version; each
 * later one is a frame record. The size in `info` is rounded up to whole macroblocks. A B picture is passed over once
 * two other pictures have come before it. VORLEX_ERR_DECODE stands for an earlier one, a P picture, a side above 4080,
 * damage, a missing destination and a lack of frame memory. */
VORLEX_API vorlexd_create_fn qrvxxtd_create;
VORLEX_API vorlexd_decode_fn qrvxxtd_decode;
VORLEX_API vorlexd_delete_fn qrvxxtd_delete;

/* What became of a record. */
typedef struct qrvxxtd_stat {
  int32_t done;  /* 1 when it gave a picture */
  int32_t width; /* of that picture, not rounded */
  int32_t height;
  int32_t consumed;       /* bytes; for versions 1 and 2, those of the record's header and its last segment */
  int32_t picture_number; /* how many pictures ended on the handle before this one */
  int32_t reserved;
  int32_t picture_type; /* 0, intra: no other type is decoded */
} qrvxxtd_stat;

/* A success that had to allocate frame memory. Versions 1 and 2 report it only for an unfinished picture. */
enum { QRVXXTD_RESIZED = 101 };

/* Takes one record, and decodes its picture into the context's frame; `dst` must be given, but is not drawn in. Returns
 * 0, QRVXXTD_RESIZED, -1 for a refused format record or picture header, or a result code. */
VORLEX_API int32_t qrvxxtd_bs(void* context, const uint8_t* record, int32_t size, qimgp_img* dst, qrvxxtd_stat* status);

/* The same for a compressed picture of one slice, without a record around it: of version 3 or 4, and of version 1 or 2.
 * A context of another version gives VORLEX_ERR_INVALID. */
VORLEX_API int32_t qrvxxtd_dec(void* context, const uint8_t* picture, int32_t size, qimgp_img* dst,
                               qrvxxtd_stat* status);
VORLEX_API int32_t qrvd_dec(void* context, const uint8_t* picture, int32_t size, qimgp_img* dst, qrvxxtd_stat* status);

/* The life of a context. All return 0, or VORLEX_ERR_INVALID for a foreign one; `err` receives the same.
 * After _platform_deinit pictures are refused, until the format record or _platform_init switches decoding on.
 * _flush releases the frame memory, which the next picture allocates anew; so _ready has only the context to check. */
VORLEX_API int32_t qrvxxtd_platform_init(void* context, int32_t* err);
VORLEX_API int32_t qrvxxtd_platform_deinit(void* context);
VORLEX_API int32_t qrvxxtd_ready(void* context, int32_t* err);
VORLEX_API int32_t qrvxxtd_flush(void* context);

/* A picture of one slice, step by step, on a context that has had its format record. */

typedef struct qrvxxtd_core {
  const uint8_t* picture; /* for qrv_prepare_new_frm: the compressed picture, which it borrows until the steps end */
  int32_t picture_size;

  qimgp_img frame; /* the context's frame memory, valid until the next picture; every step fills it in */
  int32_t index;   /* the next macroblock; likewise */

  /* For qrvxxtd_mb_recon and qrvxxtd_mb_recon_b: sixteen 4x4 blocks of luma, four of U and four of V. For qrvd_recon,
   * `residual` is the macroblock buffer of h263.h. */
  uint32_t pattern; /* bit i is set when block i has a residual */
  int16_t residual[24][16];
  uint8_t luma[16 * 16]; /* the prediction */
  uint8_t chroma[2][8 * 8];

  /* For vld_mb_coef_rv10 and vld_mb_coef_rv20, `pattern` holds the coded blocks of versions 1 and 2, the first in
   * bit 5. They put the levels and scan positions of the six blocks one after the other, as zigzag_dq takes them. */
  int16_t levels[6 * 64];
  uint8_t positions[6 * 64];
  uint8_t counts[6];
  uint8_t dc_only[6]; /* set for a block with one level, at position 0, unless it is an Annex I intra block */

  /* Versions 1 and 2: the macroblock as set_mb_not_coded and mark_avail_of_neighbor see it. */
  uint32_t info; /* its information word: the segment number in bits 0-7, bit 14 when not coded, bit 15 when intra, and
                    the QP in bits 24-28 */
  uint8_t type;  /* 3 or 4 intra, 255 not coded */
  uint8_t intra;
  uint8_t quant;
  uint8_t neighbours;       /* those in the same segment: bit 0 above, bit 1 to the left */
  uint8_t intra_neighbours; /* those of them that are intra */
} qrvxxtd_core;

/* Reads the header of an intra picture of any version and makes the frame grey. Returns as qrvxxtd_bs does, but 0 for
 * every success. */
VORLEX_API int32_t qrv_prepare_new_frm(void* context, qrvxxtd_core* core);

/* The steps return 0, or -1 for damage, for a context of the wrong version and where no picture was started. */

/* Versions 1 and 2: decode one macroblock into the frame, or all that the data holds, without deblocking. */
VORLEX_API int32_t vld_mb_ip(void* context, qrvxxtd_core* core);
VORLEX_API int32_t qrvd_dec_frm(void* context, qrvxxtd_core* core);

/* Versions 1 and 2: read the coefficients of a macroblock into `core`: every DC of an intra macroblock without Annex
 * I, and the blocks of `core->pattern`. The picture's tools choose the codes, but `sorenson` the Sorenson escape. The
 * DCs of version 1 go on from those before them in the slice. `one` is 1. */
VORLEX_API int32_t vld_mb_coef_rv10(qcmn_bsr* reader, void* context, qrvxxtd_core* core, int32_t intra, int32_t one,
                                    int32_t sorenson);
VORLEX_API int32_t vld_mb_coef_rv20(qcmn_bsr* reader, void* context, qrvxxtd_core* core, int32_t intra, int32_t one,
                                    int32_t sorenson);

/* Versions 1 and 2: `core` becomes a macroblock that is not coded: no levels, residual or QP. Returns 0, or -1 for a
 * context of another version. */
VORLEX_API int32_t set_mb_not_coded(void* context, qrvxxtd_core* core);

/* Finds the neighbours of the macroblock at `core->index` in the information words of a picture `mb_width`
 * macroblocks wide, of which those before it are filled in. */
VORLEX_API void mark_avail_of_neighbor(qrvxxtd_core* core, int32_t segment, const uint32_t* info, int32_t mb_width);

/* Versions 1 and 2: the macroblock at `core->index` becomes the residual, saturated to 0..255. */
VORLEX_API int32_t qrvd_recon(void* context, const qrvxxtd_core* core);

/* Versions 1 and 2: filters the finished rows of macroblocks, if the format record asks for deblocking. */
VORLEX_API int32_t qrvd_deblock(void* context);

/* Versions 3 and 4: decodes all macroblocks, without deblocking. */
VORLEX_API int32_t qrvxxtd_dec_frm(void* context, qrvxxtd_core* core);

/* Versions 3 and 4: the macroblock at `core->index` becomes the prediction plus the residual; or the residual is added
 * to what the frame holds there. They change nothing in `core`. */
VORLEX_API int32_t qrvxxtd_mb_recon(void* context, const qrvxxtd_core* core);
VORLEX_API int32_t qrvxxtd_mb_recon_b(void* context, const qrvxxtd_core* core);

/* Conceals the undecoded macroblocks, and the 99 before them, with the row of samples above. The top row turns grey. */
VORLEX_API int32_t qrvxxtd_ec_frm(void* context);

/* End the steps. The first reports the picture, which is done if every macroblock was decoded; the second drops it. */
VORLEX_API int32_t qrvxxtd_end_frm(void* context, qimgp_img* dst, qrvxxtd_stat* status);
VORLEX_API int32_t qrvxxtd_end_prv_frm(void* context);

/* The kernels of versions 3 and 4 check nothing. Blocks and patterns are those of qrvxxtd_core. */

/* Dequantises the coded blocks in place. With `luma_dc`, that block is dequantised by the two quantiser indexes and
 * transformed, and gives every luma block its DC. Returns the pattern of the uncoded blocks that so got one. */
VORLEX_API uint32_t qrvxxt_dq(int16_t blocks[24][16], int16_t* luma_dc, uint32_t pattern, int32_t qp,
                              int32_t first_dc_index, int32_t second_dc_index);

/* Adds a 4x4 residual to a plane, saturating to 0..255. */
VORLEX_API void qrvxxt_b_blk_recon(const int16_t* residual, int32_t stride, uint8_t* dst);

/* The code readers of versions 1 and 2 return -1 for bits that are no code. They take the reader's data as it lies in
 * memory, whatever its refill. */

/* MCBPC of I and of P pictures: the macroblock type in the low bits and the chroma pattern from bit 4 on, or 255 for
 * stuffing. */
VORLEX_API int32_t vld_mcbpc_i(qcmn_bsr* reader);
VORLEX_API int32_t vld_mcbpc_p(qcmn_bsr* reader);
/* CBPY, as for an inter macroblock. */
VORLEX_API int32_t vld_cbpy(qcmn_bsr* reader);

/* Append the levels and scan positions of a block to the `count` that it has already, and return the new count. */
VORLEX_API int32_t vld_coef(qcmn_bsr* reader, int32_t count, int16_t* levels, uint8_t* positions, int32_t annex_t);
VORLEX_API int32_t vld_coef_aic(qcmn_bsr* reader, int32_t count, int16_t* levels, uint8_t* positions, int32_t annex_t);
VORLEX_API int32_t vld_coef_sorenson(qcmn_bsr* reader, int32_t count, int16_t* levels, uint8_t* positions);

/* Reads a DC difference of version 1 from the next 16 bits, and returns its length. */
VORLEX_API int32_t extend_huff_table(int32_t chroma, uint32_t bits, int32_t* difference);

/* The code and its length for each size of such a difference, in luma and in chroma. */
VORLEX_API const uint16_t qrv_tbl_dc_size_l[12][2];
VORLEX_API const uint16_t qrv_tbl_dc_size_c[12][2];

/* The width of the size index, for a list of 0 to 8 sizes. */
VORLEX_API int32_t set_rpr_size(int32_t sizes);

/* The headers of versions 1 and 2. The format record's options stand for a picture header; each slice has its own. */

/* What the picture header takes from the format record. */
typedef struct qrvxxtd_fmt {
  int32_t width; /* of the format record */
  int32_t height;
  uint32_t options;    /* its option flags */
  uint8_t version;     /* 1 or 2 */
  uint8_t sub_version; /* of version 2: 10, 20 or 30 */
  uint8_t sizes;       /* the size list's entries: the native size and the reduced ones, or 0 without reduced ones */
  uint8_t reserved;
} qrvxxtd_fmt;

/* What the picture's headers said. */
typedef struct qrvxxtd_ph {
  int32_t width; /* of the picture, not rounded: the format record's, or the one that a size index picks */
  int32_t height;
  uint8_t mb_width; /* the same in macroblocks, rounded up; 0 for a side above 4080 */
  uint8_t mb_height;
  uint8_t version;     /* 1 or 2 */
  uint8_t sub_version; /* of version 2: 10, 20 or 30 */
  uint32_t options;    /* the format record's option flags, as the slice headers leave them */
  uint8_t type;        /* version 1: 0 intra, 1 P; version 2: 0 or 4 intra, 2 P, 3 B */
  uint8_t quant;       /* of the first slice; of the latest one in version 1 */
  uint16_t temporal_reference;
  uint8_t size_index;
  uint8_t flag;          /* version 2: the bit after the address */
  uint8_t b_fields;      /* version 2.10: the 3 and 2 bits of a B picture, as one number */
  uint8_t source_format; /* from set_sfmt: 1 to 5 for 128x96 to 1408x1152, 7 for another size */
  uint8_t first_dc[3];   /* version 1, where DCs are differences: the first of Y, Cb and Cr in the latest slice */
  uint8_t index_bits;    /* version 2: the width of the size index, from set_rpr_size */
} qrvxxtd_ph;

/* What a slice header said. Slices go on where the one before them ended, whatever their address. */
typedef struct qrvxxtd_sh {
  int32_t address; /* the first macroblock that the header names, or 0 */
  uint8_t quant;
  uint8_t flags;    /* version 2: the bit after the QP in bit 0, and the bit after the address in bit 1 */
  uint16_t segment; /* version 2: 0 in the first slice of a picture, one more in each later one; 0 in version 1 */
} qrvxxtd_sh;

/* The picture header of a version: what is the same in every picture of the stream, then the picture's size and, in
 * version 2, its type, which the next two bits tell and the reader keeps. In version 2, option bit 5 with bit 6 or 7
 * leaves out the later options, the size check and the size index. The size check's result is only recorded. `slice`
 * is not read. Return 0, or VORLEX_ERR_INVALID for a missing argument. */
VORLEX_API int32_t qrvxxtd_vld_ph_rv10(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                                       const qrvxxtd_fmt* format);
VORLEX_API int32_t qrvxxtd_vld_ph_rv20(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                                       const qrvxxtd_fmt* format);
VORLEX_API int32_t vld_ph_invariant_rv10(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                                         const qrvxxtd_fmt* format);
VORLEX_API int32_t vld_ph_variant_rv10(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                                       const qrvxxtd_fmt* format);
VORLEX_API int32_t vld_ph_invariant_rv20(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                                         const qrvxxtd_fmt* format);
VORLEX_API int32_t vld_ph_variant_rv20(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                                       const qrvxxtd_fmt* format);

/* Read a slice header of a context's version into `slice`. With `first` set it begins a picture in `header`; otherwise
 * it must agree with what `header` holds. On a context with a picture started, the slice also begins there, as the
 * decoder's slices do. Return 0, -1 for a damaged or disagreeing header or a context of the other version, or
 * VORLEX_ERR_INVALID. `unused` is 0. */
VORLEX_API int32_t vld_sh_rv10(qcmn_bsr* reader, int32_t unused, int32_t first, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                               void* context);
VORLEX_API int32_t vld_sh_rv20(qcmn_bsr* reader, int32_t unused, int32_t first, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                               void* context);

/* Whether `header`'s version takes a picture of that size, which set_sfmt then records: 0, or VORLEX_ERR_UNSUPPORTED.
 * The decoder does not ask; it takes any size up to 4080 a side. */
VORLEX_API int32_t check_sfmt(qrvxxtd_ph* header, int32_t width, int32_t height);
VORLEX_API void set_sfmt(qrvxxtd_ph* header, int32_t width, int32_t height);

/* The kernels and tables of versions 1 and 2. Those without a comment are their namesakes in h263.h. */

/* Unless `intra` is set, the first transforms only the blocks of `pattern` (the first in bit 5), and the second knows
 * no INTRADC. `scan_index` is one of qrv20_tbl_iscan. */
VORLEX_API void qrv_idct_mb(int16_t* buffer, int32_t intra, int32_t pattern, const uint8_t* dc_only);
VORLEX_API void zigzag_dq(const int16_t* levels, const uint8_t* positions, const uint8_t* counts, int16_t* buffer,
                          int32_t quant, int32_t intra, int32_t scan_index, int32_t annex_t);

/* Copy an 8x8 prediction, whose rows are 16 bytes apart, into a plane: as it is, or with a block added. */
VORLEX_API void qrv_recon_mb_cpy8x8_pred(const uint8_t* prediction, int32_t stride, uint8_t* dst);
VORLEX_API void qrv_recon_mb_add8x8(const int16_t* block, const uint8_t* prediction, int32_t stride, uint8_t* dst);

VORLEX_API void qrv_idct_blk_in_mb(int16_t* block);
VORLEX_API void qrv_idct_mset_blk_in_mb(int16_t* block, int32_t value);
VORLEX_API void qrv_recon_mb_cpy16x16_coef(const int16_t* buffer, int32_t stride, uint8_t* dst);
VORLEX_API void qrv_recon_mb_cpy8x8_coef(const int16_t* block, int32_t stride, uint8_t* dst);
VORLEX_API void qrv_filt_hor(uint8_t* corner, int32_t quants, int32_t stride, int32_t luma);
VORLEX_API void qrv_filt_ver(uint8_t* corner, int32_t quants, int32_t stride, int32_t luma);
VORLEX_API void zigzag_dq_aic(const int16_t* levels, const uint8_t* positions, const uint8_t* counts, int16_t* buffer,
                              int32_t quant, int32_t intra_mode, int32_t annex_t);
VORLEX_API void aic(int16_t* buffer, int16_t* above, int16_t* left, int32_t intra_mode, int32_t neighbours);
VORLEX_API void aic_pred(int16_t* block, int16_t* above, int16_t* left, int32_t intra_mode, int32_t neighbours);
VORLEX_API void aic_default(int16_t* above, int16_t* left);
VORLEX_API void aic_clear(int16_t* row, int16_t* left, int32_t columns);

VORLEX_API const uint16_t* const qrv_tbl_tcoef_sub[32];
VORLEX_API const uint16_t* const qrv_tbl_tcoef_sub_aic[32];
VORLEX_API const int16_t qrv_tbl_sfmt_w[8];
VORLEX_API const int16_t qrv_tbl_sfmt_h[8];
VORLEX_API const int16_t qrv_tbl_blk_off_pel[6];
VORLEX_API const uint8_t qrv_tbl_scan_zig[64];
VORLEX_API const uint8_t qrv_tbl_scan_hor[64];
VORLEX_API const uint8_t qrv_tbl_scan_ver[64];
VORLEX_API const uint8_t* const qrv20_tbl_iscan[4];
VORLEX_API const int8_t qrv_tbl_dquant[4];
VORLEX_API const int8_t qrv_tbl_mq_dquant[2][32];
VORLEX_API const uint8_t qrv_tbl_mq_qp_chroma[32];
VORLEX_API const uint8_t qrv_tbl_df_st[32];

#endif
