// Bilinear resampling of a plane of bytes, at positions in eighths of a sample.
#pragma once

#include <cstdint>

#include "imgproc/plane.h"

namespace vorlex::scaling {

// The positions along one direction. A strong reduction looks only at every (1 << shift)th sample.
struct BilinearAxis {
  static constexpr int kFractionBits = 18;

  int64_t step;  // From one output to the next, in those samples.
  int shift;

  // From a side of `from` samples to one of `to`; both are at least 1.
  static BilinearAxis between(int from, int to);

  // From the word that qimgp_rsz_8b_org takes.
  static BilinearAxis unpack(int32_t word) { return {word >> 3, word & 7}; }
};

// Writes to `dst` the `size` outputs that start at output column x and row y. A sample of no weight is not read, so a
// source may have a side of 1.
void resample_bilinear(ConstPlane src, BilinearAxis columns, BilinearAxis rows, int x, int y, Size size, Plane dst);

}  // namespace vorlex::scaling
