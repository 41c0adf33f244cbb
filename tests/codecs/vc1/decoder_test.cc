// The stream layers and the states of a handle. The pictures are flat; tests/fixtures has the others.
#include <gmock/gmock.h>

#include <string>

#include "tests/support/bit_writer.h"
#include "tests/support/decoder.h"
#include "tests/support/heap.h"
#include "vorlex/vc1.h"

namespace vorlex::test {
namespace {

using testing::_, testing::Each, testing::FieldsAre;

// Macroblocks without AC coefficients and with DC differentials of 0. With `lighter` the first luma block has +1.
std::string macroblocks(int count, bool lighter = false) {
  std::string bits;
  for (int i = 0; i < count; ++i) bits += lighter && i == 0 ? "1 0 010 111 00 00" : "1 0 1111 00 00";
  return bits;
}

constexpr int kGrey = 128;
constexpr int kLighter = 129;

Stream unit(uint8_t type, BitWriter payload) {
  Stream bytes = {0, 0, 1, type};
  for (const uint8_t byte : payload.put("1").bytes()) {
    if (byte <= 3 && bytes.back() == 0 && bytes[bytes.size() - 2] == 0) bytes.push_back(3);
    bytes.push_back(byte);
  }
  return bytes;
}

Stream unit(uint8_t type, const std::string& bits) { return unit(type, BitWriter().put(bits)); }

Stream sequence(int width = 32, int height = 32, const char* profile = "11", const char* interlace = "0") {
  BitWriter bits;
  bits.put(profile).put(14, 0).put(12, width / 2 - 1).put(12, height / 2 - 1);
  return unit(0x0F, bits.put("0").put(interlace).put("0010 00"));
}

// With the explicit quantiser rule and DQUANT 1.
Stream entry_point(int width = 0, int height = 0) {
  BitWriter bits;
  bits.put("01 00000 01 0 0 01").put(1, width != 0);
  if (width != 0) bits.put(12, width / 2 - 1).put(12, height / 2 - 1);
  return unit(0x0E, bits.put("00"));
}

// An I picture at PQUANT 4 with a raw bitplane, up to and with DQUANTFRM.
const std::string kUpToDquant = "110 0 00100 0 1 0 0000 0 0 0";
const std::string kIntraHeader = kUpToDquant + "0";

Stream frame(const std::string& bits) { return unit(0x0D, kIntraHeader + bits); }
Stream second_row(const std::string& bits) { return unit(0x0B, "000000001" + bits); }

const Stream kHeaders = sequence() + entry_point();
const Stream kWholeFrame = frame(macroblocks(4));
const Stream kPredictedFrame = unit(0x0D, "0");
const Stream kUserData = unit(0x1F, "10101010");

struct Rcv {
  uint32_t width = 32;
  uint32_t height = 32;
  int profile = 4;
  const char* last_byte = "0 000 01 0 1";

  Stream header() const {
    BitWriter bits;
    bits.put(32, 0x010000C5).put(32, 0x04000000).put(4, profile).put(20, 0).put(last_byte);
    bits.put(32, __builtin_bswap32(height)).put(32, __builtin_bswap32(width)).put(32, 0x0C000000);
    return bits.bytes() + Stream(12);
  }
};

Stream rcv_frame(const std::string& bits) {
  const Stream data = BitWriter().put(bits).bytes();
  return Stream{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8), 0, 0x80, 0, 0, 0, 0} + data;
}

// At PQUANT 4 the border predicts a DC of 128, which is 144 in samples.
const std::string kRcvIntraHeader = "00 0 0000000 00100 0 1 0 0 0";
constexpr int kRcvGrey = 144;
const Stream kRcvFrame = rcv_frame(kRcvIntraHeader + macroblocks(4));

Stream shortened(Stream stream) {
  stream.pop_back();
  return stream;
}

struct Vc1 : testing::Test {
  Decoder decoder{VORLEXD_CODEC_VC1, VORLEXD_SF_START_CODE};
  Picture picture{QIMGP_CS_YUV420, 32, 32};

  int32_t decode(const Stream& stream) { return decoder.decode(stream, picture); }
  int luma(int x, int y) const { return *picture.at(0, x, y); }
};

TEST(Vc1Failures, HaveTheirCodesAndLeaveTheHandleUsable) {
  const Stream advanced = kHeaders + kWholeFrame;
  const Stream rcv = Rcv().header() + kRcvFrame;
  const struct {
    const char* name;
    Stream stream;
    int32_t result;
    Stream next;
  } cases[] = {
      {"neither form", entry_point() + kWholeFrame, VORLEX_ERR_NEED_DATA, rcv},
      {"short RCV header", shortened(Rcv().header()), VORLEX_ERR_NEED_DATA, advanced},
      {"unknown RCV profile", Rcv{.profile = 12}.header(), VORLEX_ERR_UNSUPPORTED, rcv},
      {"early encoder", Rcv{.last_byte = "0 000 01 0 0"}.header(), VORLEX_ERR_UNSUPPORTED, rcv},
      {"no width", Rcv{.width = 0}.header(), VORLEX_ERR_NOMEM, rcv},
      {"too high", Rcv{.height = 3857}.header(), VORLEX_ERR_NOMEM, rcv},
      {"width that wraps", Rcv{.width = UINT32_MAX}.header(), VORLEX_ERR_NOMEM, rcv},
      {"no RCV frame", Rcv().header(), VORLEX_ERR_NEED_DATA, kRcvFrame},
      {"RCV frame past the input", shortened(rcv), VORLEX_ERR_NEED_DATA, kRcvFrame},
      {"empty RCV frame", Rcv().header() + rcv_frame(""), VORLEX_ERR_DECODE, kRcvFrame},
      {"RCV P frame", Rcv().header() + rcv_frame("00 1") + kRcvFrame, VORLEX_ERR_DECODE, kRcvFrame},
      {"RCV PQINDEX 0", Rcv().header() + rcv_frame("00 0 0000000 00000 0 1 0 0 0" + macroblocks(4)), VORLEX_ERR_DECODE,
       kRcvFrame},
      {"RCV picture cut short", Rcv().header() + rcv_frame(kRcvIntraHeader + macroblocks(3)), VORLEX_ERR_DECODE,
       kRcvFrame},
      {"not the advanced profile", sequence(32, 32, "01"), VORLEX_ERR_DECODE, advanced},
      {"interlaced", sequence(32, 32, "11", "1"), VORLEX_ERR_UNSUPPORTED, advanced},
      {"too wide", sequence(3858, 32), VORLEX_ERR_NOMEM, advanced},
      {"headers only", kHeaders, VORLEX_ERR_DECODE, advanced},
      {"no type byte", kHeaders + Stream{0, 0, 1}, VORLEX_ERR_DECODE, advanced},
      {"interlaced later", kHeaders + sequence(32, 32, "11", "1") + kWholeFrame, VORLEX_ERR_DECODE, advanced},
      {"another size", kHeaders + sequence(34, 32) + kWholeFrame, VORLEX_ERR_DECODE, advanced},
      {"broken and closed", kHeaders + unit(0x0E, "11") + kWholeFrame, VORLEX_ERR_DECODE, advanced},
      {"entry point too large", kHeaders + entry_point(32, 34) + kWholeFrame, VORLEX_ERR_DECODE,
       kUserData + kWholeFrame},
      {"field", kHeaders + unit(0x0C, "") + kWholeFrame, VORLEX_ERR_DECODE, advanced},
      {"P frame", kHeaders + kPredictedFrame + kWholeFrame, VORLEX_ERR_NEED_DATA, kUserData + kWholeFrame},
      {"P slice", kHeaders + frame(macroblocks(2)) + second_row("1 0") + second_row("0" + macroblocks(2)),
       VORLEX_ERR_NEED_DATA, advanced},
      {"slice without a frame", kHeaders + second_row("0" + macroblocks(4)), VORLEX_ERR_DECODE, advanced},
      {"row cut short", kHeaders + frame(macroblocks(3)), VORLEX_ERR_DECODE, advanced},
      {"ALTPQUANT 0", kHeaders + unit(0x0D, kUpToDquant + "1 00 111 00000" + macroblocks(4)), VORLEX_ERR_DECODE,
       advanced},
      {"ALTPQUANT 32", kHeaders + unit(0x0D, "110 0 11111 1 0 0000 0 0 0 1 00 000" + macroblocks(4)), VORLEX_ERR_DECODE,
       advanced},
  };
  for (const auto& [name, stream, result, next] : cases) {
    SCOPED_TRACE(name);
    Decoder decoder(VORLEXD_CODEC_WMV9, VORLEXD_SF_SIZED);
    Picture picture(QIMGP_CS_YUV420, 32, 32);
    EXPECT_EQ(decoder.decode(stream, picture), result);
    EXPECT_TRUE(picture.is_untouched());
    EXPECT_EQ(decoder.decode(next, picture), VORLEX_OK);
  }
}

TEST_F(Vc1, TheComplexProfileSpendsTheHandle) {
  EXPECT_EQ(decode(Rcv{.profile = 8}.header() + kRcvFrame), VORLEX_ERR_INVALID);
  EXPECT_EQ(decode(Rcv().header() + kRcvFrame), VORLEX_ERR_NEED_DATA);
}

TEST_F(Vc1, RcvIsRecognisedThoughItsWidthLooksLikeAStartCode) {
  ASSERT_EQ(decode(Rcv{256, 9, 0}.header() + rcv_frame(kRcvIntraHeader + macroblocks(16))), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(256, 9, 1, _, _, _, _));
  EXPECT_THAT(picture.pixels(), Each(kRcvGrey));
}

TEST_F(Vc1, AnEntryPointSetsTheSizeUntilTheNextOne) {
  ASSERT_EQ(decoder.decode(sequence() + entry_point(14, 30) + frame(macroblocks(2)), nullptr), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(14, 30, 1, _, _, _, _));
  ASSERT_EQ(decode(kHeaders + kWholeFrame), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(32, 32, 1, _, _, _, _));
  EXPECT_THAT(picture.pixels(), Each(kGrey));
}

TEST_F(Vc1, LaterCallsPassOverTheirFirstUnit) {
  ASSERT_EQ(decode(kHeaders + kWholeFrame), VORLEX_OK);
  EXPECT_EQ(decode(kWholeFrame), VORLEX_ERR_DECODE);
  ASSERT_EQ(decode(kWholeFrame + frame(macroblocks(4, true))), VORLEX_OK);
  EXPECT_EQ(luma(31, 31), kLighter);
}

TEST_F(Vc1, SlicesCompleteAPictureAndDoNotPredictFromEachOther) {
  const Stream first_row = frame(macroblocks(2, true)) + Stream(3);  // With stuffing.
  const Stream rest = kUserData + unit(0x0A, "") + second_row("1" + kIntraHeader + macroblocks(2));
  EXPECT_EQ(decode(kHeaders + first_row), VORLEX_ERR_DECODE);
  ASSERT_EQ(decode(rest), VORLEX_OK);
  EXPECT_EQ(luma(31, 15), kLighter);
  EXPECT_EQ(luma(31, 16), kGrey);
  EXPECT_EQ(decode(rest), VORLEX_ERR_DECODE) << "The picture is complete already.";
}

TEST(Vc1Memory, AnyAllocationMayFail) {
  // The size fields of this sequence header need an emulation-prevention byte.
  const Stream stream = sequence(2, 2) + entry_point() + frame(macroblocks(1));
  ASSERT_THAT(stream, testing::Contains(3));
  for (int nth = 1;; ++nth) {
    HeapWatch heap;
    heap.fail_allocation(nth);
    if (Decoder decoder(VORLEXD_CODEC_VC1, 0); decoder.create_result == VORLEX_OK) {
      const int32_t result = decoder.decode(stream, nullptr);
      ASSERT_EQ(result, heap.has_failed() ? VORLEX_ERR_NOMEM : VORLEX_OK);
      if (result == VORLEX_OK) break;
      EXPECT_EQ(decoder.decode(stream, nullptr), VORLEX_OK);
    }
    EXPECT_EQ(heap.live_bytes, 0);
  }
}

}  // namespace
}  // namespace vorlex::test
