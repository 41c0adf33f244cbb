// The (last, run, level) codes of transform coefficients: H.263, MPEG-4 Visual, the Windows Media family and VC-1.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "codecs/shared/prefix_code.h"
#include "common/bit_reader.h"

namespace vorlex {

// A symbol of a run-level code. The sign bit follows the code word and is no part of it.
struct RunLevel {
  // Like kNoSymbol it is negative, so that one test finds both.
  static constexpr int kEscape = -2;

  static constexpr int pack(int last, int run, int level) { return last << 16 | level << 8 | run; }

  int symbol;

  constexpr int run() const { return symbol & 255; }
  constexpr int level() const { return symbol >> 8 & 255; }
  constexpr bool last() const { return symbol >= 1 << 16; }
};

// A coefficient as an escape spells it out.
struct Coefficient {
  bool last = false;
  int run = 0;
  int level = 0;
};

// A lookup by the next kBits bits that gives a whole code, its sign bit among those bits where it fits: one byte for
// the bits that the code takes, one for its run + 1 with kLastMark added for the last code, and one for the level with
// its sign. A loop over codes then adds and loads bytes without a branch on the sign, and finds the end of the block
// by one test of the position.
//
// An entry with a level of 0 is special. It is the escape (its code's length, no magnitude), a code whose sign bit lies
// past the lookup (its length without the sign, and the magnitude in the third byte), or bits that begin no code that
// the lookup holds (length 0).
inline constexpr int kLastMark = 128;

template <int kLookupBits>
struct FlatCode {
  static constexpr int kBits = kLookupBits;

  struct Entry {
    uint32_t packed = 0;

    static constexpr Entry of(int bits, int run, bool last, int magnitude, int level) {
      return {static_cast<uint32_t>(bits | (run + 1 + (last ? kLastMark : 0)) << 8 | magnitude << 16 |
                                    (level & 255) << 24)};
    }

    constexpr bool is_special() const { return signed_level() == 0; }
    constexpr unsigned bits() const { return packed & 255; }
    constexpr int advance() const { return packed >> 8 & 255; }  // run + 1, and kLastMark
    constexpr int signed_level() const { return static_cast<int8_t>(packed >> 24); }

    constexpr int run() const { return (advance() & (kLastMark - 1)) - 1; }
    constexpr bool last() const { return (advance() & kLastMark) != 0; }
    constexpr int level() const { return is_special() ? packed >> 16 & 255 : std::abs(signed_level()); }
    // With the sign bit, where there is one.
    constexpr int length() const { return static_cast<int>(bits()) + (is_special() && level() != 0 ? 1 : 0); }
  };

  std::array<Entry, 1 << kBits> entries = {};
};

// Leaves out the codes that are longer than the lookup, and those whose level has more than 7 bits.
template <int kBits>
constexpr FlatCode<kBits> make_flat_code(const auto& codes) {
  using Entry = typename FlatCode<kBits>::Entry;
  FlatCode<kBits> flat;
  flat.entries.fill(Entry::of(0, 0, false, 0, 0));
  const auto fill = [&flat](uint32_t bits, int length, Entry entry) {
    const int spare = kBits - length;
    std::fill_n(flat.entries.begin() + (bits << spare), 1 << spare, entry);
  };
  for (const Code& code : codes) {
    const RunLevel value = {code.symbol};
    const int length = code.word.length;
    if (length > kBits || (code.symbol != RunLevel::kEscape && value.level() >= kLastMark)) continue;
    if (code.symbol == RunLevel::kEscape) {
      fill(code.word.bits, length, Entry::of(length, 0, false, 0, 0));
    } else if (length == kBits) {
      fill(code.word.bits, length, Entry::of(length, value.run(), value.last(), value.level(), 0));
    } else {
      const Entry positive = Entry::of(length + 1, value.run(), value.last(), 0, value.level());
      const Entry negative = Entry::of(length + 1, value.run(), value.last(), 0, -value.level());
      fill(code.word.bits << 1, length + 1, positive);
      fill(code.word.bits << 1 | 1, length + 1, negative);
    }
  }
  return flat;
}

// A lookup by the same bits as a FlatCode that gives two codes at once where the second ends within them too, and
// both are ordinary with levels of -32 to 31. A loop over codes then takes two a step, and the step from one lookup
// to the next is what bounds it. A code alone fills both halves, the second with no advance and the same level, so
// that a step need not tell the two apart. A zero leaves the code to the FlatCode.
template <int kLookupBits>
struct CodePairs {
  static constexpr int kBits = kLookupBits;

  // An advance as FlatCode gives it, in 8 bits, and a level in the 6 above them.
  static constexpr uint32_t half(int advance, int level) { return static_cast<uint32_t>(advance | (level & 63) << 8); }

  // Bits 0-3 hold the length of both codes, the first half of the entry bits 4-17 and the second bits 18-31.
  struct Entry {
    uint32_t packed = 0;

    static constexpr Entry of(int bits, uint32_t first, uint32_t second) {
      return {static_cast<uint32_t>(bits) | first << 4 | second << 18};
    }

    constexpr unsigned bits() const { return packed & 15; }
    constexpr int first_advance() const { return packed >> 4 & 255; }
    constexpr int first_level() const { return static_cast<int32_t>(packed << 14) >> 26; }
    constexpr int second_advance() const { return packed >> 18 & 255; }
    constexpr int second_level() const { return static_cast<int32_t>(packed) >> 26; }
  };

  std::array<Entry, 1 << kBits> entries = {};
};

template <int kBits>
constexpr CodePairs<kBits> make_code_pairs(const FlatCode<kBits>& flat) {
  static_assert(kBits < 16, "a length of both codes has four bits");
  using Entry = typename CodePairs<kBits>::Entry;
  const auto fits = [](auto entry) {
    return !entry.is_special() && entry.signed_level() >= -32 && entry.signed_level() < 32;
  };
  CodePairs<kBits> pairs;
  for (int bits = 0; bits < 1 << kBits; ++bits) {
    const auto first = flat.entries[bits];
    if (!fits(first)) continue;
    const int length = static_cast<int>(first.bits());
    const int level = first.signed_level();
    const uint32_t first_half = CodePairs<kBits>::half(first.advance(), level);
    pairs.entries[bits] = Entry::of(length, first_half, CodePairs<kBits>::half(0, level));
    const auto second = flat.entries[(bits << length) & ((1 << kBits) - 1)];
    // Past the block, both positions stay within a PaddedScan. A first code past the block fails it as it would alone:
    // two ordinary codes from within the block never reach a position that a last code may end at.
    const bool within = first.run() + 1 + second.advance() <= kLastMark + 64 &&
                        (second.last() || first.advance() + second.advance() <= 64);
    if (first.last() || !fits(second) || length + static_cast<int>(second.bits()) > kBits || !within) continue;
    pairs.entries[bits] = Entry::of(length + static_cast<int>(second.bits()), first_half,
                                    CodePairs<kBits>::half(second.advance(), second.signed_level()));
  }
  return pairs;
}

// The code of a special entry with a magnitude, whose sign bit comes next.
template <class Entry>
VORLEX_INLINE Coefficient read_signed_code(BitReader& reader, Entry entry) {
  reader.skip(static_cast<int>(entry.bits()));
  return {entry.last(), entry.run(), reader.read_flag() ? -entry.level() : entry.level()};
}

// The window of a BitReader, for the same loops; far from the end, its refills need not look for it. A refill fills the
// whole window, so the next code is still there after one has been taken: looking it up before the refill keeps that
// off the path from code to code.
template <bool kFar>
class WindowCursor {
 public:
  using Word = BitReader::Word;

  VORLEX_INLINE explicit WindowCursor(const BitReader& reader) : reader_(reader) { refill(); }

  VORLEX_INLINE Word window() const { return reader_.window(); }
  VORLEX_INLINE void refill() { kFar ? reader_.refill_within() : reader_.refill(); }
  VORLEX_INLINE void skip(unsigned n) { reader_.skip_ready(static_cast<int>(n)); }
  VORLEX_INLINE void store(BitReader& reader) const { reader = reader_; }

  VORLEX_INLINE int read(int n) { return reader_.read(n); }
  VORLEX_INLINE bool read_flag() { return reader_.read_flag(); }
  VORLEX_INLINE int read_signed(int n) { return reader_.read_signed(n); }

 private:
  BitReader reader_;
};

// Far from the end of the data. Where a register holds 64 bits, a code is taken off the window, and the refill for the
// next is no part of the path from one code to the next; with 32 bits, loading the word at the cursor for each code
// takes fewer instructions than a refill.
using FarCursor = std::conditional_t<sizeof(BitReader::Word) == 8, WindowCursor<true>, BitCursor>;

namespace run_level_detail {

// No CodePairs.
struct Unpaired {};

// Pairs pay where a register holds 64 bits, and so bits for both codes after each refill.
inline constexpr bool kPairsPay = sizeof(BitReader::Word) == 8;

// What the loop over the codes of a block reads with; `pairs`, where there are any, holds the same code.
template <int kBits, class Special, class Sink, class Pairs = Unpaired>
struct Job {
  BitReader& stream;
  const FlatCode<kBits>& code;
  Special& special;
  Sink& sink;
  [[no_unique_address]] std::conditional_t<std::is_same_v<Pairs, Unpaired>, Unpaired, const Pairs*> pairs = {};
};

inline constexpr int kBlockSize = 64;

// The loop makes no call, so that it has the registers to itself. It returns the position after the last code, in the
// form that read_run_levels() describes, or one before 64 where the next code has a special entry, which it leaves to
// the caller.
template <class Cursor, class Job>
__attribute__((noinline)) int read_from(const Job& job, int position) {
  Cursor bits(job.stream);
  const auto& entries = job.code.entries;
  // A sink that the codes leave as it is lives in registers here, and one that keeps a count where it was.
  using Sink = std::remove_cvref_t<decltype(job.sink)>;
  constexpr bool kUnchanged = requires(const Sink& unchanged) {
    unchanged.put(0, 0);
    unchanged.put_any(0, 0);
  };
  std::conditional_t<kUnchanged, const Sink, Sink&> sink = job.sink;
  constexpr int kShift = 8 * sizeof(typename Cursor::Word) - std::remove_cvref_t<decltype(job.code)>::kBits;
  constexpr bool kPaired = std::is_pointer_v<decltype(job.pairs)>;
  for (;;) {
    const auto index = bits.window() >> kShift;
    const auto entry = entries[index];
    if constexpr (kPaired) {
      const auto pair = job.pairs->entries[index];
      bits.refill();
      if (pair.packed != 0) [[likely]] {
        bits.skip(pair.bits());
        position += pair.first_advance();
        sink.put(position, pair.first_level());
        position += pair.second_advance();
        sink.put(position, pair.second_level());
        if (position < kBlockSize) continue;
        bits.store(job.stream);
        return position;
      }
    } else if constexpr (requires { bits.refill(); }) {
      bits.refill();
    }
    if (entry.is_special()) [[unlikely]] {
      if constexpr (requires { job.special(bits, entry); }) {
        // A window has the registers to spare for an escape that reads from it.
        const Coefficient coefficient = job.special(bits, entry);
        position += coefficient.run + 1;
        const bool sound = position < kBlockSize;
        if (sound) sink.put_any(position, coefficient.level);
        bits.refill();  // The next lookup needs a whole window again.
        if (sound && !coefficient.last) continue;
        bits.store(job.stream);
        return sound ? position + kLastMark : kBlockSize;
      } else {
        bits.store(job.stream);
        return position;
      }
    }
    bits.skip(entry.bits());
    position += entry.advance();
    sink.put(position, entry.signed_level());
    if (position >= kBlockSize) {
      bits.store(job.stream);
      return position;
    }
  }
}

// Reads the code with a special entry that comes next, and returns the position as read_from() does.
template <class Job>
VORLEX_COLD int read_special(const Job& job, int position) {
  constexpr int kBits = std::remove_cvref_t<decltype(job.code)>::kBits;
  job.stream.refill();
  const Coefficient coefficient = job.special(job.stream, job.code.entries[job.stream.peek_ready(kBits)]);
  position += coefficient.run + 1;
  if (position >= kBlockSize) return kBlockSize;
  job.sink.put_any(position, coefficient.level);
  return coefficient.last ? position + kLastMark : position;
}

template <class Cursor, class Job>
VORLEX_INLINE bool read_block(const Job& job, int position) {
  position = read_from<Cursor>(job, position);
  while (position < kBlockSize) {
    position = read_special(job, position);
    if (position < kBlockSize) position = read_from<Cursor>(job, position);
  }
  return position >> 6 == kLastMark >> 6;
}

}  // namespace run_level_detail

// More than any code takes with its escape and sign, so that a block of codes takes at most this many bytes.
inline constexpr int kMaxBlockBytes = 64 * 40 / 8;

// Reads the codes of a block from scan position `first` (0 to 63) on, until one is marked as the last; false for a bad
// code or a position past 63.
//
//   sink.put(position, level)             takes a code of the lookup, whose level is 1 to 127 with its sign
//   special(reader, entry)                reads the code of a special entry, as a Coefficient; kBadCoefficient fails.
//                                         One that takes a WindowCursor in place of the reader reads from the loop's
//   sink.put_any(position, level)         takes that, at a position of the block
//
// The last code adds kLastMark to its position, so that one test ends the loop at the last code and past the block
// alike. So sink.put() sees 0 to 63 for the codes before the last, kLastMark more for the last, and may see one
// position of 64 to 127 or 192 to 255 before the loop fails, or two with CodePairs; the parser then drops the block. A
// PaddedScan takes them.
// Where the block cannot reach the end of the data, the loop reads through a FarCursor.
template <class Job>
VORLEX_INLINE bool read_run_levels(const Job& job, int first) {
  using namespace run_level_detail;
  return job.stream.has_bytes_ahead(kMaxBlockBytes) ? read_block<FarCursor>(job, first - 1)
                                                    : read_block<WindowCursor<false>>(job, first - 1);
}

template <int kBits, class Special, class Sink>
VORLEX_INLINE bool read_run_levels(BitReader& stream, const FlatCode<kBits>& code, int first, Special special,
                                   Sink&& sink) {
  const run_level_detail::Job<kBits, Special, std::remove_reference_t<Sink>> job = {stream, code, special, sink};
  return read_run_levels(job, first);
}

// A set whose longest code has 12 bits, as one lookup by those bits.
using FlatRunLevelCode = FlatCode<12>;

struct RunLevelSet {
  static constexpr int kRootBits = 9;

  PrefixCode code;

  // The codes of up to 10 bits, which are most of those in a picture, in one lookup with their sign.
  FlatCode<11> short_codes;

  // What escapes add: the largest level that the set codes by [last][run], and the largest run by [last][level].
  std::array<std::array<uint8_t, 64>, 2> max_level = {};
  std::array<std::array<uint8_t, 64>, 2> max_run = {};

  VORLEX_INLINE RunLevel read(BitReader& reader) const { return {PrefixCode{code.entries, kRootBits}.read(reader)}; }
};

template <const auto& kCodes>
constexpr RunLevelSet make_run_level_set() {
  RunLevelSet set = {make_prefix_code<kCodes, RunLevelSet::kRootBits>(), make_flat_code<11>(kCodes)};
  for (const Code& code : kCodes) {
    if (code.symbol == RunLevel::kEscape) continue;
    const RunLevel value = {code.symbol};
    uint8_t& level = set.max_level[value.last()][value.run()];
    uint8_t& run = set.max_run[value.last()][value.level()];
    level = std::max<int>(level, value.level());
    run = std::max<int>(run, value.run());
  }
  return set;
}

// The eight coding sets, under the names of SMPTE 421M 11.8. The older Windows Media formats use the first six.
extern const RunLevelSet kHighMotionIntra;
extern const RunLevelSet kHighMotionInter;
extern const RunLevelSet kLowMotionIntra;
extern const RunLevelSet kLowMotionInter;
extern const RunLevelSet kMidRateIntra;  // Also the intra TCOEF of ISO/IEC 14496-2, table B-16.
extern const RunLevelSet kMidRateInter;  // Also TCOEF of ITU-T H.263, table 16.
extern const RunLevelSet kHighRateIntra;
extern const RunLevelSet kHighRateInter;

extern const FlatRunLevelCode kFlatMidRateIntra;
extern const FlatRunLevelCode kFlatMidRateInter;
extern const CodePairs<FlatRunLevelCode::kBits> kMidRateInterPairs;

}  // namespace vorlex
