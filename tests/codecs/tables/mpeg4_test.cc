// The MPEG-4 Visual tables against the file of them.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/mpeg4part2/mpeg4v/tables.h"
#include "tests/codecs/tables/check.h"
#include "vorlex/mpeg4v.h"

namespace vorlex::test {
namespace {

using mpeg4v::Block;

// As the exported reversible code has it: last << 11 | run << 5 | level, and 0 for the escape.
int exported_run_level(const CodeTable& table, int row) {
  // Last 1, run 2 and level 3 give 2048 + 64 + 3 = 2115. The level has the low 5 bits and the run
  // the next 6.
  const int last = table.at(row, 1);
  return last < 0 ? 0 : last << 11 | table.at(row, 2) << 5 | table.at(row, 3);
}

TableCheck dc_size(const char* name, const PrefixCode& code) {
  return {name, [&code](const CodeTable& table) {
            expect_codes(table, through(code), [&](int row) { return table.at(row, 0); });
          }};
}

const std::vector<TableCheck> kChecks = {
    dc_size("dc-size-luma", mpeg4v::kLumaDcSize),
    dc_size("dc-size-chroma", mpeg4v::kChromaDcSize),
    {"tcoef-intra",
     [](const CodeTable& table) {
       // The same rows are held to both forms of the code, the general set and the flat table, so
       // the two cannot drift apart unseen.
       const auto symbol = [&](int row) { return run_level_symbol(table, row, 1); };
       expect_codes(table, through(kMidRateIntra), symbol);
       expect_codes(table, through(kFlatMidRateIntra), symbol);
       expect_escape_limits(table, kMidRateIntra);
     }},
    {"reversible-intra",
     [](const CodeTable& table) {
       expect_codes(table, through(mpeg4v::kReversibleTcoef), [&](int row) { return run_level_symbol(table, row, 1); });
       ASSERT_EQ(table.rows, static_cast<int>(std::size(qmp4vtd_tbl_rvlc)));
       for (int row = 0; row < table.rows; ++row) {
         // Column 0 of the row is the index into the exported array, so the order of the rows in
         // the file does not matter. The equal sizes checked above show that no entry is left
         // over, provided that no index comes twice.
         EXPECT_EQ(qmp4vtd_tbl_rvlc[table.at(row, 0)], exported_run_level(table, row)) << row;
       }
     }},
    {"matrix-intra",
     [](const CodeTable& table) {
       // check_file() runs one check for each name, so the copies of this matrix are compared
       // inside a single check. The empty names are not used, since check() is called directly. A
       // wrong size ends just the comparison it belongs to, and the others still run.
       same_elements("", mpeg4v::kDefaultIntraWeights).check(table);
       same_elements("", qmp4vt_tbl_default_w_matrix_for_intra).check(table);
       // This copy has the element order of a Block, so its index comes from Block::index() and
       // not from row * columns + column.
       expect_ints(table, [](int row, int column) { return mpeg4v::kDefaultIntraMatrix[Block::index(row, column)]; });
     }},
    same_elements("matrix-non-intra", qmp4vt_tbl_default_w_matrix_for_nonintra),
};

constexpr SkippedTable kSkipped[] = {
    {"reversible-inter", "inter blocks only"},
};

// Every table in the file must appear in one of the two lists, or check_file() reports it.
TEST(Tables, Mpeg4) { check_file("mpeg4.txt", kChecks, kSkipped); }

}  // namespace
}  // namespace vorlex::test
