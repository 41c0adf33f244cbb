// From an outside decoder's picture to the destination.
#pragma once

#include "imgproc/plane.h"
#include "vorlex/vorlexd.h"

namespace vorlex::adapters {

// The records of a decode call that say where its picture goes.
struct Output {
  vorlexd_opts* opts;
  qimgp_img* dst;
  vorlexd_info* info;
};

// Three planes of QIMGP_CS_YUV420 or QIMGP_CS_YUV420P16.
qimgp_img describe(int32_t cs, Size size, uint8_t* const* planes, const int32_t* strides);

// These return the decode call's result. The first cuts 10 bits to 8.
int32_t deliver_plain(const qimgp_img& picture, const Output& output);
int32_t deliver_tone_mapped(qimgp_img picture, int32_t type, const Output& output);

}  // namespace vorlex::adapters
