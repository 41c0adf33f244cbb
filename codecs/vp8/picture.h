// The picture of a key frame and the macroblock loop that makes it.
#pragma once

#include <span>

#include "codecs/vp8/headers.h"
#include "codecs/vp8/loop_filter.h"
#include "codecs/vp8/macroblock.h"
#include "codecs/vp8/residual.h"
#include "frontend/output/frame.h"
#include "platform/heap/buffer.h"

namespace vorlex::vp8 {

// What a macroblock leaves to the one below it, or to the one on its right.
struct Side {
  ModeContext modes;
  TokenContext tokens;
};

// Prediction reads unfiltered samples, so each row of macroblocks is built in `strip` and then filtered in `frame`. The
// strip has a macroblock of margin above and on both sides, of which these samples are used:
//
//   C A A A ... A A A R R R R     C corner, A last line of the row above, R above right of the last macroblock
//   L +-------------+
//   L |   the row   |             L left border
struct Rows {
  const Frame& frame;
  const Frame& strip;
  std::span<Side> above;
  std::span<FilterInfo> filter_row;
};

// The macroblock loop: fills the frame, using up the header's partitions.
void decode_macroblocks(FrameHeader& header, const Rows& rows);

class KeyFrame {
 public:
  // Replaces the picture, using up the header's partitions. False when memory runs out, which leaves no picture.
  [[nodiscard]] bool decode(FrameHeader& header);

  bool exists() const { return !size_.empty(); }
  Size size() const { return size_; }
  Size coded_size() const { return frame_.size(); }
  qimgp_img frm_to_img() const { return frame_.to_picture(size_); }

 private:
  bool init_frm_memory(Size macroblocks);

  Size size_;
  Frame frame_;
  Buffer<Side> above_;
  Buffer<FilterInfo> filter_row_;
  Frame strip_;  // See Rows.
};

}  // namespace vorlex::vp8
