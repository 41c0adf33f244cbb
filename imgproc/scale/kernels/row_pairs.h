// The source rows of each output row of a reduction both ways.
#pragma once

#include <cstddef>
#include <utility>

#include "imgproc/plane.h"
#include "imgproc/scale/kernels/taps.h"
#include "platform/simd/width.h"

namespace vorlex::scaling {

// The rows of a reduction both ways. The source advances by `step` bytes for each output row, and by one row more
// where the walk wraps.
struct RowSteps {
  ptrdiff_t step;
  int rest;
  bool always_pairs;  // Otherwise only the steps that wrap average two rows.
};

inline namespace VORLEX_SIMD_WIDTH {

// The two source rows of each output row of a reduction. They are the same row where it takes only one.
class RowPairs {
 public:
  RowPairs(ConstPlane src, RowSteps rows, int height) : src_(src), rows_(rows), walk_({height, 0, rows.rest}) {}

  std::pair<const uint8_t*, const uint8_t*> next() {
    const bool wraps = walk_.step();
    const uint8_t* upper = src_.data + offset_;
    offset_ += rows_.step + (wraps ? src_.stride : 0);
    return {upper, wraps || rows_.always_pairs ? upper + src_.stride : upper};
  }

 private:
  ConstPlane src_;
  RowSteps rows_;
  Walk walk_;
  ptrdiff_t offset_ = 0;
};

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::scaling
