#pragma once

#include <cstdint>
#include <span>

namespace olmu {

// Reads a NAL unit's payload bit by bit, past its emulation-prevention bytes; zeros follow the end.
class Payload {
 public:
  explicit Payload(std::span<const uint8_t> bytes) : rest_(bytes) {}

  bool exhausted() const { return exhausted_; }

  uint32_t read(int count) {
    uint32_t value = 0;
    while (count-- > 0) {
      if (bits_ == 0) load_byte();
      value = value << 1 | (recent_ >> --bits_ & 1);
    }
    return value;
  }

  bool read_flag() { return read(1) != 0; }

  // Signed ones too.
  void skip_ue(int count) {
    while (count-- > 0) read_ue();
  }

  void skip_bytes(int64_t count) {
    while (count-- > 0 && !exhausted_) read(8);
  }

  uint32_t read_ue() {
    int zeros = 0;
    while (zeros < 31 && read(1) == 0) ++zeros;
    return (1U << zeros) - 1 + read(zeros);
  }

  // The type or the size of an SEI message.
  int64_t read_sei_number() {
    int64_t sum = 0;
    for (uint32_t byte = 255; byte == 255; sum += byte) byte = read(8);
    return sum;
  }

 private:
  void load_byte() {
    do {
      exhausted_ = rest_.empty();
      recent_ = recent_ << 8 | (exhausted_ ? 0 : rest_.front());
      rest_ = rest_.subspan(exhausted_ ? 0 : 1);
    } while ((recent_ & 0xFFFFFF) == 3);
    bits_ = 8;
  }

  std::span<const uint8_t> rest_;
  uint32_t recent_ = ~0U;  // The latest bytes, with the current one lowest.
  int bits_ = 0;
  bool exhausted_ = false;
};

}  // namespace olmu
