#pragma once

#include "codecs/h264/headers.h"
#include "codecs/h264/picture.h"

namespace vorlex::h264 {

// The whole picture is filtered as its last slice asks.
struct FilterSettings {
  Deblocking deblocking;
  int chroma_qp_offset[2];
};

// Filters a closed picture in place (ITU-T H.264 8.7).
void q264td_deblock(const Picture& picture, const FilterSettings& settings);

}  // namespace vorlex::h264
