/*
 * Translates between the parallel arrays that an exported kernel takes and the single Conversion
 * that inner kernels take, so that one kernel can adjust its job and hand it on to another.
 */
#include "imgproc/csc/kernels/kernel.h"

namespace vorlex::csc {

Conversion conversion_of QIMGP_CSC_PARAMETERS {
  Conversion job;
  for (int p = 0; p < kPlanes; ++p) {
    // Three entries of each array are read whatever the format, so a caller must supply all three
    // even for a picture of one plane.
    job.src[p] = {src_plane[p], src_stride[p]};
    job.dst[p] = {dst_plane[p], dst_stride[p]};
    job.size[p] = {width[p], height[p]};
  }
  return job;
}

void run(qimgp_csc_fn* kernel, const Conversion& job) {
  uint8_t* src_plane[kPlanes];
  uint8_t* dst_plane[kPlanes];
  int32_t width[kPlanes];
  int32_t height[kPlanes];
  int32_t src_stride[kPlanes];
  int32_t dst_stride[kPlanes];
  for (int p = 0; p < kPlanes; ++p) {
    src_plane[p] = const_cast<uint8_t*>(job.src[p].data);
    dst_plane[p] = job.dst[p].data;
    width[p] = job.size[p].width;
    height[p] = job.size[p].height;
    src_stride[p] = static_cast<int32_t>(job.src[p].stride);
    dst_stride[p] = static_cast<int32_t>(job.dst[p].stride);
  }
  kernel QIMGP_CSC_ARGUMENTS;
}

void run(qimgp_csc_fn* kernel, const qimgp_img& src, const qimgp_img& dst) {
  kernel(src.plane, src.width, src.height, src.stride, dst.stride, dst.plane);
}

}  // namespace vorlex::csc
