/*
 * Splits length-led input into units and reduces a unit to its raw payload. The take functions
 * share one bounds check and advance `input`, so repeated calls walk through it without copying.
 * Both pattern searches filter the hits of one vectorised scan for zero pairs, and unescape()
 * copies only after such a search succeeds.
 */
#include "codecs/shared/framing.h"

#include <algorithm>

#include "platform/simd/simd.h"
#include "vorlex/vorlexd.h"

namespace vorlex {
namespace {

int32_t take_unit(Bytes& input, size_t header_bytes, uint32_t length, Bytes& unit) {
  // Subtracting after the size check keeps a huge length from wrapping the sum. On failure neither
  // view has changed.
  if (length < 1 || input.size() < header_bytes || length > input.size() - header_bytes) return VORLEX_ERR_FORMAT;
  unit = input.subspan(header_bytes, length);
  input = input.subspan(header_bytes + length);
  return VORLEX_OK;
}

// The offset of the first 00 00 `third`, or the size of the data.
size_t find_after_zero_pair(Bytes data, size_t from, uint8_t third) {
  // Steps by one byte, since zero pairs overlap: in 00 00 00 01 the pair at 0 fails and the one at
  // 1 matches.
  for (size_t at = find_zero_pair(data, from); at + 2 < data.size(); at = find_zero_pair(data, at + 1)) {
    if (data[at + 2] == third) return at;
  }
  return data.size();
}

}  // namespace

int32_t take_length_prefixed(Bytes& input, Bytes& unit) {
  if (input.size() < kMinInputBytes) return VORLEX_ERR_NEED_DATA;
  return take_unit(input, kLengthPrefixBytes, load_be<uint32_t>(input.data()), unit);
}

int32_t take_ivf_frame(Bytes& input, Bytes& unit) {
  if (input.size() < kMinInputBytes) return VORLEX_ERR_NEED_DATA;
  return take_unit(input, sizeof(vorlexd_ivf_hdr), load_le<uint32_t>(input.data()), unit);
}

int32_t take_as_byte_stream(Bytes& input, Bytes& unit) {
  constexpr uint8_t kLongStartCode[kLengthPrefixBytes] = {0, 0, 0, 1};
  // Kept from before `input` advances; the bytes are overwritten only once the unit is accepted.
  auto* prefix = const_cast<uint8_t*>(input.data());
  if (const int32_t result = take_length_prefixed(input, unit); result != VORLEX_OK) return result;
  std::ranges::copy(kLongStartCode, prefix);
  unit = {prefix, kLengthPrefixBytes + unit.size()};
  return VORLEX_OK;
}

size_t find_zero_pair(Bytes data, size_t from) {
  using simd::load, simd::u8x16;
  size_t at = from;
  // Each round reads 17 bytes, hence the strict bound. The byte loop then finds the exact place.
  while (at + sizeof(u8x16) < data.size() && !simd::any((load<u8x16>(&data[at]) | load<u8x16>(&data[at + 1])) == 0)) {
    at += sizeof(u8x16);
  }
  for (; at + 1 < data.size(); ++at) {
    if ((data[at] | data[at + 1]) == 0) return at;
  }
  return data.size();
}

size_t find_start_code(Bytes data, size_t from) { return find_after_zero_pair(data, from, 1); }

size_t find_emulation_prevention(Bytes data, size_t from) {
  // A miss gives size + 2, which the minimum brings back to the size.
  return std::min(find_after_zero_pair(data, from, 3) + 2, data.size());
}

Bytes remove_emulation_prevention(Bytes unit, uint8_t* out) {
  uint8_t* end = out;
  for (size_t from = 0; from < unit.size();) {
    const size_t dropped = find_emulation_prevention(unit, from);
    end = std::copy(unit.data() + from, unit.data() + dropped, end);
    // Zeros before the dropped byte cannot count towards the next match. After a miss this is size
    // + 1, which ends the loop.
    from = dropped + 1;
  }
  return {out, end};
}

Bytes without_trailing_zeros(Bytes bytes) {
  while (!bytes.empty() && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
  return bytes;
}

bool unescape(Buffer<uint8_t>& room, Bytes& payload) {
  if (find_emulation_prevention(payload) != payload.size()) {
    if (room.size() < payload.size() && !room.allocate(std::ssize(payload))) return false;
    payload = remove_emulation_prevention(payload, room.data());
  }
  // Trimmed last, as dropping a final 03 can expose zeros: 00 00 03 becomes empty.
  payload = without_trailing_zeros(payload);
  return true;
}

}  // namespace vorlex
