// The passes that scale a plane. Each writes the whole of its target, turned if the target says so.
#pragma once

#include "imgproc/plane.h"
#include "imgproc/scale/kernels/layout.h"
#include "imgproc/scale/kernels/row_pairs.h"
#include "imgproc/scale/kernels/taps.h"
#include "imgproc/scale/kernels/turn.h"
#include "imgproc/tiles.h"

namespace vorlex::scaling {

// Every output is the mean of one or two neighbouring columns of one or two neighbouring rows.
void reduce_both_ways(Layout layout, ConstPlane src, Taps columns, RowSteps rows, const Target& dst);

void scale_width(Layout layout, ConstPlane src, Taps columns, const Target& dst);
void scale_height(Layout layout, ConstPlane src, Taps rows, const Target& dst);

// scale_width() from tiles, to `size`. Source position i is the byte in column `first + i * spacing`.
void scale_tiled_width(TiledPlane src, int first, int spacing, Taps columns, Plane dst, Size size);

}  // namespace vorlex::scaling
