// The coded-block pattern and the coefficients of a macroblock. Any bits are a code, so neither can fail.
#pragma once

#include "codecs/realvideo/rv34/code_tables.h"
#include "codecs/realvideo/rv34/macroblock.h"

namespace vorlex::realvideo::rv34 {

uint32_t decode_cbp(BitReader& source, const qrvxxt_vlc_set::PatternCodes& codes);

// Reads the blocks of the macroblock's pattern, after the luma DC block if it has one.
void vld_mb_coef_rv3040(BitReader& source, const qrvxxt_vlc_set& codes, Macroblock& macroblock);

}  // namespace vorlex::realvideo::rv34
