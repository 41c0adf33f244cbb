// Stretch, crop or letterbox: which part of the picture goes to which part of the destination.
#include "frontend/output/fit.h"

#include <algorithm>

#include "imgproc/picture.h"
#include "imgproc/scale/resize.h"
#include "platform/math.h"

namespace vorlex {
namespace {

constexpr uint32_t kNotYetDrawn = 0x554E4452;
constexpr uint32_t kPackedFit = VORLEXD_FIT_PACK | VORLEXD_FIT_KEEP_RATIO | VORLEXD_FIT_TOP | VORLEXD_FIT_LEFT;

constexpr int even(int n) { return n & ~1; }

// side * numerator / denominator, made even. It is divided in single precision, whose rounding callers' windows depend
// on; the limit catches what that rounding adds to very large sides.
int scaled_side(int side, int numerator, int denominator, int limit) {
  if (denominator == 0) return 0;
  const float quotient = static_cast<float>(int64_t{side} * numerator) / static_cast<float>(denominator);
  return even(quotient < static_cast<float>(limit) ? static_cast<int>(quotient) : limit);
}

// Positive when `picture` is wider for its height than `frame`, negative when it is taller.
int64_t compare_ratios(Size picture, Size frame) {
  return int64_t{picture.width} * frame.height - int64_t{frame.width} * picture.height;
}

void trim(int32_t (&sides)[4], int32_t maximum) {
  if (maximum <= 0 || maximum >= sides[0]) return;
  sides[0] = maximum;
  sides[1] = sides[2] = maximum >> 1;
}

// The middle of the picture that has the shape of the frame.
Window update_dim_full_keep_ratio(Size picture, Size frame) {
  int left = 0;
  int top = 0;
  if (compare_ratios(picture, frame) < 0) {
    top = even((picture.height - scaled_side(picture.width, frame.height, frame.width, picture.height)) >> 1);
  } else {
    left = even((picture.width - scaled_side(picture.height, frame.width, frame.height, picture.width)) >> 1);
  }
  return {left, top, {picture.width - 2 * left, picture.height - 2 * top}};
}

// The largest window of the frame that has the shape of the picture.
Window update_dim_keep_ratio(Size picture, Size frame, uint32_t flags) {
  const auto offset = [flags](int room, uint32_t at_start, uint32_t at_end) {
    if ((flags & at_start) != 0) return 0;
    return even((flags & at_end) != 0 ? room : room >> 1);
  };
  if (compare_ratios(picture, frame) > 0) {
    const int height = scaled_side(frame.width, picture.height, picture.width, frame.height);
    return {0, offset(frame.height - height, VORLEXD_FIT_TOP, VORLEXD_FIT_BOTTOM), {even(frame.width), height}};
  }
  const int width = scaled_side(frame.height, picture.width, picture.height, frame.width);
  return {offset(frame.width - width, VORLEXD_FIT_LEFT, VORLEXD_FIT_RIGHT), 0, {width, even(frame.height)}};
}

int32_t crop_to_fill(const qimgp_img& src, const qimgp_img& dst) {
  if (size_of(dst).empty()) return QIMGP_ERR_PARAM;
  return scaling::resize(yuv420_window(src, update_dim_full_keep_ratio(size_of(src), size_of(dst))),
                         yuv420_window(dst, {0, 0, size_of(dst)}));
}

int32_t letterbox(const qimgp_img& src, const qimgp_img& dst, uint32_t flags, vorlexd_info* info) {
  const Window window = update_dim_keep_ratio(size_of(src), size_of(dst), flags);
  if (window.size == Size{}) return scaling::resize(src, dst);
  if (info != nullptr) {
    info->out_width = window.size.width;
    info->out_height = window.size.height;
    info->out_x = window.x;
    info->out_y = window.y;
  }
  return window.size.empty() ? QIMGP_ERR_PARAM : scaling::resize(src, yuv420_window(dst, window));
}

// A picture of odd size copied unscaled may have chroma planes a column or a row smaller than the destination's, since
// most codecs round their chroma sides down. The destination's last column and row then repeat the ones before.
void extend_chroma(const qimgp_img& src, const qimgp_img& dst) {
  for (const int p : {1, 2}) {
    const Size copied = {std::min(src.width[p], dst.width[p]), std::min(src.height[p], dst.height[p])};
    if (copied.empty() || (copied.width == dst.width[p] && copied.height == dst.height[p])) continue;
    const Plane plane = plane_of(dst, p);
    for (int y = 0; y < copied.height; ++y) {
      std::fill(plane.row(y) + copied.width, plane.row(y) + dst.width[p], plane.row(y)[copied.width - 1]);
    }
    for (int y = copied.height; y < dst.height[p]; ++y) {
      std::copy_n(plane.row(copied.height - 1), dst.width[p], plane.row(y));
    }
  }
}

// Returns what the scaler answered.
int32_t fit(const qimgp_img& src, const qimgp_img& dst, uint32_t& flags, vorlexd_info* info) {
  if ((flags & VORLEXD_FIT_KEEP_RATIO) == 0) {
    const int32_t result = scaling::resize(src, dst);
    if (result == 0 && size_of(src) == size_of(dst)) extend_chroma(src, dst);
    return result;
  }
  if ((flags & VORLEXD_FIT_CROP) != 0) return crop_to_fill(src, dst);
  if ((flags & VORLEXD_FIT_PACK) != 0) flags = kPackedFit;
  return letterbox(src, dst, flags, info);
}

}  // namespace

qimgp_img yuv420_window(const qimgp_img& picture, const Window& window) {
  qimgp_img view = picture;
  view.cs = QIMGP_CS_YUV420;
  view.width[0] = window.size.width;
  view.height[0] = window.size.height;
  view.plane[0] = plane_of(picture, 0).at(window.x, window.y).data;
  for (const int p : {1, 2}) {
    view.width[p] = half_up(window.size.width);
    view.height[p] = half_up(window.size.height);
    view.plane[p] = plane_of(picture, p).at(window.x / 2, window.y / 2).data;
  }
  return view;
}

void expect_drawing(qimgp_img& temporary) { temporary.reserved2 = kNotYetDrawn; }

bool was_drawn(const qimgp_img& temporary) { return temporary.reserved2 != kNotYetDrawn; }

int32_t deliver_picture(qimgp_img picture, Size reported, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  if (dst != nullptr) {
    if (const int32_t result = vorlexd_rsz(&picture, opts, dst, info); result != VORLEX_OK) return result;
  }
  if (info != nullptr) {
    info->width = reported.width;
    info->height = reported.height;
    info->produced = 1;
  }
  return VORLEX_OK;
}

}  // namespace vorlex

using namespace vorlex;

int32_t vorlexd_rsz(qimgp_img* src, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  if (std::min({src->width[0], src->height[0], dst->width[0], dst->height[0]}) < 0) return VORLEX_ERR_NOMEM;
  trim(src->width, opts->max_width);
  trim(src->height, opts->max_height);

  const int32_t result = fit(*src, *dst, opts->flags, info);
  if (result == 0 && !was_drawn(*dst)) dst->reserved2 = 0;
  return result == scaling::kNoScratch ? VORLEX_ERR_NOMEM : VORLEX_OK;
}
