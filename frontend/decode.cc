// One decode call. Codecs draw 4:2:0 only, so any other destination is reached through a temporary picture.
#include <cstddef>
#include <cstring>

#include "frontend/handle.h"
#include "frontend/output/fit.h"
#include "frontend/output/picture_buffer.h"
#include "imgproc/picture.h"
#include "platform/log/log.h"

VORLEX_ASSERT_LAYOUT(sizeof(vorlexd_bs) == 12 && offsetof(vorlexd_bs, size) == 8);
static_assert(sizeof(vorlexd_opts) == 16 && offsetof(vorlexd_opts, flags) == 8);
static_assert(sizeof(vorlexd_info) == 28 && offsetof(vorlexd_info, out_width) == 12);
static_assert(sizeof(vorlexd_ivf_hdr) == 12);

namespace vorlex {
namespace {

vorlexd_info preset_info(const qimgp_img* dst) {
  vorlexd_info info = {};
  if (dst != nullptr) {
    info.out_width = dst->width[0];
    info.out_height = dst->height[0];
  }
  return info;
}

// Gives a defined value to the samples of the temporary that the fit step may leave out and the conversion will read.
void prepare_temporary(qimgp_img& temporary, const qimgp_img& dst) {
  temporary.option = dst.option;
  temporary.tonemap = dst.tonemap;
  expect_drawing(temporary);

  // Most codecs round their chroma sides down, so a picture that is copied unscaled falls short of an odd edge.
  if (((dst.width[0] | dst.height[0]) & 1) != 0 && !size_of(dst).empty()) {
    for (const int p : {1, 2}) {
      std::memset(temporary.plane[p], kMidGrey, static_cast<size_t>(temporary.stride[p]) * temporary.height[p]);
    }
  }
}

// Tiles have no rows that a window could be cut from. The whole destination is converted instead, with its own pixels
// around the window.
bool is_converted_whole(const qimgp_img& dst) { return dst.cs == QIMGP_CS_T64X32; }

// The part of the destination that a letterbox window is converted into.
qimgp_img destination_window(const qimgp_img& dst, const Window& window, uint32_t flags) {
  const int pixel_bytes = rgb_pixel_bytes(dst.cs);
  qimgp_img view = dst;
  view.width[0] = window.size.width;
  view.height[0] = window.size.height;
  if (pixel_bytes != 0) {
    view.plane[0] = plane_of(dst, 0).at(ptrdiff_t{pixel_bytes} * window.x, window.y).data;
    if ((flags & VORLEXD_FIT_PACK) != 0) view.stride[0] = pixel_bytes * window.size.width;
  } else if (is_semi_planar(dst.cs)) {
    view.plane[0] = plane_of(dst, 0).at(window.x, window.y).data;
    view.plane[1] = plane_of(dst, 1).at(window.x, window.y / 2).data;
  } else if (dst.cs == QIMGP_CS_YV12 || dst.cs == QIMGP_CS_YUV422N) {
    const int chroma_y = dst.cs == QIMGP_CS_YV12 ? window.y / 2 : window.y;
    view.plane[0] = plane_of(dst, 0).at(window.x, window.y).data;
    for (const int p : {1, 2}) view.plane[p] = plane_of(dst, p).at(window.x / 2, chroma_y).data;
  }
  return view;
}

int32_t convert(qimgp_img src, qimgp_img dst, const Window& window, const vorlexd_opts& opts) {
  VORLEX_LOG_INFO("VORLEXD", "%s: src cs[%d], dst cs[%d]", "vorlexd_decode", src.cs, dst.cs);
  if (!was_drawn(src)) return VORLEX_ERR_CSC;
  if (window.size != size_of(dst) && !is_converted_whole(dst)) {
    src = yuv420_window(src, window);
    dst = destination_window(dst, window, opts.flags);
  }
  const bool dithered = opts.dither != 0 && is_rgb565(dst.cs);
  return (dithered ? qimgp_csc_dither : qimgp_csc)(&src, &dst) == 0 ? VORLEX_OK : VORLEX_ERR_CSC;
}

int32_t decode_and_convert(const vorlexd_handle& handle, const vorlexd_bs* in, vorlexd_opts* opts, const qimgp_img& dst,
                           vorlexd_info* info) {
  PictureBuffer buffer;
  if (const int32_t result = buffer.allocate(size_of(dst)); result != VORLEX_OK) return result;
  qimgp_img& temporary = buffer.picture();
  prepare_temporary(temporary, dst);
  if (is_converted_whole(dst)) qimgp_csc(&dst, &temporary);

  vorlexd_info decoded = preset_info(&dst);
  const int32_t result = handle.codec.decode(handle.context, in, opts, &temporary, &decoded);
  if (result != VORLEX_OK) return result;
  if (info != nullptr) *info = decoded;
  if (decoded.produced == 0) return VORLEX_OK;
  return convert(temporary, dst, {decoded.out_x, decoded.out_y, {decoded.out_width, decoded.out_height}}, *opts);
}

}  // namespace
}  // namespace vorlex

using namespace vorlex;

int32_t vorlexd_decode(vorlexd_handle* handle, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst,
                       vorlexd_info* info) {
  if (find_context<vorlexd_handle>(handle) == nullptr) return VORLEX_ERR_INVALID;
  if (info != nullptr) *info = preset_info(dst);
  if (in == nullptr) return VORLEX_ERR_INVALID;
  if (dst != nullptr && dst->cs != handle->output_format) return decode_and_convert(*handle, in, opts, *dst, info);
  return handle->codec.decode(handle->context, in, opts, dst, info);
}
