#include "codecs/h264/picture.h"

#include <algorithm>

namespace vorlex::h264 {

bool Picture::sequence_init(Size size) {
  macroblocks_left_ = 0;
  frame_.reset();
  const int macroblocks = size.width * size.height;
  return info_.allocate(macroblocks) && borders_.allocate(size.width) &&
         decoded_.allocate(divide_up(macroblocks, kBitsPerWord)) && frame_.allocate(size);
}

void Picture::picture_init() {
  std::ranges::fill(decoded_.span(), 0);
  macroblocks_left_ = static_cast<int>(info_.size());
}

void Picture::close() {
  for (int address = 0; is_open(); ++address) {
    if (is_decoded(address)) continue;
    frame_.fill_grey(address, address + 1);
    record(address, {0, kMissing, 0});
  }
}

}  // namespace vorlex::h264
