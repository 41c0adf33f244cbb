// The walk over the input that the decoders of the family share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "codecs/shared/framing.h"
#include "common/bit_reader.h"
#include "imgproc/plane.h"
#include "vorlex/vorlexd.h"

namespace vorlex::mpeg4part2 {

// A picture is 1 to 255 macroblocks a side.
inline bool can_hold(Size picture) {
  constexpr int kMaxSide = 255 * 16;
  return !picture.empty() && picture.width <= kMaxSide && picture.height <= kMaxSide;
}

// Feeds units to a decoder until one completes a picture. `take_unit` is a function like take_length_prefixed();
// `decode_unit(unit, status)` fills a status record with a `done` member, and any of its failures is a decoding error.
template <class Status, class TakeUnit, class DecodeUnit>
int32_t decode_until_picture(Bytes input, TakeUnit take_unit, DecodeUnit decode_unit) {
  for (Status status = {}; status.done == 0;) {
    Bytes unit;
    if (const int32_t result = take_unit(input, unit); result != VORLEX_OK) return result;
    if (decode_unit(unit, status) < 0) return VORLEX_ERR_DECODE;
  }
  return VORLEX_OK;
}

// The bytes of a unit that the reader has entered, for a status record.
inline int32_t consumed_bytes(const BitReader& reader) {
  return static_cast<int32_t>((reader.position() + std::min<int64_t>(reader.bits_left(), 0) + 7) >> 3);
}

// Whether a unit holds more than the zero bits that fill its last byte.
VORLEX_INLINE bool check_more_data(BitReader& reader) { return reader.bits_left() > 7 || reader.peek(7) != 0; }

}  // namespace vorlex::mpeg4part2
