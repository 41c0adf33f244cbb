#include <cstring>

#include "codecs/shared/prefetch.h"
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

// The line above the picture, with its corner.
void qvp8td_setup_intra_recon(const Rows& rows) {
  for (int plane = 0; plane < 3; ++plane) {
    uint8_t* const above = macroblock_in(rows.frame, plane, 0, 0).row(-1) - 1;
    std::memset(above, kAboveBorder, 1 + side_in(plane) * rows.macroblocks.width + kAboveRightSamples);
  }
}

// The borders of a row in the frame's margin, which the loop filter never reaches: the column to its left, and past
// its last macroblock the line above repeating its last sample. A row writes its margin before its macroblocks, so
// that the frame's memory comes into the cache in the order that it is filled.
void prepare_row(const Rows& rows, int mb_y) {
  for (int plane = 0; plane < 3; ++plane) {
    const int width = side_in(plane) * rows.macroblocks.width;
    const Plane row = macroblock_in(rows.frame, plane, 0, mb_y);
    for (int y = 0; y < side_in(plane); ++y) row.row(y)[-1] = kLeftBorder;
    std::memset(row.row(-1) + width, row.row(-1)[width - 1], kAboveRightSamples);
  }
}

// A row of macroblocks is filtered with the one below it, if LoopFilter takes two, so the rows being filtered and the
// one being decoded take turns in four rows of FilterInfo.
std::span<FilterInfo> filter_row(const Rows& rows, int mb_y) {
  constexpr int kTurns = 2 * LoopFilter::kRowsAtOnce;
  static_assert(kTurns <= kFilterRows);
  return rows.filter_rows.subspan((mb_y & (kTurns - 1)) * rows.macroblocks.width, rows.macroblocks.width);
}

// Filters `count` rows from `mb_y` on once the row below them has been predicted from the last line of the last.
void filter(const LoopFilter& loop_filter, const Rows& rows, int mb_y, int count) {
  const Plane first[] = {macroblock_in(rows.frame, 0, 0, mb_y), macroblock_in(rows.frame, 1, 0, mb_y),
                         macroblock_in(rows.frame, 2, 0, mb_y)};
  loop_filter.filter_rows(first, mb_y > 0, filter_row(rows, mb_y),
                          count > 1 ? filter_row(rows, mb_y + 1) : std::span<FilterInfo>());
}

// The bool decoder normalises by counting leading zeros, so on x86-64 this loop gains from the wider build's
// instructions for that, although it has no wide vectors.
void qvp8td_dec_frm(FrameHeader& header, const Rows& rows) {
  const TokenReader tokens(header);
  const LoopFilter loop_filter(header);
  const Size macroblocks = rows.macroblocks;
  Coefficients coefficients = {};
  qvp8td_setup_intra_recon(rows);

  for (int mb_y = 0; mb_y < macroblocks.height; ++mb_y) {
    qvp8td_bool_dec& partition = header.token_partitions[mb_y & (header.partition_count - 1)];
    Side left = {};
    const std::span<FilterInfo> filter_infos = filter_row(rows, mb_y);
    prepare_row(rows, mb_y);
    for (int mb_x = 0; mb_x < macroblocks.width; ++mb_x) {
      Side& above = rows.above[mb_x];
      Macroblock mb;
      qvp8td_kfread_modes(header, above.modes, left.modes, mb);
      tokens.qvp8td_dec_coeff(partition, mb, above.tokens, left.tokens, coefficients);
      const bool has_subblocks = mb.luma_mode == kBPred;
      filter_infos[mb_x] = {mb.segment, has_subblocks, has_subblocks || coefficients.coded != 0};
      const Place at = {{macroblock_in(rows.frame, 0, mb_x, mb_y), macroblock_in(rows.frame, 1, mb_x, mb_y),
                         macroblock_in(rows.frame, 2, mb_x, mb_y)},
                        mb_y > 0,
                        mb_x > 0};
      prefetch_ahead(rows.frame, 1 + mb_x, 1 + mb_y);
      qvp8td_pred_intra(at, mb, coefficients);
    }
    constexpr int kAtOnce = LoopFilter::kRowsAtOnce;
    if (mb_y >= kAtOnce && mb_y % kAtOnce == 0) filter(loop_filter, rows, mb_y - kAtOnce, kAtOnce);
  }
  const int last = (macroblocks.height - 1) / LoopFilter::kRowsAtOnce * LoopFilter::kRowsAtOnce;
  filter(loop_filter, rows, last, macroblocks.height - last);
}

}  // namespace

VORLEX_ANY_WIDTH(decode_macroblocks, (FrameHeader & header, const Rows& rows), (header, rows), qvp8td_dec_frm)

}  // namespace vorlex::vp8
