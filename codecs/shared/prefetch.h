// Asking for frame memory ahead of a walk over its macroblocks.
#pragma once

#include <algorithm>

#include "frontend/output/frame.h"
#include "platform/compiler.h"

namespace vorlex {

// A macroblock touches 32 rows, which is more streams than a processor follows by itself. So each asks for its share of
// the cache lines that lie ahead.
VORLEX_INLINE void prefetch_ahead(const Frame& frame, int x, int y) {
  constexpr int kLead = 8;
  const int ahead = std::min(x + kLead, frame.macroblocks().width - 1);
  const Plane luma = frame.macroblock(0, ahead, y).at(0, 4 * (x & 3));
  for (int row = 0; row < 4; ++row) __builtin_prefetch(luma.row(row));
  for (int plane = 1; plane <= 2; ++plane) __builtin_prefetch(frame.macroblock(plane, ahead, y).row(x & 7));
}

}  // namespace vorlex
