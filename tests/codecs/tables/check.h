// Holds the code tables of the library to the files that VORLEX_TABLES names (see tests/support/code_tables.h).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "codecs/shared/prefix_code.h"
#include "codecs/shared/run_level.h"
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

// Reads one code from the start of the bytes: its symbol, and how many bits it took.
using CodeReader = std::function<std::pair<int, int64_t>(Bytes)>;

// Through the bit reader of the decoders.
CodeReader through(const std::function<int(BitReader&)>& read);
CodeReader through(const PrefixCode& code);
CodeReader through(const RunLevelSet& set);
CodeReader through(const FlatRunLevelCode& code);

// The library's symbol for the (last, run, level) of a row, from `column` on; a row of -1 is the escape.
int run_level_symbol(const CodeTable& table, int row, int column);

// What escapes add in a run-level set: the largest level by last and run, and the largest run by last and level, of
// the rows (symbol, last, run, level, code).
void expect_escape_limits(const CodeTable& table, const RunLevelSet& set);

// Every code word, followed by zeros and then by ones, gives the symbol that `expected` gives for its row and takes
// exactly its bits.
void expect_codes(const CodeTable& table, const CodeReader& read, const std::function<int(int row)>& expected);

// Every element of an array, however many its dimensions.
template <class Array>
auto elements(const Array& array) {
  using Element = std::remove_all_extents_t<Array>;
  return std::span<const Element>(reinterpret_cast<const Element*>(&array), sizeof(array) / sizeof(Element));
}

// The table's rows laid end to end against the library's elements: a table of one row, or one whose row index is the
// library's outer ones.
template <class Element>
TableCheck same_elements(const std::string& name, std::span<const Element> library) {
  return {name, [library](const CodeTable& table) {
            ASSERT_EQ(static_cast<size_t>(table.rows * table.columns), library.size());
            expect_ints(table, [&](int row, int column) { return library[row * table.columns + column]; });
          }};
}

template <class Array>
requires std::is_array_v<Array> TableCheck same_elements(const std::string& name, const Array& library) {
  return same_elements(name, elements(library));
}

template <class Element, size_t kSize>
TableCheck same_elements(const std::string& name, const std::array<Element, kSize>& library) {
  return same_elements(name, std::span<const Element>(library));
}

}  // namespace vorlex::test
