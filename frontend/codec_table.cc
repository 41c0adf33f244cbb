/*
 * Maps a codec id to the three functions that create, run and destroy its decoder. vorlexd_create
 * looks the id up once and the handle keeps the copy, so later calls go straight to the codec. A
 * new codec needs its header here and a case below.
 */
#include "frontend/codec_table.h"

#include "vorlex/adapters.h"
#include "vorlex/h263.h"
#include "vorlex/h264.h"
#include "vorlex/mpeg4v.h"
#include "vorlex/msmpeg4v3.h"
#include "vorlex/realvideo.h"
#include "vorlex/vc1.h"
#include "vorlex/vp8.h"
#include "vorlex/wmv7.h"
#include "vorlex/wmv8.h"

namespace vorlex {

vorlexd_codec find_codec(int32_t codec_id) {
  switch (codec_id) {
    case VORLEXD_CODEC_H264: return {q264td_create, q264td_decode, q264td_delete};
    case VORLEXD_CODEC_VP8: return {qvp8td_create, qvp8td_decode, qvp8td_delete};
    case VORLEXD_CODEC_MPEG4: return {qmp4vtd_create, qmp4vtd_decode, qmp4vtd_delete};
    case VORLEXD_CODEC_H263:
    // Ids that share a case get the same decoder, and its create function is not told which of
    // them was asked for.
    case VORLEXD_CODEC_SORENSON: return {q263td_create, q263td_decode, q263td_delete};
    case VORLEXD_CODEC_HEVC: return {q265td_create, q265td_decode, q265td_delete};
    case VORLEXD_CODEC_VP9: return {qvp9td_create, qvp9td_decode, qvp9td_delete};
    case VORLEXD_CODEC_AV1: return {qav1td_create, qav1td_decode, qav1td_delete};
    case VORLEXD_CODEC_WMV9:
    case VORLEXD_CODEC_VC1: return {qvc1td_create, qvc1td_decode, qvc1td_delete};
    case VORLEXD_CODEC_RV10:
    case VORLEXD_CODEC_RV20:
    case VORLEXD_CODEC_RV30:
    case VORLEXD_CODEC_RV40: return {qrvxxtd_create, qrvxxtd_decode, qrvxxtd_delete};
    case VORLEXD_CODEC_MSMPEG4V3:
    case VORLEXD_CODEC_MSMPEG4V3_ALT: return {qmp43td_create, qmp43td_decode, qmp43td_delete};
    case VORLEXD_CODEC_WMV7: return {qwmv7td_create, qwmv7td_decode, qwmv7td_delete};
    case VORLEXD_CODEC_WMV8: return {qwmv8td_create, qwmv8td_decode, qwmv8td_delete};
    // All pointers are null here; vorlexd_create tests create before it allocates anything.
    default: return {};
  }
}

}  // namespace vorlex
