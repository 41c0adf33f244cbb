// The deblocking filter of ITU-T H.263 Annex J.
#pragma once

#include <cstdint>

#include "codecs/shared/edge_samples.h"
#include "frontend/output/frame.h"

namespace vorlex::h263 {

// The QUANT of each edge of a macroblock; 0 leaves the edge alone.
struct EdgeQuants {
  uint8_t inner;
  uint8_t top;
  uint8_t left;
};

// Filters what can be filtered once a row of macroblocks is decoded. Called for each row in turn, it equals a pass over
// all horizontal edges followed by one over all vertical edges. `quants` covers the frame.
void q263td_deblock(const Frame& frame, const EdgeQuants* quants, int mb_y, bool modified_quant);

// The edges of one macroblock in one plane that run one way. Chroma has no inner edge.
void filter_macroblock(Edge edge, Plane corner, int outer_quant, int inner_quant, bool luma);

}  // namespace vorlex::h263
