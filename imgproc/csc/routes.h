// Tables of the kernels for pairs of formats.
#pragma once

#include <span>

#include "imgproc/csc/kernels/kernel.h"
#include "vorlex/qimgp.h"

namespace vorlex::csc {

struct Route {
  int32_t from;
  int32_t to;
  qimgp_csc_fn* kernel;
};

// Converts by the route for the two formats; QIMGP_ERR_UNSUPPORTED if there is none.
int32_t follow_route(std::span<const Route> routes, const qimgp_img& src, const qimgp_img& dst);

// 0, or the code that refuses two pictures of one format or a side that is too short.
int32_t check_request(const qimgp_img& src, const qimgp_img& dst);

}  // namespace vorlex::csc
