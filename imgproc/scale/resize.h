#pragma once

#include "vorlex/qimgp.h"

namespace vorlex::scaling {

// A result of resize() that the exported interface has no code for.
inline constexpr int32_t kNoScratch = -2;

// As qimgp_rsz, but it answers kNoScratch when memory runs out.
int32_t resize(const qimgp_img& src, const qimgp_img& dst);

}  // namespace vorlex::scaling
