#include "codecs/vp8/picture.h"

namespace vorlex::vp8 {
namespace {

bool resize(Frame& frame, Size macroblocks) {
  return frame.macroblocks() == macroblocks || frame.allocate(macroblocks);
}

}  // namespace

bool KeyFrame::decode(FrameHeader& header) {
  size_ = {};
  if (!init_frm_memory(macroblocks_of(header.size))) {
    frame_.reset();
    return false;
  }
  decode_macroblocks(header, {frame_, strip_, above_.span(), filter_row_.span()});
  size_ = header.size;
  return true;
}

bool KeyFrame::init_frm_memory(Size macroblocks) {
  return resize(frame_, macroblocks) && resize(strip_, {macroblocks.width + 2, 2}) &&
         above_.allocate_zeroed(macroblocks.width) && filter_row_.allocate(macroblocks.width);
}

}  // namespace vorlex::vp8
