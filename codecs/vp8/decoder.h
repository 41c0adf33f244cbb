#pragma once

#include "codecs/vp8/bool_decoder.h"
#include "codecs/vp8/picture.h"
#include "common/context.h"

namespace vorlex::vp8 {

struct qvp8td_ctx : Tagged<0x50385444> {
  KeyFrame key_frame;               // The latest.
  qvp8td_bool_dec first_partition;  // Where qvp8td_bs left it, for qvp8td_read_mb_modes_intra.
};

}  // namespace vorlex::vp8
