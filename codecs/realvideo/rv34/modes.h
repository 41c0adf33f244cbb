// The sixteen prediction modes of a macroblock that is predicted in 4x4 blocks.
#pragma once

#include "codecs/realvideo/rv34/macroblock.h"
#include "common/bit_reader.h"

namespace vorlex::realvideo::rv34 {

// They replace the modes of `macroblock`, which are still those of its left neighbour. `above` is the last row of the
// macroblock above. Only version 3 has codes that stand for no mode.
[[nodiscard]] bool vld_aic_rv30(BitReader& source, ModeRow above, Macroblock& macroblock);
void vld_aic_rv40(BitReader& source, ModeRow above, Macroblock& macroblock);

}  // namespace vorlex::realvideo::rv34
