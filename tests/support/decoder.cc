/*
 * Builds framed streams and runs the decoder on guarded copies of its input.
 */
#include "tests/support/decoder.h"

#include "platform/bytes.h"

namespace vorlex::test {

Stream operator+(Stream front, const Stream& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

Stream length_prefixed(const Stream& unit) {
  Stream header(4);
  // The swap turns the little-endian store into a big-endian one: 5 bytes give 00 00 00 05.
  store_le<uint32_t>(header.data(), __builtin_bswap32(unit.size()));
  return header + unit;
}

Stream ivf_framed(const Stream& frame) {
  // Only the frame size is filled in; the rest of the header stays zero.
  Stream header(sizeof(vorlexd_ivf_hdr));
  store_le<uint32_t>(header.data(), frame.size());
  return header + frame;
}

int32_t Decoder::decode(std::span<const uint8_t> stream, qimgp_img* dst) {
  const GuardedBytes copy(stream);
  const vorlexd_bs in = {copy.data(), 0, static_cast<int32_t>(copy.size())};
  return vorlexd_decode(handle_.get(), &in, &opts, dst, &info);
}

}  // namespace vorlex::test
