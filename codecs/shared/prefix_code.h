// Prefix codes. A table lists (symbol, code word) as the format defines them; the lookup is built while compiling.
//
//   constexpr Code kColourCodes[] = {{kRed, "1"}, {kGreen, "01"}, {kBlue, "001"}};
//   constexpr PrefixCode kColour = make_prefix_code<kColourCodes, 3>();
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/bit_reader.h"
#include "platform/compiler.h"

namespace vorlex {

struct CodeWord {
  uint32_t bits = 0;
  int length = 0;  // 0: the symbol has no code.

  constexpr CodeWord() = default;
  constexpr CodeWord(uint32_t word_bits, int word_length) : bits(word_bits), length(word_length) {}
  constexpr CodeWord(const char* digits) {
    for (; *digits != '\0'; ++digits, ++length) bits = bits << 1 | (*digits - '0');
  }
};

struct Code {
  int symbol = 0;  // Any 24-bit signed value but kNoSymbol.
  CodeWord word;
};

// For a table that is kept in another form: `code_at(i)` gives each Code.
template <size_t kCount>
constexpr std::array<Code, kCount> list_codes(auto code_at) {
  std::array<Code, kCount> codes;
  for (size_t i = 0; i < kCount; ++i) codes[i] = code_at(static_cast<int>(i));
  return codes;
}

// What bits that belong to no code are read as.
inline constexpr int kNoSymbol = -1;

// A lookup by the next `root_bits` bits, with further tables for the rare codes that are longer.
struct PrefixCode {
  // A symbol and the bits it takes at this level; or, with a negative length, a further table's offset and its bits.
  struct Entry {
    int32_t packed = kNoSymbol * 256;

    static constexpr Entry of(int value, int length) { return {value * 256 + static_cast<uint8_t>(length)}; }
    constexpr int value() const { return packed >> 8; }
    constexpr int length() const { return static_cast<int8_t>(packed); }
  };

  const Entry* entries;
  int root_bits;

  VORLEX_INLINE int read(BitReader& reader) const {
    reader.ensure(root_bits);
    return read_ready(reader);
  }

  // For a reader that has `root_bits` ready. A longer code is followed by a refill.
  VORLEX_INLINE int read_ready(BitReader& reader) const {
    Entry entry = entries[reader.peek_ready(root_bits)];
    if (entry.length() < 0) [[unlikely]] {
      for (int bits = root_bits; entry.length() < 0;) {
        reader.skip_ready(bits);
        bits = -entry.length();
        entry = entries[entry.value() + reader.peek(bits)];
      }
      reader.skip_ready(entry.length());
      reader.refill();
    } else {
      reader.skip_ready(entry.length());
    }
    return entry.value();
  }
};

namespace prefix_code_detail {

using Entry = PrefixCode::Entry;

struct Draft {
  std::array<Entry, 8192> entries;
  int size = 0;

  // Longer codes must come first, so that the first one to need a further table knows how wide it must be.
  constexpr void add(Code code, int root_bits) {
    int table = 0;
    int bits = root_bits;
    int left = code.word.length;
    while (left > bits) {
      left -= bits;
      Entry& link = entries[table + (code.word.bits >> left & ((1 << bits) - 1))];
      if (link.length() == 0) {
        link = Entry::of(size, -std::min(left, root_bits));
        size += 1 << -link.length();
      }
      table = link.value();
      bits = -link.length();
    }
    const int first = table + ((code.word.bits & ((1 << left) - 1)) << (bits - left));
    for (int i = first; i < first + (1 << (bits - left)); ++i) {
      if (entries[i].length() != 0) __builtin_trap();  // Not a prefix code; this stops the compiler.
      entries[i] = Entry::of(code.symbol, left);
    }
  }
};

constexpr Draft draft_lookup(const auto& codes, int root_bits) {
  Draft draft = {{}, 1 << root_bits};
  int longest = 0;
  for (const Code& code : codes) longest = std::max(longest, code.word.length);
  for (int length = longest; length > 0; --length) {
    for (const Code& code : codes) {
      if (code.word.length == length) draft.add(code, root_bits);
    }
  }
  return draft;
}

template <const auto& kCodes, int kRootBits>
inline constexpr auto kLookup = [] {
  constexpr Draft kDraft = draft_lookup(kCodes, kRootBits);
  std::array<Entry, kDraft.size> entries;
  std::copy_n(kDraft.entries.begin(), kDraft.size, entries.begin());
  return entries;
}();

}  // namespace prefix_code_detail

// `kCodes` is any constant array of Code.
template <const auto& kCodes, int kRootBits>
constexpr PrefixCode make_prefix_code() {
  return {prefix_code_detail::kLookup<kCodes, kRootBits>.data(), kRootBits};
}

}  // namespace vorlex
