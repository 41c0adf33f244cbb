// An intra picture of version 3 or 4: its slices, its macroblock layer and the loop over the stages.
#pragma once

#include "codecs/realvideo/rv34/code_tables.h"
#include "codecs/realvideo/rv34/headers.h"
#include "codecs/realvideo/rv34/transform.h"
#include "frontend/output/frame.h"
#include "platform/heap/buffer.h"

namespace vorlex::realvideo::rv34 {

class Picture {
 public:
  explicit Picture(const qrvxxtd_fmt_rec& format) : format_(format) {}

  // Reads the first slice header, which tells the type and the size.
  [[nodiscard]] bool vld_ph(const qrvxxtd_frm_rec& record);
  PictureType type() const { return picture_type_of(slice_.repeated.type_code); }
  Size size() const { return slice_.repeated.size; }

  // Makes room for pictures of a size, unless it is there already. After a failure there is no memory at all.
  [[nodiscard]] bool init_frm_memory(Size macroblocks);
  void prepare_new_frm() { index_ = 0; }

  // Decode every macroblock. The second also deblocks the frame.
  [[nodiscard]] bool dec_frm(const qrvxxtd_frm_rec& record);
  [[nodiscard]] bool decode(const qrvxxtd_frm_rec& record);

  bool is_complete() const { return index_ != 0 && index_ == static_cast<int>(qps_.size()); }
  int index() const { return index_; }
  const Frame& frame() const { return frame_; }
  const BitReader& reader() const { return reader_; }

 private:
  bool vld_sh(qrvxxtd_ph& slice);
  bool find_macroblock(SegmentWalk& segments);
  void set_qp(int qp);
  bool read_type_rv40();
  bool vld_mb(ModeRow& above);

  Macroblock macroblock_ = {};
  Residual residual_ = {};
  Quantiser quantiser_ = {};
  const qrvxxtd_fmt_rec& format_;
  const qrvxxt_vlc_set* codes_ = nullptr;
  BitReader reader_;
  qrvxxtd_ph slice_;  // The latest.
  Frame frame_;
  Buffer<uint8_t> qps_;          // By macroblock.
  Buffer<ModeRow> above_modes_;  // By column.
  int qp_ = 0;
  int index_ = 0;  // Of the next macroblock.
};

}  // namespace vorlex::realvideo::rv34
