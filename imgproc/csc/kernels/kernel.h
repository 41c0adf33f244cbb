// What the conversion kernels share: their arguments, and the way from a function to an exported name.
#pragma once

#include <cstdint>
#include <utility>

#include "imgproc/plane.h"
#include "platform/simd/width.h"
#include "vorlex/qimgp_csc.h"

#define QIMGP_CSC_PARAMETERS                                                                          \
  (uint8_t* const* src_plane, const int32_t* width, const int32_t* height, const int32_t* src_stride, \
   const int32_t* dst_stride, uint8_t* const* dst_plane)
#define QIMGP_CSC_ARGUMENTS (src_plane, width, height, src_stride, dst_stride, dst_plane)

namespace vorlex::csc {

inline constexpr int kPlanes = 3;

// The bytes in a row of a QIMGP_CS_T256X16 plane.
inline constexpr int kT256x16Width = 2048;

// The arguments of a qimgp_csc_fn. The sizes are the source's; most kernels read only the first.
struct Conversion {
  ConstPlane src[kPlanes];
  Plane dst[kPlanes];
  Size size[kPlanes];
};

using Kernel = void(const Conversion&);

Conversion conversion_of QIMGP_CSC_PARAMETERS;

// Call an exported kernel.
void run(qimgp_csc_fn* kernel, const Conversion& job);
void run(qimgp_csc_fn* kernel, const qimgp_img& src, const qimgp_img& dst);

// NV12 to RGBA8888 with the arithmetic that QIMGP_CS_T8X8 has to itself.
qimgp_csc_fn nv12_to_rgba8888_as_t8x8;

// A kernel for U before V, made to serve a source or a destination with V before U.
template <Kernel kKernel>
void from_vu(const Conversion& job) {
  Conversion exchanged = job;
  std::swap(exchanged.src[1], exchanged.src[2]);
  kKernel(exchanged);
}

template <Kernel kKernel>
void to_vu(const Conversion& job) {
  Conversion exchanged = job;
  std::swap(exchanged.dst[1], exchanged.dst[2]);
  kKernel(exchanged);
}

// A kernel whose first strides are rounded down to whole pixels of these sizes.
template <int kSrcBytes, int kDstBytes, Kernel kKernel>
void in_whole_pixels(const Conversion& job) {
  Conversion rounded = job;
  rounded.src[0].stride -= job.src[0].stride % kSrcBytes;
  rounded.dst[0].stride -= job.dst[0].stride % kDstBytes;
  kKernel(rounded);
}

template <Kernel kKernel>
void call_kernel QIMGP_CSC_PARAMETERS {
  kKernel(conversion_of QIMGP_CSC_ARGUMENTS);
}

}  // namespace vorlex::csc

// Exports a Kernel as a qimgp_csc_fn; the second form is for sources built at every vector width.
#define QIMGP_CSC_KERNEL(name, ...) \
  void name QIMGP_CSC_PARAMETERS { ::vorlex::csc::call_kernel<__VA_ARGS__> QIMGP_CSC_ARGUMENTS; }
#define QIMGP_CSC_WIDE_KERNEL(name, ...) \
  VORLEX_ANY_WIDTH(name, QIMGP_CSC_PARAMETERS, QIMGP_CSC_ARGUMENTS, ::vorlex::csc::call_kernel<__VA_ARGS__>)
