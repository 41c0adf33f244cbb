// The residual of an X8 block.
#pragma once

#include "codecs/mpeg4part2/block.h"
#include "codecs/mpeg4part2/wmv8/x8/orientation.h"
#include "imgproc/plane.h"

namespace vorlex::wmv8::x8 {

// A prediction is worst far from the samples that it comes from, so the DC that corrects it is made to rise that way.
enum class Lifting : uint8_t { kNone, kBothWays, kDownwards, kRightwards };

constexpr Lifting lifting_of(Orientation orientation) {
  using enum Lifting;
  constexpr Lifting qwmv8td_x8_lift_tbl[kOrientations] = {kBothWays,   kNone,       kNone,       kDownwards,
                                                          kDownwards,  kBothWays,   kBothWays,   kBothWays,
                                                          kRightwards, kRightwards, kRightwards, kDownwards};
  return qwmv8td_x8_lift_tbl[orientation];
}

// Adds the residual of a dequantised DC, and of the ACs in `block` if it has any, to the prediction. Clears the block.
void x8_idct_blk(int dc, bool has_ac, Lifting lifting, mpeg4part2::Block& block, Plane to);

}  // namespace vorlex::wmv8::x8
