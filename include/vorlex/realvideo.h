/* The decoder of RealVideo 1 to 4 intra pictures. */
#ifndef VORLEX_REALVIDEO_H
#define VORLEX_REALVIDEO_H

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

#endif
