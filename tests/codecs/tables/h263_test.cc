// The H.263 tables, which MPEG-4 Visual and RealVideo 1 and 2 share, against the file of them.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/mpeg4part2/h263/tables.h"
#include "codecs/mpeg4part2/scan_tables.h"
#include "tests/codecs/tables/check.h"
#include "vorlex/h263.h"
#include "vorlex/qcmn.h"
#include "vorlex/realvideo.h"

namespace vorlex::test {
namespace {

using h263::Mcbpc;
using mpeg4part2::Block;

constexpr int kIntra = 3;
constexpr int kIntraWithDquant = 4;
// Stands for a stuffing code in the exported tables, where the decoder's own code gives
// Mcbpc::kStuffing.
constexpr int kExportedStuffing = 255;

// Through one of the exported readers that take a caller's reader.
CodeReader read_through_caller(int32_t (*read)(qcmn_bsr*)) {
  return [read](Bytes bytes) {
    qcmn_bsr reader;
    qcmn_bsr_init(&reader, bytes.data(), static_cast<int32_t>(bytes.size()), nullptr);
    // The position is worked out from the bytes the reader has taken in, less the bits it still
    // holds: 4 bytes taken and 27 bits held mean that the code took 5.
    const int symbol = read(&reader);
    return std::pair(symbol, int64_t{8} * (reader.next - reader.start) - reader.count);
  };
}

// The MCBPC of P pictures, CBPC << 4 | type, through its exported lookups: a first bit 1 is the shortest code, then by
// the next 13 bits.
std::pair<int, int64_t> look_up_inter_mcbpc(Bytes bytes) {
  constexpr int kLongFirst = 8;
  BitReader reader(bytes);
  const uint32_t bits = reader.peek(13);
  if (bits >= 1 << 12) return {0, 1};
  // The short table is indexed by the top 9 of the 13 bits, and the long one serves the values 8
  // to 15: 20 reads entry 1 of the short table, 10 entry 2 of the long one. Values below 8 have no
  // code; the mask keeps their index in range until the next line turns them away.
  const uint8_t* entry = bits >= 16 ? q263t_tbl_mcbpc_p[bits >> 4] : q263t_tbl_mcbpc_p_long[(bits - kLongFirst) & 7];
  return bits >= kLongFirst ? std::pair(int{entry[0]}, int64_t{entry[1]}) : std::pair(kNoSymbol, int64_t{0});
}

int exported_mcbpc(const CodeTable& table, int row) {
  // Type 3 with a chroma pattern of 2 gives 2 << 4 | 3 = 35. A negative type marks the stuffing
  // row.
  return table.at(row, 0) < 0 ? kExportedStuffing : table.at(row, 1) << 4 | table.at(row, 0);
}

// The library's scans give the index in a Block, which keeps a block column by column.
TableCheck scan(const char* name, const mpeg4part2::Scan& library) {
  return {name, [&library](const CodeTable& table) {
            ASSERT_EQ(table.columns, static_cast<int>(library.size()));
            expect_ints(table, [&](int, int position) {
              // Turns an index that counts down the columns into one that counts along the rows,
              // as the file has it. With a side of 8, index 1 is row 1 of column 0 and becomes 1 *
              // 8 + 0 = 8.
              const int index = library[position];
              return index % Block::kSide * Block::kSide + index / Block::kSide;
            });
          }};
}

const std::vector<TableCheck> kChecks = {
    {"mcbpc-i",
     [](const CodeTable& table) {
       expect_codes(table, through(h263::kMcbpc), [&](int row) {
         const int type = table.at(row, 0);
         if (type < 0) return Mcbpc::kStuffing;
         // This lambda returns a value, so an ASSERT, which returns nothing, cannot stand here.
         // Any other type is reported and the comparison goes on.
         EXPECT_TRUE(type == kIntra || type == kIntraWithDquant) << row;
         return (type == kIntraWithDquant ? Mcbpc::kHasDquant : 0) | table.at(row, 1);
       });
     }},
    {"mcbpc-p",
     [](const CodeTable& table) {
       // The exported interface offers both a reader function and bare lookup tables for the same
       // code, and both have to agree with the file.
       expect_codes(table, read_through_caller(vld_mcbpc_p), [&](int row) { return exported_mcbpc(table, row); });
       expect_codes(table, look_up_inter_mcbpc, [&](int row) { return exported_mcbpc(table, row); });
     }},
    {"cbpy",
     [](const CodeTable& table) {
       // Each word has two values in the file: the decoder's code gives the first, and the
       // exported reader the second.
       expect_codes(table, through(h263::kCbpy), [&](int row) { return table.at(row, 0); });
       expect_codes(table, read_through_caller(vld_cbpy), [&](int row) { return table.at(row, 1); });
     }},
    {"tcoef",
     [](const CodeTable& table) {
       // Column 0 is the number of the symbol, so last, run and level start at column 1.
       const auto symbol = [&](int row) { return run_level_symbol(table, row, 1); };
       expect_codes(table, through(kMidRateInter), symbol);
       expect_codes(table, through(kFlatMidRateInter), symbol);
       expect_escape_limits(table, kMidRateInter);
     }},
    {"tcoef-annex-i",
     [](const CodeTable& table) {
       expect_codes(table, through(h263::kAdvancedIntraTcoef),
                    [&](int row) { return run_level_symbol(table, row, 1); });
     }},
    scan("scan-zigzag", mpeg4part2::kZigzagScan),
    scan("scan-alternate-horizontal", mpeg4part2::kHorizontalScan),
    scan("scan-alternate-vertical", mpeg4part2::kVerticalScan),
};

// With no skipped tables, a table added to the file fails this test until it has a check.
TEST(Tables, H263) { check_file("h263.txt", kChecks, {}); }

}  // namespace
}  // namespace vorlex::test
