#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlex::test {

// Writes streams bit by bit, most significant first.
class BitWriter {
 public:
  BitWriter& put(int count, uint32_t value) {
    while (count-- > 0) {
      if (size_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= (value >> count & 1) << (7 - size_++ % 8);
    }
    return *this;
  }

  // A string of 0 and 1; spaces are passed over.
  BitWriter& put(std::string_view digits) {
    for (const char digit : digits) {
      if (digit != ' ') put(1, digit - '0');
    }
    return *this;
  }

  BitWriter& align() { return put(-size_ & 7, 0); }

  int size_in_bits() const { return size_; }

  // Padded with zeros to a whole byte.
  std::vector<uint8_t> bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int size_ = 0;
};

}  // namespace vorlex::test
