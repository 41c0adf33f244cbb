/*
 * Rebuilds a key frame's picture from its parsed header, row by row. Macroblocks are read and
 * predicted from left to right, then the row's last lines are copied aside, and only then is the
 * row loop filtered. The next row predicts from that unfiltered copy.
 */
#include "codecs/vp8/key_frame.h"

#include <cstring>

#include "codecs/vp8/reconstruction.h"

namespace vorlex::vp8 {
namespace {

constexpr int kLineMargin = 16;

// The samples outside the picture (RFC 6386 section 12.2).
constexpr uint8_t kAboveBorder = 127;
constexpr uint8_t kLeftBorder = 129;

}  // namespace

bool KeyFrame::decode(FrameHeader& header) {
  // Stays empty when allocation fails.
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
  // A frame of the same dimensions is reused, but the contexts above start from zero each time.
  return (frame_.macroblocks() == macroblocks || frame_.allocate(macroblocks)) &&
         above_.allocate_zeroed(macroblocks.width) && filter_row_.allocate(macroblocks.width) &&
         lines_.allocate(3 * (frame_.size().width + 2 * kLineMargin));
}

// Each plane has an equal third: of 192 bytes, the lines start at 16, 80 and 144.
uint8_t* KeyFrame::line_above(int plane) const { return &lines_[plane * (lines_.size() / 3) + kLineMargin]; }

void KeyFrame::qvp8td_setup_intra_recon() const { std::memset(lines_.data(), kAboveBorder, lines_.size()); }

void KeyFrame::save_last_lines(int mb_y) const {
  for (int plane = 0; plane < 3; ++plane) {
    const int side = plane == 0 ? kMacroblockSide : kMacroblockSide / 2;
    uint8_t* line = line_above(plane);
    const int width = side * frame_.macroblocks().width;
    // The corner for the next row; the first row's stays 127.
    line[-1] = kLeftBorder;
    std::memcpy(line, frame_.macroblock(plane, 0, mb_y).row(side - 1), width);
    // Above and to the right of a row's last macroblock, the last sample repeats.
    std::memset(line + width, line[width - 1], kLineMargin);
  }
}

void KeyFrame::qvp8td_dec_frm(FrameHeader& header) const {
  const TokenReader tokens(header);
  const LoopFilter loop_filter(header);
  const Size macroblocks = frame_.macroblocks();
  Coefficients coefficients = {};
  qvp8td_setup_intra_recon();

  for (int mb_y = 0; mb_y < macroblocks.height; ++mb_y) {
    // The count is a power of two, so the mask wraps: of 4 partitions, row 5 uses number 1. The
    // reference lets that partition's next row read on from where this one stops.
    BoolDecoder& partition = header.token_partitions[mb_y & (header.partition_count - 1)];
    Side left = {};
    Surroundings at = {.planes = {}, .has_above = mb_y > 0, .has_left = false};
    for (int plane = 0; plane < 3; ++plane) {
      at.planes[plane] = {frame_.macroblock(plane, 0, mb_y), line_above(plane), {&kLeftBorder, 0}};
    }
    for (int mb_x = 0; mb_x < macroblocks.width; ++mb_x) {
      Side& above = above_[mb_x];
      Macroblock mb;
      qvp8td_kfread_modes(header, above.modes, left.modes, mb);
      tokens.qvp8td_dec_coeff(partition, mb, above.tokens, left.tokens, coefficients);
      const bool has_subblocks = mb.luma_mode == kBPred;
      // Without subblocks or coded coefficients, the inner edges stay unfiltered.
      filter_row_[mb_x] = {mb.segment, has_subblocks, has_subblocks || coefficients.coded != 0};
      qvp8td_pred_intra(at, mb, coefficients);
      at.move_right();
    }
    save_last_lines(mb_y);
    loop_filter.filter_row(frame_, mb_y, filter_row_.span());
  }
}

}  // namespace vorlex::vp8
