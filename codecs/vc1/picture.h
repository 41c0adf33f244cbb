// The picture being decoded: its memory, and the loop that takes each macroblock through the stages.
#pragma once

#include "codecs/vc1/headers.h"
#include "codecs/vc1/macroblock.h"
#include "codecs/vc1/overlap.h"
#include "frontend/output/frame.h"
#include "platform/heap/buffer.h"

namespace vorlex::vc1 {

class Picture {
 public:
  // Makes room for pictures up to this size. It fails for a side of no macroblocks or of more than 241.
  [[nodiscard]] bool init_frm_memory(Size largest);

  void prepare_new_frm(Size size);

  // Decodes rows with `header`, from where the last unit stopped, until the picture or an advanced-profile unit ends.
  // The loop filter leaves out the rows above `first_filtered_row`. After a failure the picture is no longer open.
  [[nodiscard]] bool qvc1td_dec_frm(BitReader& reader, int first_filtered_row = 0);

  void abandon() { open_ = false; }

  // Whether it has been started and still lacks rows.
  bool is_open() const { return open_; }

  Size size() const { return size_; }
  Size macroblocks() const { return macroblocks_of(size_); }
  qimgp_img frm_to_img() const { return frame_.to_picture(size_); }

  PictureHeader header;

 private:
  Frame frame_;
  Buffer<Predictors> predictors_;
  Buffer<Smoother::LastRows> overlap_rows_;
  Size size_;
  int next_row_ = 0;
  bool open_ = false;
};

}  // namespace vorlex::vc1
