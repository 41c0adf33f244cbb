// An intra picture of version 1 or 2: slices of H.263 macroblocks.
#pragma once

#include "codecs/mpeg4part2/h263/picture.h"
#include "codecs/realvideo/rv12/differential_dc.h"

namespace vorlex::realvideo::rv12 {

class Picture {
 public:
  explicit Picture(const qrvxxtd_fmt_rec& format) : format_(format) {}

  // Reads the first slice header, which tells the type and the size.
  [[nodiscard]] bool vld_ph(const qrvxxtd_frm_rec& record);
  PictureType type() const { return first_.type; }
  Size size() const { return format_.sizes[first_.repeated.size_index]; }

  [[nodiscard]] bool init_frm_memory(Size macroblocks) { return picture_.init_frm_memory(macroblocks); }
  void prepare_new_frm();

  // The macroblocks from the next one on belong to the slice.
  void start_slice(const SliceHeader& slice);
  DifferentialDc& dc() { return dc_; }

  // Decode the next macroblock; or at least one, up to the end of the picture or of the segment.
  [[nodiscard]] bool vld_mb_ip();
  [[nodiscard]] bool dec_frm();

  // Decodes every segment of the record. They may end before the picture does.
  [[nodiscard]] bool decode(const qrvxxtd_frm_rec& record);

  void defer_deblocking() { picture_.defer_deblocking(); }
  void deblock() { picture_.deblock(); }

  bool is_complete() const { return picture_.is_complete(); }
  int index() const { return picture_.index(); }
  const Frame& frame() const { return picture_.frame(); }
  const BitReader& reader() const { return reader_; }

 private:
  bool vld_sh(const qrvxxtd_frm_rec& record, int segment, SliceHeader& slice);

  h263::Picture picture_;
  const qrvxxtd_fmt_rec& format_;
  SliceHeader first_;
  DifferentialDc dc_;
  BitReader reader_;
};

}  // namespace vorlex::realvideo::rv12
