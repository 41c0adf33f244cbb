#include "codecs/mpeg4part2/h263/picture.h"

#include "codecs/mpeg4part2/transform.h"

namespace vorlex::h263 {

bool Picture::init_frm_memory(Size macroblocks) {
  abandon();
  if (!macroblocks.empty() && macroblocks == frame_.macroblocks()) return true;
  if (frame_.allocate(macroblocks) && above_.allocate(macroblocks.width) &&
      edges_.allocate(int64_t{macroblocks.width} * macroblocks.height)) {
    return true;
  }
  // Dropping all three keeps a later call with the same size from taking the early return without
  // its buffers.
  frame_.reset();
  above_.reset();
  edges_.reset();
  return false;
}

void Picture::prepare_new_frm(const Tools& tools, int quant) {
  tools_ = tools;
  put_ = mpeg4part2::macroblock_put();
  filters_rows_ = tools.deblocking;
  quant_ = quant;
  columns_ = frame_.macroblocks().width;
  end_ = columns_ * frame_.macroblocks().height;
  index_ = mb_x_ = mb_y_ = segment_start_ = 0;
}

bool Picture::q263td_vld_mb(BitReader& reader) {
  return q263td_vld_mb(reader, [](BitReader& bits, int /*block*/) { return read_intra_dc(bits); });
}

// An edge takes the QUANT of the macroblock after it; that before it stands in for a QUANT of 0.
void Picture::note_edges(Neighbours neighbours) {
  const auto edge = [this](int neighbour) { return quant_ != 0 ? quant_ : edges_[neighbour].inner; };
  edges_[index_] = {.inner = static_cast<uint8_t>(quant_),
                    .top = static_cast<uint8_t>(neighbours.above ? edge(index_ - columns_) : 0),
                    .left = static_cast<uint8_t>(neighbours.left ? edge(index_ - 1) : 0)};
}

void Picture::q263td_recon(MacroblockHeader header) {
  // With 11 columns and a segment that starts at 5, macroblock 15 has 4 above it, outside the
  // segment, while 16 has 5, inside.
  const Neighbours neighbours = {.above = index_ - columns_ >= segment_start_,
                                 .left = mb_x_ > 0 && index_ > segment_start_};
  if (tools_.advanced_intra) {
    if (!neighbours.above) above_[mb_x_] = {};
    if (!neighbours.left) left_ = {};
    aic(blocks_, above_[mb_x_], left_, header.mode, neighbours);
    // Prediction can fill blocks that had no coded coefficients, so all six must be transformed.
    if (header.mode != IntraMode::kDc) header.pattern = mpeg4part2::kAllBlocks;
  }
  put_(blocks_, header.pattern, frame_, mb_x_, mb_y_);
  if (tools_.deblocking) note_edges(neighbours);

  ++index_;
  if (++mb_x_ < columns_) return;
  if (filters_rows_) q263td_deblock(frame_, edges_.data(), mb_y_, tools_.modified_quant);
  mb_x_ = 0;
  ++mb_y_;
}

void Picture::deblock() {
  if (!tools_.deblocking) return;
  // The row count leaves out a row that is only partly decoded.
  for (int row = 0; row < mb_y_; ++row) q263td_deblock(frame_, edges_.data(), row, tools_.modified_quant);
}

}  // namespace vorlex::h263
