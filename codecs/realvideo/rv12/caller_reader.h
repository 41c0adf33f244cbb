// The exported readers of versions 1 and 2 take the caller's qcmn_bsr, and parse with the decoder's own BitReader.
#pragma once

#include <algorithm>

#include "common/bit_reader.h"
#include "vorlex/qcmn.h"

namespace vorlex::realvideo::rv12 {

// Lends the position of a caller's reader to `read(reader)`, and moves it on by what that read.
auto read_through(qcmn_bsr* caller, auto read) {
  BitReader reader({caller->start, static_cast<size_t>(caller->length)});
  const int64_t start = int64_t{8} * (caller->next - caller->start) - caller->count;
  reader.seek(start);
  const auto result = read(reader);
  for (auto left = static_cast<int32_t>(reader.position() - start); left > 0; left -= 16) {
    qcmn_bsr_skip(caller, std::min(left, 16));
  }
  return result;
}

}  // namespace vorlex::realvideo::rv12
