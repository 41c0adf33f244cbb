// The loop filter of pictures that are coded as macroblocks.
#pragma once

#include "codecs/shared/edge_samples.h"
#include "frontend/output/frame.h"

namespace vorlex::wmv8 {

// Filters every edge between two blocks, as if all the horizontal ones came first.
void qwmv8td_df(const Frame& frame, int quantiser);

// Filters eight lines across an edge from each of two places, which may be the same. A place is past the edge.
void filter_edge(Edge edge, Plane first, Plane second, int quantiser);

}  // namespace vorlex::wmv8
