#include "frontend/codec_table.h"

namespace vorlex {

vorlexd_codec find_codec(int32_t codec_id) {
  switch (codec_id) {
    default: return {};
  }
}

}  // namespace vorlex
