#include "codecs/vp8/picture.h"

#include <cstring>

#include "codecs/vp8/reconstruction.h"

namespace vorlex::vp8 {
namespace {

// The samples outside the picture (RFC 6386 section 12.2).
constexpr uint8_t kAboveBorder = 127;
constexpr uint8_t kLeftBorder = 129;
constexpr int kAboveRightSamples = 4;

constexpr int side_in(int plane) { return plane == 0 ? kMacroblockSide : kMacroblockSide / 2; }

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
  qvp8td_dec_frm(header);
  size_ = header.size;
  return true;
}

bool KeyFrame::init_frm_memory(Size macroblocks) {
  return resize(frame_, macroblocks) && resize(strip_, {macroblocks.width + 2, 2}) &&
         above_.allocate_zeroed(macroblocks.width) && filter_row_.allocate(macroblocks.width);
}

void KeyFrame::qvp8td_setup_intra_recon() const {
  for (int plane = 0; plane < 3; ++plane) {
    const Plane border = in_strip(plane, 0).at(-1, 0);
    std::memset(border.row(-1), kAboveBorder, 1 + side_in(plane) * frame_.macroblocks().width + kAboveRightSamples);
    for (int y = 0; y < side_in(plane); ++y) *border.row(y) = kLeftBorder;
  }
}

// Leaves the strip ready for the next row.
void KeyFrame::move_strip_to_frame(int mb_y) const {
  for (int plane = 0; plane < 3; ++plane) {
    const int side = side_in(plane);
    const int width = side * frame_.macroblocks().width;
    const Plane from = in_strip(plane, 0);
    const Plane to = frame_.macroblock(plane, 0, mb_y);
    for (int y = 0; y < side; ++y) std::memcpy(to.row(y), from.row(y), width);

    // The left border becomes the corner, and the last sample repeats to the right.
    uint8_t* above = from.row(-1);
    std::memcpy(above - 1, from.row(side - 1) - 1, 1 + width);
    std::memset(above + width, above[width - 1], kAboveRightSamples);
  }
}

void KeyFrame::qvp8td_dec_frm(FrameHeader& header) const {
  const TokenReader tokens(header);
  const LoopFilter loop_filter(header);
  const Size macroblocks = frame_.macroblocks();
  Coefficients coefficients = {};
  qvp8td_setup_intra_recon();

  for (int mb_y = 0; mb_y < macroblocks.height; ++mb_y) {
    qvp8td_bool_dec& partition = header.token_partitions[mb_y & (header.partition_count - 1)];
    Side left = {};
    for (int mb_x = 0; mb_x < macroblocks.width; ++mb_x) {
      Side& above = above_[mb_x];
      Macroblock mb;
      qvp8td_kfread_modes(header, above.modes, left.modes, mb);
      tokens.qvp8td_dec_coeff(partition, mb, above.tokens, left.tokens, coefficients);
      const bool has_subblocks = mb.luma_mode == kBPred;
      filter_row_[mb_x] = {mb.segment, has_subblocks, has_subblocks || coefficients.coded != 0};
      const Place at = {{in_strip(0, mb_x), in_strip(1, mb_x), in_strip(2, mb_x)}, mb_y > 0, mb_x > 0};
      qvp8td_pred_intra(at, mb, coefficients);
    }
    move_strip_to_frame(mb_y);
    loop_filter.filter_row(frame_, mb_y, filter_row_.span());
  }
}

}  // namespace vorlex::vp8
