// Prediction plus residual: the pixels of one macroblock, before the loop filter.
#pragma once

#include "codecs/vp8/coefficients.h"
#include "codecs/vp8/macroblock.h"
#include "common/plane.h"

namespace vorlex::vp8 {

// A macroblock's place in one plane, and the samples that it is predicted from.
struct Place {
  Plane block;
  const uint8_t* above;  // The corner lies before it.
  ConstPlane left;
};

struct Surroundings {
  Place planes[3];
  bool has_above;
  bool has_left;

  void move_right() {
    for (int i = 0; i < 3; ++i) {
      const int side = i == 0 ? 16 : 8;
      const Place& place = planes[i];
      planes[i] = {place.block.at(side, 0), place.above + side, place.block.at(side - 1, 0)};
    }
    has_left = true;
  }
};

// Writes the macroblock and clears its coefficients.
void qvp8td_pred_intra(const Surroundings& at, const Macroblock& mb, Coefficients& coefficients);

}  // namespace vorlex::vp8
