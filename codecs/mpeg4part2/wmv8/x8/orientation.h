#pragma once

#include <cstdint>

namespace vorlex::wmv8::x8 {

// How a block is predicted from the samples around it. Those without a name (1 to 3, 5 to 7, 9) are slanted.
enum Orientation : uint8_t {
  kSmooth = 0,
  kVertical = 4,
  kHorizontal = 8,
  kBlendAlongRows = 10,
  kBlendDownColumns = 11,
  kOrientations = 12,
};

}  // namespace vorlex::wmv8::x8
