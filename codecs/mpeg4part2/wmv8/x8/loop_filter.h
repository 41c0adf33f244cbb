// The loop filter of the X8 mode. It runs block by block, as later blocks are predicted from what it leaves.
#pragma once

#include "imgproc/plane.h"

namespace vorlex::wmv8::x8 {

// Each changes two samples on both sides of the edge. The second reads the whole block to the left.
void qwmv8t_x8_df_hor(Plane block, int quantiser);
void qwmv8t_x8_df_ver(Plane block, int quantiser);

}  // namespace vorlex::wmv8::x8
