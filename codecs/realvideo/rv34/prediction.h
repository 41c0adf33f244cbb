// Intra prediction and reconstruction.
#pragma once

#include "codecs/realvideo/rv34/macroblock.h"
#include "frontend/output/frame.h"

namespace vorlex::realvideo::rv34 {

// Writes the macroblock's prediction plus its residual into the frame.
void qrvxxtd_pred_intra(const Macroblock& macroblock, const Residual& residual, const Frame& frame, int mb_x, int mb_y);

// Adds a residual to the 4x4 samples of a plane, with saturation.
void qrvxxt_blk_recon(const int16_t* residual, Plane block);

}  // namespace vorlex::realvideo::rv34
