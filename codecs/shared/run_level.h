// The (last, run, level) codes of transform coefficients: H.263, MPEG-4 Visual, the Windows Media family and VC-1.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "codecs/shared/prefix_code.h"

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

// A lookup by the next kBits bits that gives a whole code with its sign bit.
template <int kLookupBits>
struct FlatCode {
  static constexpr int kBits = kLookupBits;

  // The level is 0 for the escape, and the length too for bits that begin no code that the lookup holds.
  struct Entry {
    uint16_t packed = 0;

    constexpr int level() const { return packed & 31; }
    constexpr int run() const { return packed >> 5 & 63; }
    constexpr bool last() const { return (packed & 1 << 11) != 0; }
    constexpr int length() const { return packed >> 12; }  // With the sign bit, where there is one.
  };

  std::array<Entry, 1 << kBits> entries = {};
};

// Leaves out the codes that are longer than the lookup, and those whose level has more than 5 bits.
template <int kBits>
constexpr FlatCode<kBits> make_flat_code(const auto& codes) {
  FlatCode<kBits> flat;
  for (const Code& code : codes) {
    const RunLevel value = {code.symbol};
    if (code.word.length > kBits || (code.symbol != RunLevel::kEscape && value.level() > 31)) continue;
    const int packed = code.symbol == RunLevel::kEscape
                           ? code.word.length << 12
                           : (code.word.length + 1) << 12 | int{value.last()} << 11 | value.run() << 5 | value.level();
    const int spare = kBits - code.word.length;
    std::fill_n(flat.entries.begin() + (code.word.bits << spare), 1 << spare,
                typename FlatCode<kBits>::Entry{static_cast<uint16_t>(packed)});
  }
  return flat;
}

// A set whose longest code has 12 bits, as one lookup by those bits.
using FlatRunLevelCode = FlatCode<12>;

struct RunLevelSet {
  static constexpr int kRootBits = 9;

  PrefixCode code;

  // The codes of up to 10 bits, which are most of those in a picture, in one lookup.
  FlatCode<10> short_codes;

  // What escapes add: the largest level that the set codes by [last][run], and the largest run by [last][level].
  std::array<std::array<uint8_t, 64>, 2> max_level = {};
  std::array<std::array<uint8_t, 64>, 2> max_run = {};

  VORLEX_INLINE RunLevel read(BitReader& reader) const { return {PrefixCode{code.entries, kRootBits}.read(reader)}; }
};

template <const auto& kCodes>
constexpr RunLevelSet make_run_level_set() {
  RunLevelSet set = {make_prefix_code<kCodes, RunLevelSet::kRootBits>(), make_flat_code<10>(kCodes)};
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

}  // namespace vorlex
