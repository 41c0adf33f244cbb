/*
 * Draws slice group maps for a picture of 4 x 3 macroblocks and compares them as text, one digit
 * for the group of each macroblock and a space between rows. Parameters that do not fit the
 * picture must be refused. The last test keeps one map across calls, since the allowance for
 * changes is state of the map.
 */
#include "codecs/h264/slice_groups.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlex::h264 {
namespace {

constexpr Size kSize = {4, 3};
constexpr uint8_t kExplicitMap[] = {2, 0, 1, 1, 0, 0, 0, 2, 1, 0, 1, 2};

std::string draw(const SliceGroups& groups, int change_cycle, Bytes explicit_map = kExplicitMap) {
  SliceGroupMap map;
  if (!map.q264td_fmo_init(groups, explicit_map, change_cycle, kSize)) return "refused";
  std::string rows;
  for (int i = 0; i < kSize.width * kSize.height; ++i)
    rows += (i % 4 == 0 && i > 0 ? " " : "") + std::to_string(map.data()[i]);
  return rows;
}

SliceGroups groups_of(MapType type, int count = 2, bool change_direction = false) {
  SliceGroups groups = {};
  groups.count = count;
  groups.map_type = type;
  groups.change_direction = change_direction;
  return groups;
}

TEST(H264SliceGroups, DrawsTheFixedMaps) {
  SliceGroups interleaved = groups_of(kInterleaved);
  interleaved.run_length_minus1[0] = 2;
  interleaved.run_length_minus1[1] = 1;
  // Runs of 3 and 2 alternate across the row ends, and the last is cut off. A run of 12 + 1
  // exceeds the 12 macroblocks.
  EXPECT_EQ(draw(interleaved, 0), "0001 1000 1100");
  interleaved.run_length_minus1[1] = 12;
  EXPECT_EQ(draw(interleaved, 0), "refused");

  SliceGroups foreground = groups_of(kForeground, 3);
  foreground.top_left[0] = 5;
  foreground.bottom_right[0] = 10;
  foreground.bottom_right[1] = 5;
  // Group 0 spans addresses 5 to 10 and group 1 spans 0 to 5. Both contain 5, where the lower
  // group wins; group 2 takes the rest.
  EXPECT_EQ(draw(foreground, 0), "1122 1002 2002");
  foreground.bottom_right[1] = 12;
  EXPECT_EQ(draw(foreground, 0), "refused");

  EXPECT_EQ(draw(groups_of(kDispersed, 3), 0), "0120 1201 0120");
  EXPECT_EQ(draw(groups_of(kExplicit, 3), 0), "2011 0002 1012");
  EXPECT_EQ(draw(groups_of(kExplicit, 3), 0, Bytes(kExplicitMap).first(11)), "refused");
}

TEST(H264SliceGroups, DrawsTheEvolvingMaps) {
  // Cycle 5 gives five macroblocks to group 0 in each of these maps, and 15 is limited to all 12.
  EXPECT_EQ(draw(groups_of(kBoxOut), 5), "1000 1001 1111");
  EXPECT_EQ(draw(groups_of(kBoxOut, 2, true), 5), "1101 1001 1001");
  EXPECT_EQ(draw(groups_of(kBoxOut), 15), "0000 0000 0000");
  EXPECT_EQ(draw(groups_of(kRasterScan), 5), "0000 0111 1111");
  EXPECT_EQ(draw(groups_of(kRasterScan, 2, true), 5), "1111 1110 0000");
  EXPECT_EQ(draw(groups_of(kWipe), 5), "0011 0011 0111");
  EXPECT_EQ(draw(groups_of(kWipe, 2, true), 5), "1110 1100 1100");
}

TEST(H264SliceGroups, LimitsHowOftenTheMapChanges) {
  SliceGroupMap map;
  const auto init = [&map](int cycle) { return map.q264td_fmo_init(groups_of(kWipe), {}, cycle, kSize); };
  for (int slice = 0; slice < 1000; ++slice) ASSERT_TRUE(init(1));
  // Repeating a map is free, but here each call alternates between two maps. The bound of 1000
  // ends the loop even if nothing is refused.
  int changes = 0;
  while (changes < 1000 && init(changes % 2)) ++changes;
  EXPECT_LT(changes, 100);
  map.renew_allowance();
  EXPECT_TRUE(init(3));
}

}  // namespace
}  // namespace vorlex::h264
