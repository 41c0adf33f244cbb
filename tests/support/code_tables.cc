/*
 * Parses text tables line by line into a map. A header line opens a table and sets how many rows
 * must follow; each row line then appends to that table's flat vectors and takes one off the
 * count. The next header and the end of the file are accepted only at a count of zero, so a
 * returned table has all its rows. Malformed text throws std::runtime_error, while a file that
 * cannot be opened gives an empty map.
 */
#include "tests/support/code_tables.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorlex::test {
namespace {

bool is_code_word(const std::string& token) {
  return !token.empty() && token.find_first_not_of("01") == std::string::npos;
}

// The whole token must be consumed: "12x" uses 2 of 3 characters and is refused. An empty or
// overflowing token makes stoi throw, which ends in the same error through used = 0.
int to_int(const std::string& token, const std::string& where) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(token, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != token.size()) throw std::runtime_error(where + ": not a number: " + token);
  return value;
}

}  // namespace

CodeTables read_code_tables(const std::string& path) {
  CodeTables tables;
  std::ifstream file(path);
  if (!file) return tables;
  // Points into the map, whose elements stay in place as later tables are added. It is null until
  // the first header, and the rows_left check before each row keeps it from being followed then.
  CodeTable* table = nullptr;
  int rows_left = 0;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string where = path + ":" + std::to_string(number);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream tokens(line);
    if (line[0] == '[') {
      if (rows_left != 0) throw std::runtime_error(where + ": the table before has too few rows");
      const size_t close = line.find(']');
      if (close == std::string::npos) throw std::runtime_error(where + ": no ] after the name");
      const std::string name = line.substr(1, close - 1);
      CodeTable opened;
      // Restarts the stream just behind the bracket, so a name may contain spaces.
      tokens.str(line.substr(close + 1));
      tokens >> opened.kind >> opened.rows >> opened.columns;
      if (!tokens || (opened.kind != "ints" && opened.kind != "codes") || opened.rows < 1 || opened.columns < 1) {
        throw std::runtime_error(where + ": not a table header");
      }
      if (tables.contains(name)) throw std::runtime_error(where + ": a second table " + name);
      table = &tables.emplace(name, std::move(opened)).first->second;
      rows_left = table->rows;
      continue;
    }
    if (rows_left == 0) throw std::runtime_error(where + ": a row outside a table");
    std::vector<std::string> row;
    // Splits at every single space: a doubled space makes an empty token, which counts as a
    // column.
    for (std::string token; std::getline(tokens, token, ' ');) row.push_back(token);
    if (static_cast<int>(row.size()) != table->columns)
      throw std::runtime_error(where + ": the wrong number of columns");
    // With 3 columns, "3 -1 0101" puts 0101 into words and 3 and -1 into numbers, matching width()
    // == 2.
    if (table->kind == "codes") {
      if (!is_code_word(row.back())) throw std::runtime_error(where + ": not a code word: " + row.back());
      table->words.push_back(row.back());
      row.pop_back();
    }
    for (const std::string& token : row) table->numbers.push_back(to_int(token, where));
    --rows_left;
  }
  if (rows_left != 0) throw std::runtime_error(path + ": the last table has too few rows");
  return tables;
}

CodeTables code_tables(const std::string& file) {
  const char* folder = std::getenv("VORLEX_TABLES");
  return folder != nullptr ? read_code_tables(folder + ("/" + file)) : CodeTables();
}

}  // namespace vorlex::test
