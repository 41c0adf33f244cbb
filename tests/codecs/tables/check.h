// Holds the code tables of the library to the files that VORLEX_TABLES names (see tests/support/code_tables.h).
#pragma once

#include <functional>
#include <span>
#include <string>

#include "common/bit_reader.h"
#include "tests/support/code_tables.h"

namespace vorlex::test {

struct TableCheck {
  std::string name;
  std::function<void(const CodeTable&)> check;
};

// A table of the file that the library does not hold.
struct SkippedTable {
  const char* name;
  const char* reason;
};

// Runs each check on its table, and fails on a table that is neither checked nor skipped. Skips the test where there is
// no such file.
void check_file(const std::string& file, std::span<const TableCheck> checks, std::span<const SkippedTable> skipped);

// Every number of the table against what `library` gives for its row and column.
void expect_ints(const CodeTable& table, const std::function<int(int row, int column)>& library);

// Every code word, followed by zeros and then by ones, read by `read`, gives the symbol that `expected` gives for its
// row and takes exactly its bits.
void expect_codes(const CodeTable& table, const std::function<int(BitReader&)>& read,
                  const std::function<int(int row)>& expected);

}  // namespace vorlex::test
