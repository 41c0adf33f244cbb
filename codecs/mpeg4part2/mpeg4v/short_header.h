// Pictures with the short video header (ISO/IEC 14496-2 6.2.5.2), which are baseline H.263. They hold no start code, so
// the decode call never finds one; only the exported macroblock layer reads them.
#pragma once

#include "codecs/mpeg4part2/mpeg4v/macroblock.h"

namespace vorlex::mpeg4v {

class ShortHeaderReader {
 public:
  // Starts the picture that `unit` begins with. False for a damaged header or a source format without a size.
  [[nodiscard]] bool vld_head_svh(Bytes unit);

  // Reads the next macroblock into blocks that are clear, with its ACs still quantised.
  Outcome vld_mb_svh(Macroblock& macroblock);

  bool is_complete() const { return index_ == count_; }
  void stop() { index_ = count_; }

 private:
  BitReader reader_;
  int quant_ = 0;
  int columns_ = 0;
  int group_size_ = 0;
  int group_start_ = 0;  // Of the latest group that had a header.
  int count_ = 0;
  int index_ = 0;
};

}  // namespace vorlex::mpeg4v
