// Prediction plus residual: the pixels of one macroblock, before the loop filter.
#pragma once

#include "codecs/vp8/coefficients.h"
#include "codecs/vp8/macroblock.h"
#include "imgproc/plane.h"
#include "platform/simd/width.h"

namespace vorlex::vp8 {

// Where a macroblock lies in Y, U and V. The line above it and the column to its left hold unfiltered samples or the
// picture's borders; in luma the line goes on for four more.
struct Place {
  Plane planes[3];
  bool has_above;
  bool has_left;
};

inline namespace VORLEX_SIMD_WIDTH {

// Writes the macroblock and clears its coefficients.
void qvp8td_pred_intra(const Place& at, const Macroblock& mb, Coefficients& coefficients);

}  // namespace VORLEX_SIMD_WIDTH

}  // namespace vorlex::vp8
