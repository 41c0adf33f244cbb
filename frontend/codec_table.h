#pragma once

#include "vorlex/vorlexd.h"

namespace vorlex {

// The entry points of a codec id; they are null for an id that has none.
vorlexd_codec find_codec(int32_t codec_id);

}  // namespace vorlex
