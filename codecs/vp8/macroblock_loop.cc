#include <cstring>

#include "codecs/vp8/picture.h"
#include "codecs/vp8/reconstruction.h"
#include "platform/simd/width.h"

namespace vorlex::vp8 {
namespace {

// The samples outside the picture (RFC 6386 section 12.2).
constexpr uint8_t kAboveBorder = 127;
constexpr uint8_t kLeftBorder = 129;
constexpr int kAboveRightSamples = 4;

constexpr int side_in(int plane) { return plane == 0 ? kMacroblockSide : kMacroblockSide / 2; }

Plane in_strip(const Rows& rows, int plane, int mb_x) { return rows.strip.macroblock(plane, 1 + mb_x, 1); }

void qvp8td_setup_intra_recon(const Rows& rows) {
  for (int plane = 0; plane < 3; ++plane) {
    const Plane border = in_strip(rows, plane, 0).at(-1, 0);
    std::memset(border.row(-1), kAboveBorder, 1 + side_in(plane) * rows.frame.macroblocks().width + kAboveRightSamples);
    for (int y = 0; y < side_in(plane); ++y) *border.row(y) = kLeftBorder;
  }
}

// Leaves the strip ready for the next row.
void move_strip_to_frame(const Rows& rows, int mb_y) {
  for (int plane = 0; plane < 3; ++plane) {
    const int side = side_in(plane);
    const int width = side * rows.frame.macroblocks().width;
    const Plane from = in_strip(rows, plane, 0);
    const Plane to = rows.frame.macroblock(plane, 0, mb_y);
    for (int y = 0; y < side; ++y) std::memcpy(to.row(y), from.row(y), width);

    // The left border becomes the corner, and the last sample repeats to the right.
    uint8_t* above = from.row(-1);
    std::memcpy(above - 1, from.row(side - 1) - 1, 1 + width);
    std::memset(above + width, above[width - 1], kAboveRightSamples);
  }
}

// The bool decoder normalises by counting leading zeros, so on x86-64 this loop gains from the wider build's
// instructions for that, although it has no wide vectors.
void qvp8td_dec_frm(FrameHeader& header, const Rows& rows) {
  const TokenReader tokens(header);
  const LoopFilter loop_filter(header);
  const Size macroblocks = rows.frame.macroblocks();
  Coefficients coefficients = {};
  qvp8td_setup_intra_recon(rows);

  for (int mb_y = 0; mb_y < macroblocks.height; ++mb_y) {
    qvp8td_bool_dec& partition = header.token_partitions[mb_y & (header.partition_count - 1)];
    Side left = {};
    for (int mb_x = 0; mb_x < macroblocks.width; ++mb_x) {
      Side& above = rows.above[mb_x];
      Macroblock mb;
      qvp8td_kfread_modes(header, above.modes, left.modes, mb);
      tokens.qvp8td_dec_coeff(partition, mb, above.tokens, left.tokens, coefficients);
      const bool has_subblocks = mb.luma_mode == kBPred;
      rows.filter_row[mb_x] = {mb.segment, has_subblocks, has_subblocks || coefficients.coded != 0};
      const Place at = {
          {in_strip(rows, 0, mb_x), in_strip(rows, 1, mb_x), in_strip(rows, 2, mb_x)}, mb_y > 0, mb_x > 0};
      qvp8td_pred_intra(at, mb, coefficients);
    }
    move_strip_to_frame(rows, mb_y);
    loop_filter.filter_row(rows.frame, mb_y, rows.filter_row);
  }
}

}  // namespace

VORLEX_ANY_WIDTH(decode_macroblocks, (FrameHeader & header, const Rows& rows), (header, rows), qvp8td_dec_frm)

}  // namespace vorlex::vp8
