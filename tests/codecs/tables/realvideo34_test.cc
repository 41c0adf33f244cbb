// The intra codes of RealVideo 3 and 4 against the file of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/realvideo/rv34/code_tables.h"
#include "codecs/realvideo/rv34/mode_tables.h"
#include "tests/codecs/tables/check.h"

namespace vorlex::test {
namespace {

using namespace realvideo::rv34;

// An entropy QP of each set, in the file's order.
constexpr int kSetQps[] = {0, 10, 16, 20, 25};

// The canonical code that the lengths of the table, symbol by symbol, stand for: a row (symbol, code) for each symbol
// that has one.
CodeTable canonical_code(const CodeTable& lengths) {
  CodeTable code = {"codes", 0, 2, {}, {}};
  // first is the next free code word as a number. Doubling it on the way to the next length
  // appends a 0, so no longer word begins with a shorter one. Lengths 1, 2, 3, 3 give 0, 10, 110,
  // 111.
  for (int length = 1, first = 0; length <= kMaxCodeBits; ++length, first *= 2) {
    for (int symbol = 0; symbol < lengths.rows * lengths.columns; ++symbol) {
      // Among equal lengths the lower symbol takes the lower code, which the ascending scan
      // provides. length starts at 1, so a symbol listed with 0 gets no word.
      if (lengths.numbers[static_cast<size_t>(symbol)] != length) continue;
      std::string word;
      // Going over the full length from the highest bit down keeps leading zeros: 1 at length 3 is
      // 001.
      for (int bit = length - 1; bit >= 0; --bit) word += static_cast<char>('0' + (first >> bit & 1));
      code.numbers.push_back(symbol);
      code.words.push_back(word);
      ++code.rows;
      ++first;
    }
  }
  return code;
}

// The check keeps a reference to library and reads it when it runs, so the library table has to
// outlive it.
template <int kSymbols, int kRootBits>
TableCheck lengths(const std::string& name, const qrvxxt_huff_tbl<kSymbols, kRootBits>& library) {
  return {name, [&library](const CodeTable& table) {
            ASSERT_EQ(table.rows * table.columns, kSymbols);
            const CodeTable code = canonical_code(table);
            expect_codes(code, through([&](BitReader& reader) { return static_cast<int>(library.read(reader)); }),
                         [&](int row) { return code.at(row, 0); });
          }};
}

// Adds 19 checks for one set: 2 x (1 + 4) for the patterns, 4 for first, 2 x 2 for further and 1
// for escape. A name joins set, type and count, as in set3-quadrant-1-2.
void add_set(std::vector<TableCheck>& checks, int set, const qrvxxt_vlc_set& library) {
  const std::string prefix = "set" + std::to_string(set) + "-";
  for (int type = 0; type < 2; ++type) {
    const qrvxxt_vlc_set::PatternCodes& patterns = library.patterns[type];
    checks.push_back(lengths(prefix + "pattern-" + std::to_string(type), patterns.macroblock));
    for (int count = 0; count < 4; ++count) {
      const std::string name = "quadrant-" + std::to_string(type) + "-" + std::to_string(count);
      checks.push_back(lengths(prefix + name, patterns.quadrant[count]));
    }
  }
  checks.push_back(lengths(prefix + "first-1", library.first[kLuma4x4]));
  checks.push_back(lengths(prefix + "first-2", library.first[kLumaAc]));
  checks.push_back(lengths(prefix + "first-3", library.first[kLumaDc]));
  checks.push_back(lengths(prefix + "first-chroma", library.first[kChroma]));
  for (const int chroma : {0, 1}) {
    const std::string plane = chroma != 0 ? "-chroma" : "-luma";
    checks.push_back(lengths(prefix + "second" + plane, library.further[chroma][0]));
    checks.push_back(lengths(prefix + "third" + plane, library.further[chroma][1]));
  }
  checks.push_back(lengths(prefix + "escape", library.escape));
}

std::vector<TableCheck> checks() {
  std::vector<TableCheck> checks;
  // The number in a name is the place in kSetQps, while the codes come from code_set_of for the QP
  // there, so the choice by QP is tested as well.
  for (int set = 0; set < static_cast<int>(std::size(kSetQps)); ++set) add_set(checks, set, code_set_of(kSetQps[set]));

  checks.push_back({"rv40-pair-contexts", [](const CodeTable& table) {
                      // The library finds the position of a context by the left mode + 1, the upper and the
                      // upper-right.
                      ASSERT_EQ(table.columns, kPairContextCount);
                      // Counting covers the other direction: the loop below finds an entry for
                      // each position, and the equal count leaves no entry over.
                      int contexts = 0;
                      for (const auto& by_above : kModeContexts) {
                        for (const ModeContext& context : by_above) {
                          for (const uint8_t pair : context.pair_code) contexts += pair != ModeContext::kNoPairCode;
                        }
                      }
                      EXPECT_EQ(contexts, kPairContextCount);
                      for (int position = 0; position < kPairContextCount; ++position) {
                        const int modes = table.at(0, position);
                        // 205 looks in row 3, column 0 for entry 5; a number below 100 has 0 as
                        // its left mode and looks in row 1.
                        const ModeContext& context = kModeContexts[modes / 100 + 1][modes / 10 % 10];
                        EXPECT_EQ(int{context.pair_code[modes % 10]}, position) << modes;
                      }
                    }});
  for (int i = 0; i < kPairContextCount; ++i) {
    checks.push_back({"rv40-pair-" + std::to_string(i), [i](const CodeTable& table) {
                        expect_codes(table, through(kModePair[static_cast<size_t>(i)]), [&](int row) {
                          const int pair = table.at(row, 0);
                          // The file writes a pair in base kModes, the library in two halves of
                          // four bits: modes 2 and 7 are 2 x kModes + 7 there and 0x27 here.
                          return pair / kModes << 4 | pair % kModes;
                        });
                      }});
  }
  return checks;
}

TEST(Tables, RealVideo34) { check_file("realvideo34.txt", checks(), {}); }

}  // namespace
}  // namespace vorlex::test
