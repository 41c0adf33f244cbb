// Reduction. Every output is the truncated mean of one or two neighbouring columns of one or two neighbouring rows.
#pragma once

#include <algorithm>

#include "common/plane.h"
#include "imgproc/scale/kernels/layout.h"
#include "imgproc/scale/kernels/walk.h"

namespace vorlex::scaling {

// One direction of a reduction.
struct Reduction {
  Ratio ratio;
  bool always_pairs;  // Otherwise only the steps that wrap average two positions.

  // A direction that is left as it is.
  static Reduction none(int side) { return {{side, 1, 0}, false}; }

  // A direction reduced by a pass of its own, where a whole factor averages throughout.
  static Reduction alone(Ratio ratio) { return {ratio, ratio.rest == 0 && ratio.whole >= 2}; }
};

// Calls visit(output, first, second) with the source positions of each output; they are the same where it takes one.
template <class Visit>
VORLEX_INLINE void for_each_output(Reduction reduction, Visit visit) {
  Walk walk(reduction.ratio);
  for (int output = 0, first = 0; output < reduction.ratio.steps; ++output) {
    const int wraps = walk.step() ? 1 : 0;
    visit(output, first, first + (reduction.always_pairs ? 1 : wraps));
    first += reduction.ratio.whole + wraps;
  }
}

// A sample counted twice gives the same truncated mean as counted once, so one formula serves all four cases.
template <class Layout>
void reduce(ConstPlane src, Plane dst, Reduction columns, Reduction rows) {
  constexpr auto kMean = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return (a + b + c + d) >> 2; };
  constexpr int kBytes = Layout::kBytes;
  for_each_output(rows, [&](int y, int upper_y, int lower_y) {
    const uint8_t* upper = src.row(upper_y);
    const uint8_t* lower = src.row(lower_y);
    uint8_t* out = dst.row(y);
    for_each_output(columns, [&](int x, int left, int right) {
      Layout::mix(out + x * kBytes, kMean, upper + left * kBytes, upper + right * kBytes, lower + left * kBytes,
                  lower + right * kBytes);
    });
  });
}

}  // namespace vorlex::scaling
