/*
 * Compares code tables read from a file with the ones in the library. check_file() loads the
 * tables by name and hands each to the check of that name, which calls one of the expect functions
 * below. Code words go through a CodeReader, which the through() overloads make from the different
 * kinds of decoding table, so that expect_codes() can treat them alike. The comparisons of
 * numbers, limits and codes collect their disagreements in a Faults and report them together as
 * one failure.
 */
#include "tests/codecs/tables/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace vorlex::test {
namespace {

constexpr int kShownFaults = 8;

// Reports the first few faults of a table, and how many there are.
class Faults {
 public:
  void add(const std::string& fault) {
    // The count goes on after the text stops growing: with 20 faults the message says 20 and shows
    // the first 8.
    if (count_++ < kShownFaults) text_ += "\n  " + fault;
  }
  // Reporting on destruction gives one failure for the whole table, also where an ASSERT leaves
  // the function early. It runs inside the check, so the trace with the file and table name is
  // still in place.
  ~Faults() {
    if (count_ != 0) ADD_FAILURE() << count_ << (count_ == 1 ? " disagreement:" : " disagreements:") << text_;
  }

 private:
  int count_ = 0;
  std::string text_;
};

}  // namespace

void check_file(const std::string& file, std::span<const TableCheck> checks, std::span<const SkippedTable> skipped) {
  const CodeTables tables = code_tables(file);
  if (tables.empty()) GTEST_SKIP() << "There are no code tables: VORLEX_TABLES names no folder with " << file << ".";
  for (const auto& named : tables) {
    const std::string& name = named.first;
    SCOPED_TRACE(file + " [" + name + "]");
    // Generic because it is used on both lists, whose names have different types.
    const auto is_named = [&](const auto& entry) { return entry.name == name; };
    if (const auto check = std::ranges::find_if(checks, is_named); check != checks.end()) {
      check->check(named.second);
    } else if (std::ranges::none_of(skipped, is_named)) {
      ADD_FAILURE() << "neither checked nor skipped";
    }
  }
  // The loop above starts from the file and cannot notice a check whose table is absent, for
  // example after a misspelt name.
  for (const TableCheck& check : checks) EXPECT_TRUE(tables.contains(check.name)) << file << " has no " << check.name;
}

void expect_ints(const CodeTable& table, const std::function<int(int row, int column)>& library) {
  ASSERT_EQ(table.kind, "ints");
  Faults faults;
  for (int row = 0; row < table.rows; ++row) {
    for (int column = 0; column < table.columns; ++column) {
      const int value = library(row, column);
      if (value != table.at(row, column)) {
        faults.add("row " + std::to_string(row) + " column " + std::to_string(column) + ": the file has " +
                   std::to_string(table.at(row, column)) + ", the library " + std::to_string(value));
      }
    }
  }
}

CodeReader through(const std::function<int(BitReader&)>& read) {
  return [read](Bytes bytes) {
    BitReader reader(bytes);
    const int symbol = read(reader);
    return std::pair(symbol, reader.position());
  };
}

CodeReader through(const PrefixCode& code) {
  // The code is captured by value, so it may be a local of the caller. The overloads for
  // RunLevelSet and FlatRunLevelCode capture a reference, and their argument must outlive the
  // reader.
  return through([code](BitReader& reader) { return code.read(reader); });
}

CodeReader through(const RunLevelSet& set) {
  return through([&set](BitReader& reader) { return set.read(reader).symbol; });
}

// Its lengths count the sign bit of all but the escape.
CodeReader through(const FlatRunLevelCode& code) {
  return through([&code](BitReader& reader) {
    const FlatRunLevelCode::Entry entry = code.entries[reader.peek(FlatRunLevelCode::kBits)];
    if (entry.length() == 0) return kNoSymbol;
    // The words in the file have no sign bit, so it is left unread. An entry of length 7 with a
    // level takes 6 bits here, which is what expect_codes() compares with the length of the word.
    reader.skip(entry.length() - (entry.level() != 0 ? 1 : 0));
    return entry.level() != 0 ? RunLevel::pack(entry.last(), entry.run(), entry.level()) : RunLevel::kEscape;
  });
}

int run_level_symbol(const CodeTable& table, int row, int column) {
  const int last = table.at(row, column);
  return last < 0 ? RunLevel::kEscape : RunLevel::pack(last, table.at(row, column + 1), table.at(row, column + 2));
}

void expect_escape_limits(const CodeTable& table, const RunLevelSet& set) {
  RunLevelSet limits;
  for (int row = 0; row < table.rows; ++row) {
    const auto [last, run, level] = std::tuple(table.at(row, 1), table.at(row, 2), table.at(row, 3));
    if (last < 0) continue;
    // Run and level become array indices below, so a row out of range has to end the check first.
    ASSERT_TRUE(last < 2 && run < 64 && level < 64) << "row " << row;
    uint8_t& max_level = limits.max_level[static_cast<size_t>(last)][static_cast<size_t>(run)];
    uint8_t& max_run = limits.max_run[static_cast<size_t>(last)][static_cast<size_t>(level)];
    // Each row can raise one entry in both tables. Rows with last 0, run 3 and levels 1 and 2 give
    // max_level[0][3] = 2, and max_run[0][1] and max_run[0][2] at least 3.
    max_level = std::max<uint8_t>(max_level, static_cast<uint8_t>(level));
    max_run = std::max<uint8_t>(max_run, static_cast<uint8_t>(run));
  }
  Faults faults;
  for (size_t last = 0; last < 2; ++last) {
    // One index serves both tables, as a run in max_level and as a level in max_run, so the two
    // must have the same size.
    for (size_t i = 0; i < limits.max_level[last].size(); ++i) {
      const std::string at = "last " + std::to_string(last) + ", ";
      if (set.max_level[last][i] != limits.max_level[last][i]) {
        faults.add(at + "run " + std::to_string(i) + ": the rows give a largest level of " +
                   std::to_string(limits.max_level[last][i]) + ", the library " +
                   std::to_string(set.max_level[last][i]));
      }
      if (set.max_run[last][i] != limits.max_run[last][i]) {
        faults.add(at + "level " + std::to_string(i) + ": the rows give a largest run of " +
                   std::to_string(limits.max_run[last][i]) + ", the library " + std::to_string(set.max_run[last][i]));
      }
    }
  }
}

void expect_codes(const CodeTable& table, const CodeReader& read, const std::function<int(int row)>& expected) {
  ASSERT_EQ(table.kind, "codes");
  Faults faults;
  for (int row = 0; row < table.rows; ++row) {
    const std::string& word = table.words[static_cast<size_t>(row)];
    // A reader looks ahead past a short word. With both fills, a result that depends on the bits
    // after the word is wrong in at least one of them.
    for (const uint8_t fill : {0x00, 0xff}) {
      // The word is rounded up to whole bytes, with 8 more for the look ahead: 13 bits give 2 + 8
      // = 10 bytes.
      std::vector<uint8_t> bytes((word.size() + 7) / 8 + 8, fill);
      for (size_t i = 0; i < word.size(); ++i) {
        const int shift = 7 - static_cast<int>(i % 8);
        // Bits go in from the top of each byte, so bit 9 of the word is bit 6 of byte 1. The old
        // bit is cleared first because the fill may have set it.
        bytes[i / 8] = static_cast<uint8_t>((bytes[i / 8] & ~(1 << shift)) | (word[i] - '0') << shift);
      }
      const auto [symbol, length] = read(Bytes{bytes.data(), bytes.size()});
      if (symbol != expected(row) || length != static_cast<int64_t>(word.size())) {
        faults.add("row " + std::to_string(row) + " " + word + (fill != 0 ? " then ones" : " then zeros") +
                   ": the library reads " + std::to_string(symbol) + " in " + std::to_string(length) +
                   " bits, the file has " + std::to_string(expected(row)));
        // One fault for each row is enough, so the run with ones is left out after a fault with
        // zeros.
        break;
      }
    }
  }
}

}  // namespace vorlex::test
