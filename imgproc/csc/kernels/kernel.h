// What the conversion kernels share: their arguments.
#pragma once

#include <cstdint>

#include "common/plane.h"
#include "platform/simd/width.h"
#include "vorlex/qimgp_csc.h"

namespace vorlex::csc {

// The six arrays of a qimgp_csc_fn.
struct Conversion {
  uint8_t* const* src_plane;
  const int32_t* width;
  const int32_t* height;
  const int32_t* src_stride;
  const int32_t* dst_stride;
  uint8_t* const* dst_plane;

  ConstPlane src(int index) const { return {src_plane[index], src_stride[index]}; }
  Plane dst(int index) const { return {dst_plane[index], dst_stride[index]}; }
  Size size(int index = 0) const { return {width[index], height[index]}; }
};

}  // namespace vorlex::csc

#define QIMGP_CSC_PARAMETERS                                                                          \
  (uint8_t* const* src_plane, const int32_t* width, const int32_t* height, const int32_t* src_stride, \
   const int32_t* dst_stride, uint8_t* const* dst_plane)
#define QIMGP_CSC_ARGUMENTS ({src_plane, width, height, src_stride, dst_stride, dst_plane})

// Exports a function of a Conversion as a qimgp_csc_fn; the second form is for sources built at every vector width.
#define QIMGP_CSC_KERNEL(name, ...) \
  void name QIMGP_CSC_PARAMETERS { __VA_ARGS__ QIMGP_CSC_ARGUMENTS; }
#define QIMGP_CSC_WIDE_KERNEL(name, ...)                                                                      \
  VORLEX_ANY_WIDTH(name, QIMGP_CSC_PARAMETERS, (src_plane, width, height, src_stride, dst_stride, dst_plane), \
                   ::vorlex::csc::call_kernel<__VA_ARGS__>)

namespace vorlex::csc {

template <void Kernel(const Conversion&)>
void call_kernel QIMGP_CSC_PARAMETERS {
  Kernel QIMGP_CSC_ARGUMENTS;
}

}  // namespace vorlex::csc
