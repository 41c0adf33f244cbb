/*
 * Turns a decoder's planes into the caller's picture, whatever their depth. 8-bit pictures go
 * straight to deliver_picture, while 10-bit ones are first reduced to a temporary 8-bit copy, by a
 * plain cut or by tone mapping. Both reductions share one helper, which owns the copy until
 * delivery is done, so no plane pointer outlives the call.
 */
#include "adapters/picture.h"

#include "frontend/output/fit.h"
#include "imgproc/picture.h"
#include "platform/heap/buffer.h"
#include "platform/math.h"
#include "vorlex/qimgp_csc.h"

namespace vorlex::adapters {
namespace {

int32_t deliver_eight_bits(const qimgp_img& picture, const Output& output) {
  return deliver_picture(picture, size_of(picture), output.opts, output.dst, output.info);
}

// Delivers an 8-bit picture without padding, as tone mapping writes it, after `fill` has written it.
template <class Fill>
int32_t deliver_temporary(Size size, const Output& output, Fill fill) {
  // Chroma sides round up, so odd sizes keep their last column and row. A 5x3 picture takes 15
  // bytes of luma and two chroma planes of 3x2, 27 bytes in all. The products are formed in 64
  // bits so that large sides do not overflow an int.
  const int32_t strides[3] = {size.width, half_up(size.width), half_up(size.width)};
  const int64_t luma_bytes = int64_t{size.width} * size.height;
  const int64_t chroma_bytes = int64_t{strides[1]} * half_up(size.height);
  Buffer<uint8_t> block;
  if (!block.allocate(luma_bytes + 2 * chroma_bytes)) return VORLEX_ERR_NOMEM;
  uint8_t* const planes[3] = {block.data(), block.data() + luma_bytes, block.data() + luma_bytes + chroma_bytes};
  const qimgp_img temporary = describe(QIMGP_CS_YUV420, size, planes, strides);
  fill(temporary);
  return deliver_eight_bits(temporary, output);
}

}  // namespace

// Only the pointers are stored, so the planes must stay valid while the record is used. Fields not
// set here are zero.
qimgp_img describe(int32_t cs, Size size, uint8_t* const* planes, const int32_t* strides) {
  qimgp_img picture = {};
  picture.cs = cs;
  for (int p = 0; p < 3; ++p) {
    picture.width[p] = p == 0 ? size.width : half_up(size.width);
    picture.height[p] = p == 0 ? size.height : half_up(size.height);
    picture.stride[p] = strides[p];
    picture.plane[p] = planes[p];
  }
  return picture;
}

int32_t deliver_plain(const qimgp_img& picture, const Output& output) {
  if (picture.cs == QIMGP_CS_YUV420) return deliver_eight_bits(picture, output);
  // The kernel takes any size; qimgp_csc would refuse a side below 8.
  return deliver_temporary(size_of(picture), output, [&](const qimgp_img& temporary) {
    qimgp_csc_yuv420Planar16_to_yuv420Planar(picture.plane, picture.width, picture.height, picture.stride,
                                             temporary.stride, temporary.plane);
  });
}

// The picture is taken by value, so the conversion is given a pointer to this call's copy and not
// to the caller's record.
int32_t deliver_tone_mapped(qimgp_img picture, int32_t type, const Output& output) {
  return deliver_temporary(size_of(picture), output,
                           [&](const qimgp_img& temporary) { qimgp_hdr_to_sdr(&picture, &temporary, type); });
}

}  // namespace vorlex::adapters
