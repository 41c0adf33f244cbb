/*
 * Keeps a key frame's buffers between decodes and runs the macroblock loop on them, with a margin
 * that the reported size and planes leave out.
 */
#include "codecs/vp8/picture.h"

namespace vorlex::vp8 {
namespace {

constexpr Size kMargin = {2, 1};  // See Rows.

}  // namespace

bool KeyFrame::decode(FrameHeader& header) {
  // Set again only after the macroblock loop, so a failed decode leaves exists() false.
  size_ = {};
  const Size macroblocks = macroblocks_of(header.size);
  if (!init_frm_memory(macroblocks)) {
    frame_.reset();
    return false;
  }
  decode_macroblocks(header, {frame_, macroblocks, above_.span(), filter_rows_.span()});
  size_ = header.size;
  return true;
}

Size KeyFrame::coded_size() const {
  // 11x9 macroblocks are framed as 13x10, which gives back 176x144 samples here.
  const Size macroblocks = frame_.macroblocks();
  return {(macroblocks.width - kMargin.width) * kMacroblockSide,
          (macroblocks.height - kMargin.height) * kMacroblockSide};
}

qimgp_img KeyFrame::frm_to_img() const {
  qimgp_img picture = frame_.to_picture(size_);
  for (int index = 0; index < 3; ++index) {
    picture.plane[index] = macroblock_in(frame_, index, 0, 0).data;
    picture.alloc_height[index] = coded_size().height >> (index == 0 ? 0 : 1);
  }
  return picture;
}

bool KeyFrame::init_frm_memory(Size macroblocks) {
  const Size framed = {macroblocks.width + kMargin.width, macroblocks.height + kMargin.height};
  // A frame of unchanged size is reused, but `above_` is zeroed each time, since the top row's
  // contexts must start at zero.
  return (frame_.macroblocks() == framed || frame_.allocate(framed)) && above_.allocate_zeroed(macroblocks.width) &&
         filter_rows_.allocate(kFilterRows * int64_t{macroblocks.width});
}

}  // namespace vorlex::vp8
