// The VP8 tables against the file of them.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/vp8/tables.h"
#include "tests/codecs/tables/check.h"
#include "vorlex/vp8.h"

namespace vorlex::test {
namespace {

using namespace vp8;

constexpr int kFirstCategory = 5;  // The token of category 1.
// qvp8td_coef_bands_x holds each band times this number, so 66 there is band 2.
constexpr int kBandStep = 33;

const std::vector<TableCheck> kChecks = {
    same_elements("token-default", kDefaultCoefProbs),
    same_elements("token-update", qvp8td_coef_update_probs),
    same_elements("key-subblock-mode", kSubblockModeProbs),
    same_elements("key-luma-mode", kLumaModeProbs),
    same_elements("key-chroma-mode", kChromaModeProbs),
    same_elements("inter-luma-mode", kInterLumaModeProbs),
    same_elements("inter-chroma-mode", kInterChromaModeProbs),
    same_elements("inter-subblock-mode", kInterSubblockModeProbs),
    same_elements("quant-dc", qvp8t_dc_qlookup),
    same_elements("quant-ac", qvp8t_ac_qlookup),
    same_elements("zigzag", qvp8td_default_zig_zag1d),
    {"bands",
     [](const CodeTable& table) {
       // The inner check runs at once on the table that this entry was given, so it needs no name.
       same_elements("", kBands).check(table);
       expect_ints(table, [](int, int position) { return qvp8td_coef_bands_x[position] / kBandStep; });
       // The division above rounds down and would take 34 for band 1; a remainder of 0 rules that
       // out.
       for (const uint8_t band : qvp8td_coef_bands_x) EXPECT_EQ(band % kBandStep, 0);
     }},
    {"category-extra-bits",
     [](const CodeTable& table) {
       // The library counts the extra bits less one, and keeps their probabilities least significant bit first.
       expect_ints(table, [](int row, int column) {
         // Row 0 is category 1, so row 2 reads the library's entry 7.
         const qvp8td_extra_bits& extra = qvp8td_token_extra_bits2[kFirstCategory + row];
         if (column == 0) return int{extra.base};
         // top_bit is the index of the highest extra bit: 0 means one bit, 10 means eleven.
         if (column == 1) return extra.top_bit + 1;
         // The columns from 2 on go from the most significant bit down. With top_bit 2, columns 2,
         // 3 and 4 read probs 2, 1 and 0, and the later columns, past the category's own bits,
         // have to be 0 in the file.
         const int bit = column - 2;
         return bit <= extra.top_bit ? extra.probs[extra.top_bit - bit] : 0;
       });
     }},
    same_elements("tree-token", qvp8td_coef_tree),
    same_elements("tree-key-luma-mode", qvp8td_kf_ymode_tree),
    same_elements("tree-inter-luma-mode", qvp8td_ymode_tree),
    same_elements("tree-chroma-mode", qvp8td_uv_mode_tree),
    same_elements("tree-subblock-mode", qvp8td_bmode_tree),
    same_elements("tree-split", qvp8td_mbsplit_tree),
    same_elements("tree-mv-reference", qvp8td_mv_ref_tree),
    same_elements("tree-sub-mv-reference", qvp8td_sub_mv_ref_tree),
    same_elements("tree-short-mv", qvp8td_small_mvtree),
    same_elements("mv-default", qvp8td_default_mv_context),
    same_elements("mv-update", qvp8td_mv_update_probs),
    same_elements("mv-reference-by-count", qvp8td_mode_contexts),
    same_elements("split", qvp8td_mbsplit_probs),
    same_elements("split-parts", qvp8td_mbsplit_count),
    same_elements("sub-mv-reference-by-context", qvp8td_sub_mv_ref_prob2),
};

TEST(Tables, Vp8) { check_file("vp8.txt", kChecks, {}); }

}  // namespace
}  // namespace vorlex::test
