/* The codecs that outside libraries decode. vorlexd.h gives the contract of the three entry points.
 *
 * Pictures must be 4:2:0; those of more than 8 bits are tone-mapped or cut to 8. info->width and info->height are the
 * displayed size. */
#ifndef VORLEX_ADAPTERS_H
#define VORLEX_ADAPTERS_H

#include "vorlex/vorlexd.h"

/* HEVC, through libolmu.so: VORLEXD_SF_START_CODE, VORLEXD_SF_LENGTH or VORLEXD_SF_FRAMED. Creating answers
 * VORLEX_ERR_FORMAT when the library does not start. Decoding overwrites each length that it passes with a start code,
 * and tone-maps 10-bit HDR10 and HLG when the destination's `tonemap` word is set. */
VORLEX_API vorlexd_create_fn q265td_create;
VORLEX_API vorlexd_decode_fn q265td_decode;
VORLEX_API vorlexd_delete_fn q265td_delete;

/* VP9, through libvpx: VORLEXD_SF_FRAMED. A call decodes the first frame of its input, which may refer to those of
 * earlier calls; a frame that is not shown gives VORLEX_ERR_DECODE. 10-bit BT.2020 is always tone-mapped. Other chroma
 * layouts and 12 bits give VORLEX_ERR_UNSUPPORTED. */
VORLEX_API vorlexd_create_fn qvp9td_create;
VORLEX_API vorlexd_decode_fn qvp9td_decode;
VORLEX_API vorlexd_delete_fn qvp9td_delete;

/* AV1, through libaom: as VP9, except that nothing is tone-mapped and monochrome pictures come out grey. */
VORLEX_API vorlexd_create_fn qav1td_create;
VORLEX_API vorlexd_decode_fn qav1td_decode;
VORLEX_API vorlexd_delete_fn qav1td_delete;

#endif
