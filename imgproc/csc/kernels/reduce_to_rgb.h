// Reduces a 4:2:0 picture both ways and converts it to RGB565, in one pass.
#pragma once

#include "imgproc/plane.h"
#include "imgproc/scale/kernels/taps.h"
#include "imgproc/tiles.h"

namespace vorlex::csc {

// The steps of the ratios are the sides of the result: for chroma the luma's halved and rounded down, at least 1.
struct Reduction {
  scaling::Ratio across, down;
  scaling::Ratio chroma_across, chroma_down;
  bool whole;  // Every output is the mean of 2x2 samples.
};

void reduce_to_rgb565(const ConstPlane (&src)[3], const Reduction& reduction, Plane dst);
void reduce_to_rgb565(TiledPlane luma, TiledPlane pairs, const Reduction& reduction, Plane dst);

}  // namespace vorlex::csc
