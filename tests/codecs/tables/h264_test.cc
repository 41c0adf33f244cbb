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
            static constexpr PrefixCode kCode = make_prefix_code<kCodes, kTokenBits>();
            expect_codes(
                table, [](BitReader& bits) { return kCode.read(bits); },
                [&](int row) { return 4 * table.at(row, 0) + table.at(row, 1); });
          }};
}

// The library lists total_zeros and run_before as code words by value, and reads them in private; so the words are
// compared, and the file must hold a word for each of the library's.
template <size_t kValues>
TableCheck code_words(const std::string& name, const char* const (&words)[kValues]) {
  return {name, [&words](const CodeTable& table) {
            ASSERT_EQ(table.width(), 1);
            int listed = 0;
            for (const char* word : words) listed += word != nullptr ? 1 : 0;
            EXPECT_EQ(table.rows, listed);
            for (int row = 0; row < table.rows; ++row) {
              const int value = table.at(row, 0);
              ASSERT_LT(value, listed);
              EXPECT_STREQ(words[value], table.words[static_cast<size_t>(row)].c_str()) << "value " << value;
            }
          }};
}

template <class T, size_t kRows, size_t kColumns>
TableCheck rows(const char* name, const T (&library)[kRows][kColumns]) {
  return {name, [&library](const CodeTable& table) {
            ASSERT_EQ(table.rows, static_cast<int>(kRows));
            ASSERT_EQ(table.columns, static_cast<int>(kColumns));
            expect_ints(table, [&](int row, int column) { return library[row][column]; });
          }};
}

// A table of one row, or one whose rows are laid end to end.
template <class T, size_t kSize>
TableCheck flat(const char* name, const T (&library)[kSize]) {
  return {name, [&library](const CodeTable& table) {
            ASSERT_LE(table.rows * table.columns, static_cast<int>(kSize));
            expect_ints(table, [&](int row, int column) { return library[row * table.columns + column]; });
          }};
}

std::vector<TableCheck> checks() {
  std::vector<TableCheck> checks = {
      rows("cabac-mn-i", q264td_tbl_cabac_init_i),
      rows("cabac-range-lps", kRangeLps),
      rows("cabac-next-state", kNextState),
      flat("cabac-8x8-significant", q264td_tbl_sig_coeff_flag_cat_5),
      flat("cabac-8x8-last", q264td_tbl_last_coeff_flag_cat_5),
      coeff_token<kCoeffToken0>("coeff-token-nc0-1"),
      coeff_token<kCoeffToken2>("coeff-token-nc2-3"),
      coeff_token<kCoeffToken4>("coeff-token-nc4-7"),
      coeff_token<kCoeffToken8>("coeff-token-nc8-up"),
      coeff_token<kCoeffTokenChromaDc>("coeff-token-chroma-dc"),
      {"coded-block-pattern",
       [](const CodeTable& table) {
         // The inter column has no use in intra slices.
         ASSERT_EQ(table.rows, static_cast<int>(std::size(q264td_tbl_me_to_cbp)));
         for (int row = 0; row < table.rows; ++row) EXPECT_EQ(q264td_tbl_me_to_cbp[row], table.at(row, 0)) << row;
       }},
      flat("scaling-4x4-intra", q264t_tbl_dq_intra_default),
      flat("scaling-8x8-intra", q264t_tbl_dq8x8_intra_default),
      rows("norm-adjust-4x4", q264t_tbl_dq_matrix),
      rows("norm-adjust-8x8", q264t_tbl_dq_matrix8x8),
      flat("deblock-alpha", q264t_tbl_df_alpha_w_clip51),
      flat("deblock-beta", q264t_tbl_df_beta_w_clip51),
      rows("deblock-tc0", q264t_tbl_df_tc0_w_clip51),
      flat("scan-4x4", q264td_tbl_zig_to_ras_4x4),
      flat("scan-8x8", q264td_tbl_zig_to_ras_8x8),
  };
  for (int count = 1; count <= 15; ++count) {
    checks.push_back(code_words("total-zeros-" + std::to_string(count), kTotalZerosCodes[count - 1]));
  }
  for (int count = 1; count <= 3; ++count) {
    checks.push_back(code_words("total-zeros-chroma-dc-" + std::to_string(count), kChromaDcTotalZerosCodes[count - 1]));
  }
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

TEST(Tables, H264) { check_file("h264.txt", checks(), kSkipped); }

}  // namespace
}  // namespace vorlex::test
