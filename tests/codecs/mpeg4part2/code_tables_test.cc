// The exported forms of the codes against the lookups that the decoders read.
#include <gtest/gtest.h>

#include "codecs/mpeg4part2/h263/tables.h"
#include "codecs/mpeg4part2/mpeg4v/tables.h"
#include "vorlex/h263.h"
#include "vorlex/mpeg4v.h"

namespace vorlex::test {
namespace {

// The symbol and length of the code that 16 bits begin with.
std::pair<int, int> decode(const PrefixCode& code, int bits) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
  BitReader reader(Bytes{bytes});
  const int symbol = code.read(reader);
  return {symbol, static_cast<int>(reader.position())};
}

int walk(const int8_t (*tree)[2], int bits) {
  int node = 0;
  for (int shift = 15; shift == 15 || node > 0; --shift) node = tree[node][bits >> shift & 1];
  return node;
}

TEST(CodeTables, CoefficientCodesAgree) {
  const struct {
    const uint16_t* const* tables;
    const FlatRunLevelCode& code;
    int length_shift;
    int run_shift;
  } sets[] = {{q263t_tbl_tcoef_sub, kFlatMidRateInter, 11, 4},
              {q263t_tbl_tcoef_aic_sub, h263::kAdvancedIntraTcoef, 12, 5},
              {qmp4vtd_tbl_tcoef_intra_sub, kFlatMidRateIntra, 11, 5}};
  for (const auto& [tables, code, length_shift, run_shift] : sets) {
    for (int v = 16; v < 1 << 13; ++v) {
      const int index = (v >> (q263t_tbl_tcoef[v >> 8] & 15)) - (q263t_tbl_tcoef[v >> 8] >> 4);
      ASSERT_LT(index, qmp4vtd_tbl_tcoef_len[v >> 8]);
      const FlatRunLevelCode::Entry e = code.entries[v >> 1];
      const int length = e.length() - (e.level() != 0 ? 1 : 0);
      ASSERT_EQ(tables[v >> 8][index], (2 * length + e.last()) << (length_shift - 1) | e.run() << run_shift | e.level())
          << v;
    }
  }
  for (int last = 0; last < 2; ++last) {
    EXPECT_TRUE(std::ranges::equal(qmp4vtd_tbl_lmax[0][last], kMidRateIntra.max_level[last]));
    EXPECT_TRUE(std::ranges::equal(qmp4vtd_tbl_rmax[0][last], std::span(kMidRateIntra.max_run[last]).first(32)));
  }
}

TEST(CodeTables, MacroblockCodesAgree) {
  for (int bits = 0; bits < 1 << 16; bits += 16) {
    const auto [cbpy, cbpy_length] = decode(h263::kCbpy, bits);
    ASSERT_EQ(walk(qmp4vtd_tbl_cbpy, bits), cbpy < 0 ? 0 : cbpy - 16);
    if (cbpy >= 0 && cbpy != 15) {
      ASSERT_EQ(q263t_tbl_cbpy[bits >> 10][0], 15 - cbpy);
      ASSERT_EQ(q263t_tbl_cbpy[bits >> 10][1], cbpy_length);
    }
    if (const int mcbpc = decode(h263::kMcbpc, bits).first; mcbpc > 0) {
      ASSERT_EQ(walk(qmp4vtd_tbl_mcbpc_i, bits) + 76, (16 + mcbpc / 4 * 2) << 2 | mcbpc % 4);
      ASSERT_EQ(q263t_tbl_mcbpc_i[bits >> 10][0], mcbpc % 4 << 4 | (3 + mcbpc / 4));
    }
    for (const int chroma : {0, 1}) {
      const int size = decode(chroma != 0 ? mpeg4v::kChromaDcSize : mpeg4v::kLumaDcSize, bits).first;
      ASSERT_EQ(walk(qmp4vtd_tbl_dct_dc[chroma], bits), size < 0 ? 0 : size - 13);
    }
  }
}

}  // namespace
}  // namespace vorlex::test
