// The memory of a picture whose size leads the input, and the loop over its macroblocks.
#pragma once

#include "codecs/mpeg4part2/windows_media/coding.h"
#include "codecs/mpeg4part2/windows_media/prediction.h"
#include "frontend/output/fit.h"
#include "frontend/output/frame.h"
#include "platform/bytes.h"
#include "platform/heap/buffer.h"

namespace vorlex::windows_media {

inline constexpr size_t kSizePrefixBytes = 4;

inline Size read_size_prefix(Bytes input) { return {load_be<uint16_t>(&input[0]), load_be<uint16_t>(&input[2])}; }

class Picture {
 public:
  // Takes the size for the pictures to come. After VORLEX_ERR_DECODE or VORLEX_ERR_NOMEM there is none.
  [[nodiscard]] int32_t ready(Size size);
  void reset();

  bool is_ready() const { return !size_.empty(); }
  Size size() const { return size_; }
  const Frame& frame() const { return frame_; }

  // Decodes the macroblocks into the frame; false for a damaged one. Those after the end of the data are grey.
  [[nodiscard]] bool dec_frm(BitReader& reader, const PictureCoding& coding);

  int32_t deliver(vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) const {
    return deliver_picture(frame_.to_picture(size_), frame_.size(), opts, dst, info);
  }

 private:
  Size size_;
  Frame frame_;
  Buffer<Predictors> predictors_;
};

}  // namespace vorlex::windows_media
