#pragma once

#include "common/plane.h"
#include "vorlex/qimgp.h"

namespace vorlex::scaling {

// A plane that shrinks both ways goes straight to the destination; any other passes through a scratch.
inline bool shrinks_both_ways(Size from, Size to) { return to.width < from.width && to.height < from.height; }

// A result of resize() that the exported interface has no code for.
inline constexpr int32_t kNoScratch = -2;

// As qimgp_rsz, but it answers kNoScratch when memory runs out.
int32_t resize(const qimgp_img& src, const qimgp_img& dst);

}  // namespace vorlex::scaling
