/*
 * Holds the frame and the predictor row for one picture size, and decodes a picture into them
 * macroblock by macroblock. ready must succeed before dec_frm, which takes its loop bounds from
 * the allocated frame. The caller's reader moves on only when a picture succeeds. Input that ends
 * early still gives a picture, while damage before the end gives false.
 */
#include "codecs/mpeg4part2/windows_media/picture.h"

#include "codecs/mpeg4part2/transform.h"
#include "codecs/mpeg4part2/units.h"
#include "codecs/mpeg4part2/windows_media/macroblock.h"

namespace vorlex::windows_media {

int32_t Picture::ready(Size size) {
  if (is_ready() && size == size_) return VORLEX_OK;
  reset();
  if (!mpeg4part2::can_hold(size)) return VORLEX_ERR_DECODE;
  const Size macroblocks = macroblocks_of(size);
  if (!predictors_.allocate(macroblocks.width + 1) || !frame_.allocate(macroblocks)) return VORLEX_ERR_NOMEM;
  // Set last, so that after a failure above is_ready() stays false.
  size_ = size;
  return VORLEX_OK;
}

void Picture::reset() {
  size_ = {};
  frame_.reset();
  predictors_.reset();
}

bool Picture::dec_frm(BitReader& reader, const PictureCoding& coding) {
  const auto [columns, rows] = frame_.macroblocks();
  MacroblockReader macroblocks(reader, coding, predictors_.span());
  mpeg4part2::MacroblockCoefficients blocks;
  mpeg4part2::MacroblockPut* const put = mpeg4part2::macroblock_put();

  // Returns how many macroblocks there were, or -1. A macroblock that the end of the data has spoilt is no damage.
  const auto decode = [&, columns = columns, rows = rows] {
    for (int y = 0, next_slice = 0; y < rows; ++y) {
      if (y == next_slice) {
        macroblocks.start_slice();
        // With slice_rows 3, slices start at rows 0, 3, 6 and so on. With 0, next_slice stays 0
        // and the picture is one slice.
        next_slice += coding.slice_rows;
      }
      macroblocks.start_row();
      for (int x = 0; x < columns; ++x) {
        const int ac_pattern = macroblocks.vld_mb(x, blocks);
        // With 11 columns, an overrun at column 3 of row 2 returns 25, which keeps macroblocks 0
        // to 24.
        if (ac_pattern == MacroblockReader::kDamaged) return macroblocks.reader().overrun() ? y * columns + x : -1;
        put(blocks, ac_pattern, frame_, x, y);
        if (!mpeg4part2::check_more_data(macroblocks.reader())) {
          // The macroblock just put counts only if the data did not run out within it; otherwise
          // fill_grey paints over it.
          return y * columns + x + (macroblocks.reader().overrun() ? 0 : 1);
        }
      }
    }
    return rows * columns;
  };
  const int decoded = decode();
  if (decoded < 0) return false;
  frame_.fill_grey(decoded, rows * columns);
  reader = macroblocks.reader();
  return true;
}

}  // namespace vorlex::windows_media
