// The loop filter of the X8 mode. It runs block by block, as later blocks are predicted from what it leaves.
#pragma once

#include "common/plane.h"

namespace vorlex::wmv8::x8 {

// Each changes two samples on both sides of the edge. The second reads the whole block to the left.
void filter_top_edge(Plane block, int quantiser);
void filter_left_edge(Plane block, int quantiser);

}  // namespace vorlex::wmv8::x8
