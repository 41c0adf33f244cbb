// The decoders' bit reader: most significant bit first, through a window as wide as a register.
//
// Reads never fail. Past the end of the data they give zeros, and overrun() tells; parsers ask once for each header or
// macroblock. A hot loop copies the reader into a local, calls refill() once for several fields, takes them with the
// *_ready functions, and copies the reader back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"
#include "platform/compiler.h"
#include "platform/math.h"
#include "platform/simd/width.h"

namespace vorlex {
inline namespace VORLEX_SIMD_WIDTH {

// The bytes from `offset` before `end` to the end, from bit `top` of a word down. Out of line, and apart from the
// reader, so that each build keeps its own copy and a reader in a local can stay in registers.
template <class Word>
VORLEX_COLD Word load_tail(const uint8_t* end, ptrdiff_t offset, int top) {
  Word word = 0;
  for (int shift = top; offset < 0; shift -= 8) word |= Word{end[offset++]} << shift;
  return word;
}

}  // namespace VORLEX_SIMD_WIDTH

class BitReader {
 public:
  using Word = uintptr_t;
  static constexpr int kWordBits = 8 * sizeof(Word);

  // What refill() makes ready at the least: 24 bits on ARM, 56 on x86-64.
  static constexpr int kReadyBits = kWordBits - 8;

  // The most that one peek, read or skip takes.
  static constexpr int kMaxFieldBits = 24;

  BitReader() = default;
  explicit BitReader(Bytes data)
      : end_(data.data() + data.size()), offset_(-static_cast<ptrdiff_t>(data.size())), size_(data.size()) {}

  // Bits below the counted ones may be in the window already; loading them again changes nothing.
  VORLEX_INLINE void refill() {
    const bool whole = offset_ <= -static_cast<ptrdiff_t>(sizeof(Word));
    window_ |=
        (__builtin_expect(whole, true) ? load_be<Word>(end_ + offset_) : load_tail<Word>(end_, offset_, kReadyBits)) >>
        count_;
    offset_ += (kWordBits - 1 - count_) >> 3;
    count_ |= kReadyBits;
  }

  // Whether `bytes` more bytes lie ahead of the window's next load. While they last, refill_within() does what refill()
  // does, without looking for the end.
  VORLEX_INLINE bool has_bytes_ahead(int bytes) const {
    return offset_ <= -static_cast<ptrdiff_t>(bytes + sizeof(Word));
  }
  VORLEX_INLINE void refill_within() {
    window_ |= load_be<Word>(end_ + offset_) >> count_;
    offset_ += (kWordBits - 1 - count_) >> 3;
    count_ |= kReadyBits;
  }

  // Makes n bits ready, up to kReadyBits.
  VORLEX_INLINE void ensure(int n) {
    if (count_ < n) refill();
  }

  // For bits that are known to be ready; n is at least 1, except to skip.
  VORLEX_INLINE uint32_t peek_ready(int n) const { return static_cast<uint32_t>(window_ >> (kWordBits - n)); }
  VORLEX_INLINE void skip_ready(int n) {
    window_ <<= n;
    count_ -= n;
  }
  VORLEX_INLINE uint32_t read_ready(int n) {
    const uint32_t bits = peek_ready(n);
    skip_ready(n);
    return bits;
  }

  // The ready bits, with the next one on top.
  VORLEX_INLINE Word window() const { return window_; }

  VORLEX_INLINE uint32_t peek(int n) {
    ensure(n);
    return peek_ready(n);
  }

  VORLEX_INLINE void skip(int n) {
    ensure(n);
    skip_ready(n);
  }

  // A field of no bits is 0.
  VORLEX_INLINE int read(int n) {
    ensure(n);
    const auto bits = static_cast<int>(window_ >> 1 >> (kWordBits - 1 - n));
    skip_ready(n);
    return bits;
  }

  VORLEX_INLINE bool read_flag() { return read(1) != 0; }
  VORLEX_INLINE int read_signed(int n) { return sign_extend(read(n), n); }

  // Up to 32 bits.
  uint32_t read_long(int n) {
    const uint32_t high = read(n / 2);
    return high << (n - n / 2) | read(n - n / 2);
  }
  uint32_t peek_long(int n) const { return BitReader(*this).read_long(n); }

  // Any number of bits.
  void skip_long(int64_t n) { seek(position() + n); }

  int bits_to_byte_boundary() const { return count_ & 7; }
  void align() { skip_ready(bits_to_byte_boundary()); }

  // Negative after an overrun.
  int64_t bits_left() const { return count_ - int64_t{8} * offset_; }
  VORLEX_INLINE bool overrun() const { return offset_ > (count_ >> 3); }

  // In bits from the start of the data. A position past the end is an overrun.
  int64_t position() const { return int64_t{8} * size_ - bits_left(); }
  void seek(int64_t position) {
    position = std::clamp<int64_t>(position, 0, int64_t{8} * size_ + 8);
    offset_ = static_cast<ptrdiff_t>((position >> 3) - static_cast<int64_t>(size_));
    window_ = 0;
    count_ = 0;
    skip(static_cast<int>(position & 7));
  }

  // The bytes from the next byte boundary to the end.
  Bytes remaining_bytes() const {
    const auto count = static_cast<size_t>(std::max<int64_t>(bits_left(), 0) >> 3);
    return {end_ - count, count};
  }

 private:
  friend class BitCursor;

  Word window_ = 0;
  int count_ = 0;  // Ready bits.
  const uint8_t* end_ = nullptr;
  ptrdiff_t offset_ = 0;  // Of the next byte to count, from the end.
  size_t size_ = 0;
};

// A reader for loops over codes, while a word's worth of bytes lies ahead of every read: it keeps only the place of
// the next bit, and loads the word there again for each code. On 32-bit ARM that takes fewer instructions than a
// window kept full, and it needs two registers.
class BitCursor {
 public:
  using Word = BitReader::Word;

  // What window() has at the least.
  static constexpr int kReadyBits = BitReader::kWordBits - 7;

  VORLEX_INLINE explicit BitCursor(const BitReader& reader)
      : next_load_(reader.end_ + reader.offset_), position_(-reader.count_) {}

  // The next bits, with the next one on top.
  VORLEX_INLINE Word window() const { return load_be<Word>(next_load_ + (position_ >> 3)) << (position_ & 7); }
  VORLEX_INLINE void skip(unsigned n) { position_ += static_cast<int>(n); }

  // Leaves `reader` where this cursor is.
  VORLEX_INLINE void store(BitReader& reader) const {
    reader.window_ = window();
    reader.offset_ = (next_load_ - reader.end_) + (position_ >> 3) + BitReader::kReadyBits / 8;
    reader.count_ = BitReader::kReadyBits - (position_ & 7);
  }

 private:
  const uint8_t* next_load_;  // The reader's, from which the position counts.
  int position_;              // In bits; negative for those in the reader's window.
};

}  // namespace vorlex
