// The codes of the WMV8 X8 mode against the file of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/mpeg4part2/wmv8/x8/tables.h"
#include "tests/codecs/tables/check.h"

namespace vorlex::test {
namespace {

using namespace wmv8::x8;

constexpr int kOrientationCodes = 6;
constexpr int kMissingOrientations = 2;  // The file numbers the fine ones from 4.

// The file numbers the AC symbols that give their run and level directly by level and run, then the escapes.
constexpr int kFirstRunOfLevel[] = {0, 16, 20, 22};
constexpr int kDirectSymbols = 23;

int numbered_ac(int library) {
  if (library < 0) return 2 * kDirectSymbols + ~library;
  const RunLevel symbol = {library};
  return symbol.last() * kDirectSymbols + kFirstRunOfLevel[symbol.level() - 1] + symbol.run();
}

TableCheck numbered(const std::string& name, Lookup lookup, int (*number)(int)) {
  return {name, [lookup, number](const CodeTable& table) {
            const PrefixCode code = {lookup, kRootBits};
            const CodeReader read = through(code);
            const auto numbered_read = [&](Bytes bytes) {
              const auto [symbol, length] = read(bytes);
              return std::pair(number(symbol), length);
            };
            expect_codes(table, numbered_read, [&](int row) { return table.at(row, 0); });
          }};
}

int as_is(int symbol) { return symbol; }

std::vector<TableCheck> checks() {
  std::vector<TableCheck> checks;
  for (int i = 0; i < kOrientationCodes; ++i) {
    const int number = i < 2 ? i : i + kMissingOrientations;
    checks.push_back(numbered("orientation-" + std::to_string(number), qwmv8td_x8_orient_tbl[i], as_is));
  }
  for (size_t i = 0; i < qwmv8td_x8_dc_tbl.size(); ++i) {
    checks.push_back(numbered("dc-" + std::to_string(i), qwmv8td_x8_dc_tbl[i], as_is));
  }
  for (size_t i = 0; i < qwmv8td_x8_ac_tbl.size(); ++i) {
    checks.push_back(numbered("ac-" + std::to_string(i), qwmv8td_x8_ac_tbl[i], numbered_ac));
  }
  return checks;
}

TEST(Tables, Wmv8X8) { check_file("wmv8_x8.txt", checks(), {}); }

}  // namespace
}  // namespace vorlex::test
