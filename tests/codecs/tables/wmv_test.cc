// The tables that MS-MPEG4 v3, WMV7, WMV8 and VC-1 share, against the file of them.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/shared/run_level.h"
#include "codecs/shared/windows_media_block.h"
#include "codecs/shared/windows_media_tables.h"
#include "codecs/vc1/bitplane.h"
#include "tests/codecs/tables/check.h"

namespace vorlex::test {
namespace {

namespace wm = windows_media;

// The code is captured by reference and read when the check runs, so it has to outlive the list of
// checks.
TableCheck dc(const char* name, const PrefixCode& code) {
  return {name, [&code](const CodeTable& table) {
            expect_codes(table, through(code), [&](int row) { return table.at(row, 0); });
            // The last row of the file's table is the escape, whose symbol has to equal the
            // library's constant.
            EXPECT_EQ(table.at(table.rows - 1, 0), wm::kDcEscape);
          }};
}

TableCheck run_level(const char* name, const RunLevelSet& set) {
  return {name, [&set](const CodeTable& table) {
            expect_codes(table, through(set), [&](int row) { return run_level_symbol(table, row, 1); });
            expect_escape_limits(table, set);
          }};
}

// In kDc the first index is the number at the end of the name, and the second is 0 for luma and 1
// for chroma.
const std::vector<TableCheck> kChecks = {
    dc("dc-luma-0", wm::kDc[0][0]),
    dc("dc-luma-1", wm::kDc[1][0]),
    dc("dc-chroma-0", wm::kDc[0][1]),
    dc("dc-chroma-1", wm::kDc[1][1]),
    run_level("run-level-0", kHighMotionIntra),
    run_level("run-level-1", kHighMotionInter),
    run_level("run-level-2", kLowMotionIntra),
    run_level("run-level-3", kLowMotionInter),
    run_level("run-level-4", kMidRateIntra),
    run_level("run-level-5", kMidRateInter),
    run_level("run-level-6", kHighRateIntra),
    run_level("run-level-7", kHighRateInter),
    {"intra-cbpcy",
     [](const CodeTable& table) {
       expect_codes(table, through(wm::kIntraPattern), [&](int row) { return table.at(row, 0); });
       for (int row = 0; row < table.rows; ++row) {
         // Column 1 holds what predict_pattern makes of the symbol in column 0 when its other
         // three arguments are 0.
         EXPECT_EQ(wm::predict_pattern(table.at(row, 0), 0, 0, 0), static_cast<unsigned>(table.at(row, 1))) << row;
       }
     }},
    same_elements("scan-intra-normal", wm::kNormalScan),
    same_elements("scan-intra-horizontal", wm::kHorizontalScan),
    same_elements("scan-intra-vertical", wm::kVerticalScan),
    {"vc1-norm6-tile",
     [](const CodeTable& table) {
       // bp_dec_one_tile is a function, not a table; through takes it all the same, so the tile
       // codes are compared like the others.
       expect_codes(table, through(vc1::bp_dec_one_tile), [&](int row) { return table.at(row, 0); });
     }},
};

// A table listed here has no check above; the text beside it says why.
constexpr SkippedTable kSkipped[] = {
    {"vc1-bfraction", "B pictures only, and the BI pictures of the main profile, which the decoder passes by"},
};

TEST(Tables, WindowsMedia) { check_file("wmv.txt", kChecks, kSkipped); }

}  // namespace
}  // namespace vorlex::test
