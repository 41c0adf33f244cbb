#pragma once

#include "codecs/h264/macroblock.h"
#include "frontend/output/frame.h"
#include "platform/simd/width.h"

namespace vorlex::h264 {
inline namespace VORLEX_SIMD_WIDTH {

// Predicts the macroblock that the work area holds, adds its residual and writes it into the frame. False, with
// nothing written, where a mode needs a neighbour that is not there.
[[nodiscard]] bool q264td_pred_intra(q264td_core& core, const Frame& frame);

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::h264
