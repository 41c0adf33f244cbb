// A canonical prefix code: shorter codes sort before longer ones, and those of one length follow their symbols. Its
// long codes, of which these alphabets have hundreds, so need no tables beyond the sorted list of symbols.
#pragma once

#include <cstdint>

#include "common/bit_reader.h"

namespace vorlex::realvideo::rv34 {

inline constexpr int kMaxCodeBits = 16;

template <int kSymbols, int kRootBits>
class qrvxxt_huff_tbl {
 public:
  // A character for each symbol: '-' for no code, or the length as a digit from 1 to 9 and a to g.
  consteval qrvxxt_huff_tbl(const char (&lengths)[kSymbols + 1]) {
    int next[kMaxCodeBits + 1] = {};  // First the count of each length, then its next place in the sorted list.
    for (int symbol = 0; symbol < kSymbols; ++symbol) ++next[length_of(lengths[symbol])];

    int code = 0;
    int place = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      const int count = next[length];
      next[length] = place;
      first_code_[length] = 2 * code << (kMaxCodeBits - length);
      place_of_zero_[length] = place - 2 * code;
      code = 2 * code + count;
      place += count;
    }
    if (code != 1 << kMaxCodeBits) __builtin_trap();  // Not complete; this stops the compiler.

    for (int symbol = 0; symbol < kSymbols; ++symbol) {
      const int length = length_of(lengths[symbol]);
      if (length == 0) continue;
      const int word = next[length] - place_of_zero_[length];
      sorted_[next[length]++] = symbol;
      if (length > kRootBits) continue;
      const int spare = kRootBits - length;
      for (int i = 0; i < 1 << spare; ++i) root_[(word << spare) + i] = symbol << kLengthBits | length;
    }
  }

  // For a reader that has kMaxCodeBits ready. Any bits are a code.
  VORLEX_INLINE unsigned read_ready(BitReader& reader) const {
    const unsigned entry = root_[reader.peek_ready(kRootBits)];
    if (entry != 0) [[likely]] {
      reader.skip_ready(entry % (1 << kLengthBits));
      return entry >> kLengthBits;
    }
    const auto bits = static_cast<int>(reader.peek_ready(kMaxCodeBits));
    int length = kRootBits + 1;
#pragma GCC unroll 16
    for (int longer = kRootBits + 2; longer <= kMaxCodeBits; ++longer) length += bits >= first_code_[longer] ? 1 : 0;
    reader.skip_ready(length);
    return sorted_[place_of_zero_[length] + (bits >> (kMaxCodeBits - length))];
  }

  VORLEX_INLINE unsigned read(BitReader& reader) const {
    reader.refill();
    return read_ready(reader);
  }

 private:
  static constexpr int kLengthBits = 4;

  static constexpr int length_of(char digit) {
    if (digit == '-') return 0;
    return digit <= '9' ? digit - '0' : digit - 'a' + 10;
  }

  uint16_t root_[1 << kRootBits] = {};            // The symbol and the length, or 0 for a longer code.
  int32_t first_code_[kMaxCodeBits + 1] = {};     // By length, aligned to the left.
  int32_t place_of_zero_[kMaxCodeBits + 1] = {};  // By length: what to add to a code for its place in the list.
  uint16_t sorted_[kSymbols] = {};
};

}  // namespace vorlex::realvideo::rv34
