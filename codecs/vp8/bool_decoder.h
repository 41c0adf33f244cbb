// The boolean entropy decoder of RFC 6386 section 7.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/bit_reader.h"
#include "platform/bytes.h"
#include "platform/simd/simd.h"

namespace vorlex::vp8 {

// A probability of false with its complement, as a decision uses them: the probability in the low bits and 256 minus it
// from bit 16. A decision from this form needs two instructions fewer than from a byte, which pays in tables that the
// hot loops read.
struct Odds {
  uint32_t packed;

  static constexpr Odds of(uint32_t probability) { return {probability | (256 - probability) << 16}; }
};

// The same in a word as wide as a register, with the complement where a decision adds it, so that one load gives
// both; for tables small enough to afford the width. On 32-bit ARM it is Odds.
struct WordOdds {
  uintptr_t packed;

  static constexpr WordOdds of(uint32_t probability) {
    return {probability | uintptr_t{256 - probability} << (sizeof(uintptr_t) == 4 ? 16 : 40)};
  }
};

// Past the end of its data it decodes from zero bits, which the format allows. A hot loop works on a local copy.
class qvp8td_bool_dec {
 public:
  qvp8td_bool_dec() = default;
  explicit qvp8td_bool_dec(Bytes data) : next_(data.data()), end_(data.data() + data.size()) {}

  // One decision; `probability` is that of false, in 256ths, or its Odds or WordOdds.
  template <class Probability>
  VORLEX_INLINE bool read(Probability probability) {
    // On x86-64 the branch does not wait for the bits below the split's byte to be cleared: the value's are set for
    // the comparison instead, which then depends on the bytes alone.
    const Window rough = rough_split(probability);
    const Window split = rough & kFullRange;
    if ((kWide ? value_ | kBelowRange : value_) >= (kWide ? rough : split)) {
      value_ -= split;
      range_ -= split;
      return true;
    }
    range_ = split;
    return false;
  }

  // The same without a branch, for a decision that is data rather than control. On x86-64 by conditional moves, where
  // the compiler would branch: the next decision then waits on a comparison and a move, not on the masks of a bit.
  template <class Probability>
  VORLEX_INLINE uint32_t read_bit(Probability probability) {
    const Window split = normalise_and_split(probability);
    if constexpr (!simd::kFewerScalarInstructions) {
      uintptr_t value = value_;
      uintptr_t range = split;
      const uintptr_t below = simd::keep_if_below(value, range, range_ - split);
      value_ = value;
      range_ = range;
      return static_cast<uint32_t>(below + 1);
    }
    const Window bit = value_ >= split;
    value_ -= split & -bit;
    range_ = split + ((range_ - 2 * split) & -bit);
    return bit;
  }

  // Reads a sign and gives it to `magnitude`: by choices where they become conditional instructions, else by masks.
  VORLEX_INLINE int apply_sign(int magnitude) {
    if constexpr (simd::kFewerScalarInstructions) {
      const Window split = normalise_and_split(kEven);
      const bool negative = value_ >= split;
      value_ = negative ? value_ - split : value_;
      range_ = negative ? range_ - split : split;
      return negative ? -magnitude : magnitude;
    }
    const int negative = -static_cast<int>(read_bit(kEven));
    return (magnitude ^ negative) - negative;
  }

  // RFC 6386 section 8.1.
  VORLEX_INLINE int qvp8td_treed_read(const int8_t* tree, const uint8_t* probabilities) {
    int node = 0;
    do {
      node = tree[node + read_bit(probabilities[node >> 1])];
    } while (node > 0);
    return -node;
  }

  bool read_flag() { return read_bit(kEven) != 0; }

  int qvp8td_decode_value(int bits) {
    int value = 0;
    while (bits-- > 0) value = 2 * value + read_flag();
    return value;
  }

  // A flag, and if that is set a magnitude and a sign; otherwise 0.
  int read_optional_signed(int bits) { return read_flag() ? apply_sign(qvp8td_decode_value(bits)) : 0; }

 private:
  using Window = unsigned long;  // As wide as a register.
  static constexpr bool kWide = sizeof(Window) == 8;
  // Where the range's byte lies. A 64-bit window keeps a byte free above it, so that the range times a probability
  // fits, and a decision needs no shift before its multiplication.
  static constexpr int kTopByte = kWide ? 48 : 24;
  static constexpr int kFreeBits = 8 * sizeof(Window) - 8 - kTopByte;
  static constexpr Window kFullRange = Window{255} << kTopByte;
  static constexpr Window kBelowRange = (Window{1} << kTopByte) - 1;
  static_assert(kTopByte - 8 == (sizeof(uintptr_t) == 4 ? 16 : 40), "WordOdds puts the complement here");

  // The odds of a sign or of a flag in a header: one half.
  struct Even {};
  static constexpr Even kEven = {};

  // The split in the range's byte. A rough split has other bits below that byte.
  template <class Probability>
  VORLEX_INLINE Window normalise_and_split(Probability probability) {
    return rough_split(probability) & kFullRange;
  }

  VORLEX_INLINE Window rough_split(uint32_t probability) {
    return rough_split(probability, Window{256 - probability} << (kTopByte - 8));
  }

  // Times the range, the packed odds give the probability's product alone: the complement's passes beyond the window's
  // top. Shifted to just below the range's byte, they give the complement, their other bits too low to matter.
  VORLEX_INLINE Window rough_split(Odds odds) {
    return rough_split(odds.packed, Window{odds.packed} << (kTopByte - 24));
  }

  VORLEX_INLINE Window rough_split(WordOdds odds) { return rough_split(odds.packed, odds.packed); }

  // A decision leaves its normalisation to the next. A 64-bit window multiplies before normalising, so that the
  // multiplication need not wait for it, and one shift then both normalises the product and drops its low byte; a
  // 32-bit one, as on 32-bit ARM, multiplies after, which saves an instruction.
  // `complement` is 256 minus the probability, just below the range's byte, and what lies lower than that is ignored.
  VORLEX_INLINE Window rough_split(Window multiplier, Window complement) {
    const Window early_product = range_ * multiplier;
    const int shift = normalise();
    const Window product = kWide ? early_product >> (8 - shift) : (range_ >> 8) * multiplier;
    // 1 + ((range - 1) * probability >> 8), in the range's byte.
    return product + complement;
  }

  // At even odds that is (range + 1) / 2, which a shift gives, as the range has no bits below its byte.
  VORLEX_INLINE Window rough_split(Even /*odds*/) {
    normalise();
    return (range_ >> 1) + (Window{1} << (kTopByte - 1));
  }

  // Shifts the range up to fill its byte, and gives by how much. The value stays below the range in any stream that an
  // encoder wrote, so never reaches the free byte; one that starts with a byte of 255 is noise, and decodes to noise.
  VORLEX_INLINE int normalise() {
    const int shift = __builtin_clzl(range_) - kFreeBits;
    range_ <<= shift;
    value_ <<= shift;
    spare_bits_ -= shift;
    if (spare_bits_ < 0) [[unlikely]] {
      qvp8td_bool_decoder_fill();
    }
    return shift;
  }

  // Takes as many whole bytes as fit below the range's byte. That byte has 0 to 7 bits left.
  VORLEX_INLINE void qvp8td_bool_decoder_fill() {
    constexpr int kBytes = kTopByte / 8;
    Window bytes = 0;
    if (end_ - next_ >= ptrdiff_t{sizeof(Window)}) [[likely]] {
      bytes = load_be<Window>(next_) & ~((Window{1} << (8 * (sizeof(Window) - kBytes))) - 1);
      next_ += kBytes;
    } else {
      const ptrdiff_t count = std::min<ptrdiff_t>(end_ - next_, kBytes);
      next_ += count;
      bytes = load_tail<Window>(next_, -count, 8 * (sizeof(Window) - 1));
    }
    value_ |= bytes >> (spare_bits_ + 8 + kFreeBits);
    spare_bits_ += kTopByte;
  }

  Window value_ = 0;           // The next bit is the top one of the range's byte.
  Window range_ = kFullRange;  // In its byte; never 0.
  int spare_bits_ = -8;        // How many bits of the value are valid below the range's byte.
  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
};

}  // namespace vorlex::vp8
