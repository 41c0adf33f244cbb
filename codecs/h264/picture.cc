/*
 * Sizes the buffers of a picture, tracks in one bit per macroblock what is decoded, and fills the
 * gaps when the picture is closed.
 */
#include "codecs/h264/picture.h"

#include <algorithm>

namespace vorlex::h264 {

bool Picture::sequence_init(Size size) {
  // The frame is dropped first and allocated last, so size() is empty after any failure.
  macroblocks_left_ = 0;
  frame_.reset();
  const int macroblocks = size.width * size.height;
  return info_.allocate(macroblocks) && borders_.allocate(size.width) &&
         decoded_.allocate(divide_up(macroblocks, kBitsPerWord)) && frame_.allocate(size);
}

void Picture::picture_init() {
  std::ranges::fill(decoded_.span(), 0);
  macroblocks_left_ = static_cast<int>(info_.size());
  complete_rows_ = deblocked_rows_ = 0;
}

int Picture::complete_rows() {
  const Size macroblocks = size();
  const auto is_complete = [&](int row) {
    const int end = (row + 1) * macroblocks.width;
    for (int address = row * macroblocks.width; address < end;) {
      const int first_bit = static_cast<int>(address % kBitsPerWord);
      const int bits = std::min(end - address, static_cast<int>(kBitsPerWord) - first_bit);
      // A shift by 32 would be undefined, hence the separate case. At width 20, row 1 takes bits
      // 20 to 31 of one word, then 0 to 7 of the next.
      const uint32_t wanted = (bits == kBitsPerWord ? ~0U : (1U << bits) - 1) << first_bit;
      if ((decoded_[address / kBitsPerWord] & wanted) != wanted) return false;
      address += bits;
    }
    return true;
  };
  while (complete_rows_ < macroblocks.height && is_complete(complete_rows_)) ++complete_rows_;
  return complete_rows_;
}

void Picture::close() {
  // record() counts down for each gap filled, so the loop ends with the last one.
  for (int address = 0; is_open(); ++address) {
    if (is_decoded(address)) continue;
    frame_.fill_grey(address, address + 1);
    record(address, {0, kMissing, 0});
  }
}

}  // namespace vorlex::h264
