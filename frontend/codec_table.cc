#include "frontend/codec_table.h"

#include "vorlex/vp8.h"

namespace vorlex {

vorlexd_codec find_codec(int32_t codec_id) {
  switch (codec_id) {
    case VORLEXD_CODEC_VP8: return {qvp8td_create, qvp8td_decode, qvp8td_delete};
    default: return {};
  }
}

}  // namespace vorlex
