// Exp-Golomb codes and the end of a payload (ITU-T H.264 7.2, 9.1).
#pragma once

#include <bit>
#include <cstdint>

#include "common/bit_reader.h"

namespace vorlex::h264 {

// What 32 or more zeros, and so the end of the data, are read as. Every range test refuses it.
inline constexpr uint32_t kBadCodeNumber = 0xFFFFFFFE;

VORLEX_INLINE uint32_t q264td_bs_read_ue(BitReader& reader) {
  constexpr int kShortCodeZeros = (BitReader::kMaxFieldBits - 1) / 2;
  reader.refill();
  int zeros = std::countl_zero(reader.window() | 1);
  if (zeros <= kShortCodeZeros) [[likely]] {
    return reader.read_ready(2 * zeros + 1) - 1;
  }
  for (zeros = 0; !reader.read_flag();) {
    if (++zeros == 32) return kBadCodeNumber;
  }
  const uint32_t high = reader.read(zeros / 2);
  const int low_bits = zeros - zeros / 2;
  return (1U << zeros) - 1 + (high << low_bits | reader.read(low_bits));
}

VORLEX_INLINE int32_t q264td_bs_read_se(BitReader& reader) {
  const uint32_t code = q264td_bs_read_ue(reader);
  const auto magnitude = static_cast<int32_t>((code + 1) / 2);
  return code % 2 != 0 ? magnitude : -magnitude;
}

// A payload is read from bytes whose last one is not zero, so that it holds the stop bit.
inline int count_trailing_bits(Bytes payload) { return payload.empty() ? 0 : std::countr_zero(payload.back()) + 1; }

VORLEX_INLINE bool q264td_bs_is_more_rbsp_data(const BitReader& reader, int trailing_bits) {
  return reader.bits_left() > trailing_bits;
}

VORLEX_INLINE bool q264td_bs_read_rbsp_trailing_bits(BitReader& reader) {
  return reader.read_flag() && reader.read(reader.bits_to_byte_boundary()) == 0;
}

// For headers, where size matters more than speed.
class HeaderReader : public BitReader {
 public:
  explicit HeaderReader(Bytes payload) : BitReader(payload), trailing_bits_(count_trailing_bits(payload)) {}

  [[gnu::noinline]] uint32_t ue() { return q264td_bs_read_ue(*this); }
  [[gnu::noinline]] int32_t se() { return q264td_bs_read_se(*this); }
  [[gnu::noinline]] int u(int bits) { return read(bits); }
  bool flag() { return u(1) != 0; }

  // Reads ue(v) into `field`, unless it is above `limit`.
  [[nodiscard]] bool ue_up_to(int limit, int& field) {
    const uint32_t value = ue();
    if (value > static_cast<uint32_t>(limit)) return false;
    field = static_cast<int>(value);
    return true;
  }

  bool has_more_data() const { return q264td_bs_is_more_rbsp_data(*this, trailing_bits_); }

 private:
  int trailing_bits_;
};

}  // namespace vorlex::h264
