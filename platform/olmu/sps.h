// The transfer function, which says whether a stream is HDR, as the sequence parameter set gives it.
#pragma once

#include "platform/olmu/payload.h"

namespace olmu {

inline constexpr int32_t kTransferUnspecified = 2;

struct Sps {
  uint32_t id = 0;
  bool is_yuv420 = false;
  int32_t transfer = kTransferUnspecified;
};

// Nothing is validated: a damaged set gives some answer, and the decoder judges it.
Sps read_sps(Payload payload);

}  // namespace olmu
