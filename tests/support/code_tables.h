// Files of code tables, as the environment variable VORLEX_TABLES names a folder of them:
//
//   [name] kind rows columns   opens a table of kind "ints" or "codes"; exactly `rows` lines of `columns` tokens follow
//   # ...                      a comment; it and empty lines are skipped
//
// Every token is a signed decimal integer, but the last one of a "codes" row: a code word of 0 and 1, first bit first.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vorlex::test {

struct CodeTable {
  std::string kind;
  int rows = 0;
  int columns = 0;
  std::vector<int> numbers;        // Row by row; a "codes" row has one fewer than `columns`.
  std::vector<std::string> words;  // A "codes" table's code words, one a row.

  int width() const { return kind == "codes" ? columns - 1 : columns; }
  int at(int row, int column) const { return numbers[static_cast<size_t>(row * width() + column)]; }
};

using CodeTables = std::map<std::string, CodeTable>;

// Empty where there is no such file. Throws where the file breaks the grammar.
CodeTables read_code_tables(const std::string& path);

// The file of that name in the folder that VORLEX_TABLES names; empty where there is none.
CodeTables code_tables(const std::string& file);

}  // namespace vorlex::test
