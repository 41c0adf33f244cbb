// An intra picture in the making. Headers are the caller's business, so RealVideo 1 and 2 build on it too:
//
//   picture.init_frm_memory(macroblocks);
//   picture.prepare_new_frm(tools, quant);
//   while (!picture.is_complete()) picture.q263td_vld_mb(reader);    // start_segment() and set_quant() at a GOB or
//   slice
#pragma once

#include "codecs/mpeg4part2/h263/loop_filter.h"
#include "codecs/mpeg4part2/h263/macroblock.h"
#include "codecs/mpeg4part2/transform.h"
#include "frontend/output/frame.h"
#include "platform/heap/buffer.h"

namespace vorlex::h263 {

class Picture {
 public:
  // Makes room for pictures of a size, unless it is there already, and drops the current one. After a failure there is
  // no memory at all.
  [[nodiscard]] bool init_frm_memory(Size macroblocks);

  void prepare_new_frm(const Tools& tools, int quant);

  // Takes no more macroblocks until the next picture starts.
  void abandon() { end_ = index_ = 0; }

  // From the next macroblock on, neither prediction nor the filter reaches back to an earlier one.
  void start_segment() { segment_start_ = index_; }

  // 0 to 31.
  void set_quant(int quant) { quant_ = quant; }

  // Decodes the next macroblock into the frame, and filters each row as it is finished. False for a damaged or
  // truncated macroblock, or when the picture takes none; the frame and the position then stay as they were.
  [[nodiscard]] bool q263td_vld_mb(BitReader& reader);

  // The same for a dialect with its own DC code: `read_dc(reader, block)` gives the level, 0 to 255.
  template <class ReadDc>
  [[nodiscard]] VORLEX_INLINE bool q263td_vld_mb(BitReader& reader, ReadDc&& read_dc) {
    MacroblockHeader header;
    if (index_ == end_ || !vld_mb_header(reader, tools_, quant_, header)) return false;
    if (!vld_coef_mb(reader, tools_, quant_, header, read_dc, blocks_) || reader.overrun()) {
      mpeg4part2::clear(blocks_);
      return false;
    }
    q263td_recon(header);
    return true;
  }

  // Leaves the rows of the current picture unfiltered, until deblock() takes those that are finished.
  void defer_deblocking() { filters_rows_ = false; }
  void deblock();

  bool is_started() const { return end_ != 0; }
  bool is_complete() const { return is_started() && index_ == end_; }

  // Of the next macroblock.
  int index() const { return index_; }
  int column() const { return mb_x_; }

  const Frame& frame() const { return frame_; }

 private:
  void q263td_recon(MacroblockHeader header);
  void note_edges(Neighbours neighbours);

  mpeg4part2::MacroblockCoefficients blocks_;
  Predictors left_;
  Buffer<Predictors> above_;  // By column.
  Buffer<EdgeQuants> edges_;  // By macroblock.
  Frame frame_;
  Tools tools_;
  mpeg4part2::MacroblockPut* put_ = mpeg4part2::idct_put_macroblock;
  bool filters_rows_ = false;
  int quant_ = 0;
  int columns_ = 0;
  int index_ = 0;
  int end_ = 0;
  int mb_x_ = 0;
  int mb_y_ = 0;
  int segment_start_ = 0;  // Segments follow each other in raster order, so this tells which neighbours are inside.
};

}  // namespace vorlex::h263
