#include "frontend/codec_table.h"

#include "vorlex/h263.h"
#include "vorlex/mpeg4v.h"
#include "vorlex/vp8.h"

namespace vorlex {

vorlexd_codec find_codec(int32_t codec_id) {
  switch (codec_id) {
    case VORLEXD_CODEC_VP8: return {qvp8td_create, qvp8td_decode, qvp8td_delete};
    case VORLEXD_CODEC_MPEG4: return {qmp4vtd_create, qmp4vtd_decode, qmp4vtd_delete};
    case VORLEXD_CODEC_H263:
    case VORLEXD_CODEC_SORENSON: return {q263td_create, q263td_decode, q263td_delete};
    default: return {};
  }
}

}  // namespace vorlex
