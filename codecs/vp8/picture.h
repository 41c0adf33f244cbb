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

// Prediction reads unfiltered samples, so the filter follows a row or two behind the macroblocks. The frame has a
// macroblock of margin above and on both sides, of which these samples are used:
//
//   C A A A ... A A A R R R R     C corner, A line above the picture, R above right of the last macroblock of a row
//   L +-------------+
//   L | the picture |             L left border
//   L |             |
struct Rows {
  const Frame& frame;
  Size macroblocks;
  std::span<Side> above;
  std::span<FilterInfo> filter_rows;  // kFilterRows rows.
};

// The rows of FilterInfo that the macroblock loop takes turns in.
inline constexpr int kFilterRows = 4;

// A macroblock of the picture in the frame of Rows.
inline Plane macroblock_in(const Frame& frame, int plane, int mb_x, int mb_y) {
  return frame.macroblock(plane, 1 + mb_x, 1 + mb_y);
}

// The macroblock loop: fills the frame, using up the header's partitions.
void decode_macroblocks(FrameHeader& header, const Rows& rows);

class KeyFrame {
 public:
  // Replaces the picture, using up the header's partitions. False when memory runs out, which leaves no picture.
  [[nodiscard]] bool decode(FrameHeader& header);

  bool exists() const { return !size_.empty(); }
  Size size() const { return size_; }
  Size coded_size() const;
  qimgp_img frm_to_img() const;

 private:
  bool init_frm_memory(Size macroblocks);

  Size size_;
  Frame frame_;  // See Rows.
  Buffer<Side> above_;
  Buffer<FilterInfo> filter_rows_;
};

}  // namespace vorlex::vp8
