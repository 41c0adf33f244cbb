// What no encoder at hand puts between the start of an HEVC sequence parameter set and its VUI.
#include <gtest/gtest.h>

#include "platform/olmu/sps.h"
#include "tests/support/bit_writer.h"

namespace olmu {
namespace {

std::vector<uint8_t> sps_with_every_tool() {
  vorlex::test::BitWriter sps;
  const auto put_profile = [&] { sps.put(8, 1).put(32, 0x60010101).put(32, 0x90808080).put(16, 0x8080); };
  sps.put("0000 001 1"), put_profile(), sps.put(8, 30);            // Two sub-layers,
  sps.put("11 00000000000000"), put_profile(), sps.put(8, 30);     // the lower with a profile and a level.
  sps.put("00100 010 0000001000001 0000001000001 1 1 010 1 010");  // Set 3, 4:2:0, 64x64, cropped.
  sps.put("1 1 011 1 00101 1 1 00101 1 1");                        // 8 bits, 6-bit order counts, buffering.
  sps.put("1 011 1 011 1 1");                                      // Block sizes.
  sps.put("1 1");                                                  // Scaling lists: the first of each size is coded.
  for (const auto& [values, matrices] : {std::pair{16, 6}, {64, 6}, {65, 6}, {65, 2}}) {
    sps.put("1");
    for (int i = 0; i < values; ++i) sps.put("010");
    for (int i = 1; i < matrices; ++i) sps.put("01");
  }
  sps.put("1 1 1 0111 0111 1 010 1");  // PCM.
  sps.put("00100 011 1 1 1 010 1");    // Three short-term sets: one of two pictures,
  sps.put("1 1 1 1 00 01");            // one coded against it that keeps two of three,
  sps.put("1 1 1 01 1 1");             // and one coded against that.
  sps.put("1 011 000101 1 000111 0");  // Two long-term pictures.
  sps.put("1 1 1 1").put(8, 255).put(32, 0x01050104).put("1 0 1 101 0 1");  // The VUI up to its colour description.
  return sps.put(8, 9).put(8, 18).put(8, 9).put("0 0 0 0 0 0 0 0 1").bytes();
}

TEST(OlmuSps, FindsTheTransferFunctionBehindEveryTool) {
  const std::vector<uint8_t> payload = sps_with_every_tool();
  const Sps sps = read_sps(Payload(payload));
  EXPECT_EQ(sps.id, 3U);
  EXPECT_TRUE(sps.is_yuv420);
  EXPECT_EQ(sps.transfer, 18);
  EXPECT_EQ(read_sps(Payload(std::span(payload).first(40))).transfer, kTransferUnspecified);
}

}  // namespace
}  // namespace olmu
