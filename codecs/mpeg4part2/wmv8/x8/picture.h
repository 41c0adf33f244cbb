// The X8 mode of WMV8: a picture of 8x8 blocks, each predicted from the samples around it.
#pragma once

#include "common/bit_reader.h"
#include "frontend/output/frame.h"

namespace vorlex::wmv8::x8 {

// Decodes the blocks into the frame; false for a damaged one. Macroblocks that the data does not hold whole are grey.
[[nodiscard]] bool qwmv8td_dec_frm_x8(BitReader& reader, int quantiser, bool has_loop_filter, const Frame& frame);

}  // namespace vorlex::wmv8::x8
