#pragma once

#include "imgproc/plane.h"
#include "imgproc/scale/kernels/layout.h"
#include "imgproc/scale/kernels/turn.h"

namespace vorlex::scaling {

// The bytes that resize_plane() needs between its passes: none if one pass does.
int64_t scratch_size(Layout layout, Size from, Size to);

// Scales a plane of size `from` into `dst`. Answers as the exported plane resizers do.
int32_t resize_plane(Layout layout, ConstPlane src, Size from, const Target& dst, uint8_t* scratch, int32_t option);

}  // namespace vorlex::scaling
