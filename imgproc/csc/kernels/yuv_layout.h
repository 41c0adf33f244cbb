// Planes of byte pairs. Widths count pairs.
#pragma once

#include "imgproc/plane.h"

namespace vorlex::csc {

void interleave(ConstPlane first, ConstPlane second, Plane pairs, Size size);
void separate(ConstPlane pairs, Plane first, Plane second, Size size);

// `src` may be `dst`.
void exchange_pair_bytes(ConstPlane src, Plane dst, Size size);

}  // namespace vorlex::csc
