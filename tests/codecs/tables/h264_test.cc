// The H.264 tables against the file of them.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/h264/cabac_tables.h"
#include "codecs/h264/cavlc_tables.h"
#include "codecs/h264/tables.h"
#include "tests/codecs/tables/check.h"

namespace vorlex::test {
namespace {

using namespace h264;

constexpr int kTokenBits = 8;

// In the library a coeff_token is 4 * TotalCoeff + TrailingOnes.
template <const auto& kCodes>
TableCheck coeff_token(const char* name) {
  return {name, [](const CodeTable& table) {
            // Builds the decoding table here from the library's list of words. It is a local,
            // which works because through() keeps a copy of a PrefixCode.
            constexpr PrefixCode kCode = make_prefix_code<kCodes, kTokenBits>();
            // A row with 5 coefficients and 3 trailing ones must give 4 * 5 + 3 = 23.
            expect_codes(table, through(kCode), [&](int row) { return 4 * table.at(row, 0) + table.at(row, 1); });
          }};
}

// The library lists total_zeros and run_before as code words by value, and reads them in private; so the words are
// compared, and the file must hold a word for each of the library's.
template <size_t kValues>
TableCheck code_words(const std::string& name, const char* const (&words)[kValues]) {
  // Only a reference to the words is kept, so they have to outlive the check; the arrays passed
  // below belong to the library's tables.
  return {name, [&words](const CodeTable& table) {
            ASSERT_EQ(table.width(), 1);
            int listed = 0;
            // A null entry is a value without a word. The arrays can be longer than the list of
            // words, as with total_zeros after 15 coefficients, where just the values 0 and 1 are
            // possible.
            for (const char* word : words) listed += word != nullptr ? 1 : 0;
            EXPECT_EQ(table.rows, listed);
            for (int row = 0; row < table.rows; ++row) {
              const int value = table.at(row, 0);
              // Keeps the index inside the array and, as the words come before the null entries,
              // on a real word. A value of 2 in a table with two words ends the check here.
              ASSERT_LT(value, listed);
              EXPECT_STREQ(words[value], table.words[static_cast<size_t>(row)].c_str()) << "value " << value;
            }
          }};
}

// A function and not a constant list, because the numbered tables are added in loops.
// same_elements() keeps a span of each array and no copy, so the arrays must outlive the checks.
std::vector<TableCheck> checks() {
  // Of the significance flags of an 8x8 block the first 63 are compared: the last of the 64
  // coefficients has no such flag in the stream.
  std::vector<TableCheck> checks = {
      same_elements("cabac-mn-i", q264td_tbl_cabac_init_i),
      same_elements("cabac-range-lps", kRangeLps),
      same_elements("cabac-next-state", kNextState),
      same_elements("cabac-8x8-significant", std::span(q264td_tbl_sig_coeff_flag_cat_5).first(63)),
      same_elements("cabac-8x8-last", q264td_tbl_last_coeff_flag_cat_5),
      coeff_token<kCoeffToken0>("coeff-token-nc0-1"),
      coeff_token<kCoeffToken2>("coeff-token-nc2-3"),
      coeff_token<kCoeffToken4>("coeff-token-nc4-7"),
      coeff_token<kCoeffToken8>("coeff-token-nc8-up"),
      coeff_token<kCoeffTokenChromaDc>("coeff-token-chroma-dc"),
      {"coded-block-pattern",
       [](const CodeTable& table) {
         // The inter column has no use in intra slices.
         ASSERT_EQ(table.rows, static_cast<int>(std::size(q264td_tbl_me_to_cbp)));
         // Written out instead of using same_elements(), which would need the library to hold both
         // columns of the file.
         for (int row = 0; row < table.rows; ++row) EXPECT_EQ(q264td_tbl_me_to_cbp[row], table.at(row, 0)) << row;
       }},
      same_elements("scaling-4x4-intra", q264t_tbl_dq_intra_default),
      same_elements("scaling-8x8-intra", q264t_tbl_dq8x8_intra_default),
      same_elements("norm-adjust-4x4", q264t_tbl_dq_matrix),
      same_elements("norm-adjust-8x8", q264t_tbl_dq_matrix8x8),
      same_elements("deblock-alpha", q264t_tbl_df_alpha_w_clip51),
      same_elements("deblock-beta", q264t_tbl_df_beta_w_clip51),
      same_elements("deblock-tc0", q264t_tbl_df_tc0_w_clip51),
      same_elements("scan-4x4", q264td_tbl_zig_to_ras_4x4),
      same_elements("scan-8x8", q264td_tbl_zig_to_ras_8x8),
  };
  // The names count coefficients from 1 and the arrays from 0, so total-zeros-1 is entry 0. The
  // count stops at 15 because a block with all 16 coefficients has no zeros to code.
  for (int count = 1; count <= 15; ++count) {
    checks.push_back(code_words("total-zeros-" + std::to_string(count), kTotalZerosCodes[count - 1]));
  }
  // A chroma DC block of 4:2:0 video has four coefficients, so the same reasoning stops at 3.
  for (int count = 1; count <= 3; ++count) {
    checks.push_back(code_words("total-zeros-chroma-dc-" + std::to_string(count), kChromaDcTotalZerosCodes[count - 1]));
  }
  // The last of these tables serves 7 zeros left and any larger number.
  for (int zeros = 1; zeros <= 7; ++zeros) {
    checks.push_back(code_words("run-before-" + std::to_string(zeros), kRunBeforeCodes[zeros - 1]));
  }
  return checks;
}

constexpr SkippedTable kSkipped[] = {
    {"cabac-mn-idc0", "P and B slices only, which the decoder refuses"},
    {"cabac-mn-idc1", "P and B slices only, which the decoder refuses"},
    {"cabac-mn-idc2", "P and B slices only, which the decoder refuses"},
    {"scaling-4x4-inter", "inter macroblocks only"},
    {"scaling-8x8-inter", "inter macroblocks only"},
};

// The list that checks() returns is a temporary. It lives until check_file() returns, which is as
// long as the span of it is needed.
TEST(Tables, H264) { check_file("h264.txt", checks(), kSkipped); }

}  // namespace
}  // namespace vorlex::test
