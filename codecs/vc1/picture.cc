/*
 * Decodes a picture row by row, over several calls if its data comes in several units.
 * init_frm_memory has to succeed first, for a size that covers the later pictures; prepare_new_frm
 * then sets the size and goes back to row 0. The parser, smoother and loop filter are built anew
 * in a call to qvc1td_dec_frm, while next_row_, the frame and the row buffers carry the picture on
 * to the next.
 */
#include "codecs/vc1/picture.h"

#include <algorithm>

#include "codecs/vc1/loop_filter.h"
#include "codecs/vc1/transform.h"

namespace vorlex::vc1 {
namespace {

constexpr int kMaxMacroblocksPerSide = 241;

// An advanced-profile unit ends with a 1 and zeros up to the byte boundary. No row of macroblocks is that short.
bool is_at_unit_end(const BitReader& reader) { return reader.bits_left() <= 8; }

}  // namespace

bool Picture::init_frm_memory(Size largest) {
  const Size macroblocks = macroblocks_of(largest);
  if (macroblocks.empty() || std::max(macroblocks.width, macroblocks.height) > kMaxMacroblocksPerSide) return false;
  return predictors_.allocate(MacroblockParser::memory_for(macroblocks.width)) &&
         overlap_rows_.allocate(macroblocks.width) && header.ac_prediction.allocate(macroblocks) &&
         header.overlap_flags.allocate(macroblocks) && frame_.allocate(macroblocks);
}

void Picture::prepare_new_frm(Size size) {
  size_ = size;
  next_row_ = 0;
  open_ = true;
}

bool Picture::qvc1td_dec_frm(BitReader& reader, int first_filtered_row) {
  const auto has_more = [&] { return !header.advanced || !is_at_unit_end(reader); };
  // A unit with no rows succeeds and leaves open_ as it was.
  if (!has_more()) return true;

  const auto [columns, rows] = macroblocks();
  MacroblockParser parser(header, {columns, rows}, reader, predictors_.span());
  Smoother smoother(frame_, overlap_rows_.span().first(columns));
  // A call that resumes at row 5 with first_filtered_row 0 filters from row 5.
  LoopFilter loop_filter(frame_, columns, std::max(first_filtered_row, next_row_), header.quantiser.scale);
  const bool wide = simd::has_wide_vectors();
  Macroblock macroblock;
  macroblock.bias = header.is_biased() ? kMidGrey : 0;

  // Closed until the rows are through, so that both failure returns below leave it closed.
  open_ = false;
  for (; next_row_ < rows && has_more(); ++next_row_) {
    for (int mb_x = 0; mb_x < columns; ++mb_x) {
      if (!parser.qvc1td_vld_mb(mb_x, next_row_, macroblock)) return false;
      if (header.overlap == Overlap::kNone) {
        qvc1td_recon_mb(macroblock, frame_, mb_x, next_row_, wide);
      } else {
        smoother.qvc1td_oltrans_mb(macroblock, mb_x, next_row_);
      }
    }
    // Tested once a row, so a row that ran past the data is already in the frame when this fails.
    if (reader.overrun()) return false;
    parser.next_row();
    if (header.loop_filter) loop_filter.advance(next_row_);  // Smoothing may still change the row just decoded.
  }
  if (header.loop_filter) loop_filter.finish(next_row_);
  open_ = next_row_ < rows;
  return true;
}

}  // namespace vorlex::vc1
