// The stream layers and the states of a handle. The pictures are flat; tests/fixtures has the others.
#include <gmock/gmock.h>

#include <string>

#include "tests/support/bit_writer.h"
#include "tests/support/decoder.h"
#include "tests/support/failed_allocations.h"
#include "vorlex/vc1.h"

namespace vorlex::test {
namespace {

using testing::_, testing::Each, testing::FieldsAre;

// Macroblocks without AC coefficients and with DC differentials of 0. With `lighter` the first luma block has +1.
std::string macroblocks(int count, bool lighter = false) {
  // A macroblock is the pattern code, the AC prediction flag, four luma DCs and two chroma DCs.
  // 010 is a differential of 1 with a sign bit of 0. Later blocks predict from it, so the last
  // luma sample gets lighter too.
  std::string bits;
  for (int i = 0; i < count; ++i) bits += lighter && i == 0 ? "1 0 010 111 00 00" : "1 0 1111 00 00";
  return bits;
}

// Writes value in count digits, highest first: binary(5, 4) is 00100. Higher bits are dropped, so
// value has to be below 2^count.
std::string binary(int count, int value) {
  std::string digits;
  while (count-- > 0) digits += (value >> count & 1) != 0 ? '1' : '0';
  return digits;
}

// The sizes of the level and the run of a fixed-length escape.
struct EscapeSizes {
  int level_bits;
  int run_bits;
};

// A macroblock whose first luma block has a level of 10 at the first AC place, coded as a fixed-length escape. The
// first such escape of a unit gives the sizes of its fields, the others leave them out. Its coded block pattern is Y0
// alone, which the symbol 111000 gives where no macroblock above has a coded block.
std::string textured_macroblock(EscapeSizes sizes, bool gives_sizes, const std::string& quantiser = "") {
  // The level size takes 3 bits and the run size, less 3, takes 2: {5, 4} gives 101 01. So
  // run_bits has to be 3 to 6 and level_bits at most 7.
  const std::string given = gives_sizes ? binary(3, sizes.level_bits) + binary(2, sizes.run_bits - 3) : "";
  // After the escape code and its mode 00, the 1 marks the last coefficient of the block. A run of
  // 0 means the first AC place, the 0 after it is the sign, and a level of 10 needs at least 4
  // level_bits.
  const std::string escape = "1111010 00 1" + given + binary(sizes.run_bits, 0) + "0" + binary(sizes.level_bits, 10);
  return "010101 0 " + quantiser + " 1 " + escape + " 1 1 1 00 00";
}

constexpr EscapeSizes kEscapeSizes = {5, 4};

constexpr int kGrey = 128;
constexpr int kLighter = 129;

// Puts the start code and the type before the payload and closes it with a 1 bit, so that even an
// empty payload has a byte.
Stream unit(uint8_t type, BitWriter payload) {
  Stream bytes = {0, 0, 1, type};
  for (const uint8_t byte : payload.put("1").bytes()) {
    // A byte of 0 to 3 after two zeros could pass for part of a start code, so a 3 goes in
    // between: 0 0 1 becomes 0 0 3 1. The four bytes put in first keep the look back by two inside
    // the vector.
    if (byte <= 3 && bytes.back() == 0 && bytes[bytes.size() - 2] == 0) bytes.push_back(3);
    bytes.push_back(byte);
  }
  return bytes;
}

Stream unit(uint8_t type, const std::string& bits) { return unit(type, BitWriter().put(bits)); }

Stream sequence(int width = 32, int height = 32, const char* profile = "11", const char* interlace = "0") {
  BitWriter bits;
  // Sizes are stored as half less one, 32 as 15, so they have to be even.
  bits.put(profile).put(14, 0).put(12, width / 2 - 1).put(12, height / 2 - 1);
  return unit(0x0F, bits.put("0").put(interlace).put("0010 00"));
}

// With the explicit quantiser rule and DQUANT 1.
Stream entry_point(int width = 0, int height = 0) {
  BitWriter bits;
  // With a width of 0 the flag is 0 and no size follows, which leaves the size of the sequence in
  // force.
  bits.put("01 00000 01 0 0 01").put(1, width != 0);
  if (width != 0) bits.put(12, width / 2 - 1).put(12, height / 2 - 1);
  return unit(0x0E, bits.put("00"));
}

// An I picture at PQUANT 4 with a raw bitplane, up to and with DQUANTFRM.
const std::string kUpToDquant = "110 0 00100 0 1 0 0000 0 0 0";
// The last 0 is DQUANTFRM: one quantiser for the whole picture. Constants at namespace scope are
// initialised from top to bottom, so those built from others have to stay below them.
const std::string kIntraHeader = kUpToDquant + "0";

Stream frame(const std::string& bits) { return unit(0x0D, kIntraHeader + bits); }
// The nine bits are the slice's macroblock row, 1. The caller's bits go on with a flag: 1 if a
// picture header follows, 0 if the macroblocks follow directly.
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
    // The numbers are little-endian, while put writes the highest bit first, hence the swap: 32 is
    // stored as the bytes 32 0 0 0. The last number is 12 in that order, the count of the zero
    // bytes after it.
    bits.put(32, __builtin_bswap32(height)).put(32, __builtin_bswap32(width)).put(32, 0x0C000000);
    return bits.bytes() + Stream(12);
  }
};

Stream rcv_frame(const std::string& bits) {
  const Stream data = BitWriter().put(bits).bytes();
  // The size goes into two bytes, lowest first, so the data has to stay below 65536 bytes.
  return Stream{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8), 0, 0x80, 0, 0, 0, 0} + data;
}

// At PQUANT 4 the border predicts a DC of 128, which is 144 in samples.
const std::string kRcvIntraHeader = "00 0 0000000 00100 0 1 0 0 0";
// At a DC step of 8 the predicted 128 is 1024, and the transform gives (12 x 1024 + 4) >> 3 =
// 1536, then (12 x 1536 + 64) >> 7 = 144.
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
    // What the handle has to decode after the failure. A frame without headers shows that those
    // read earlier were kept; in the advanced profile a unit to pass over stands before it.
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
  // Unlike the failures above, this one ends the handle: a stream that is good on a new handle is
  // turned down after it.
  EXPECT_EQ(decode(Rcv().header() + kRcvFrame), VORLEX_ERR_NEED_DATA);
}

TEST_F(Vc1, RcvIsRecognisedThoughItsWidthLooksLikeAStartCode) {
  // Height 9 and width 256 are the bytes 9 0 0 0 and 0 1 0 0, which hold the 0 0 1 of a start
  // code. The size takes 16 macroblocks in one row.
  ASSERT_EQ(decode(Rcv{256, 9, 0}.header() + rcv_frame(kRcvIntraHeader + macroblocks(16))), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(256, 9, 1, _, _, _, _));
  EXPECT_THAT(picture.pixels(), Each(kRcvGrey));
}

TEST_F(Vc1, AnEntryPointSetsTheSizeUntilTheNextOne) {
  // 14 x 30 takes one macroblock across and two down. No picture is passed, and the frame is still
  // decoded and described in info.
  ASSERT_EQ(decoder.decode(sequence() + entry_point(14, 30) + frame(macroblocks(2)), nullptr), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(14, 30, 1, _, _, _, _));
  ASSERT_EQ(decode(kHeaders + kWholeFrame), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(32, 32, 1, _, _, _, _));
  EXPECT_THAT(picture.pixels(), Each(kGrey));
}

TEST_F(Vc1, LaterCallsPassOverTheirFirstUnit) {
  ASSERT_EQ(decode(kHeaders + kWholeFrame), VORLEX_OK);
  // The single frame is the first unit and is passed over, which leaves nothing to decode. Below,
  // the flat frame is passed over and the lighter one shows.
  EXPECT_EQ(decode(kWholeFrame), VORLEX_ERR_DECODE);
  ASSERT_EQ(decode(kWholeFrame + frame(macroblocks(4, true))), VORLEX_OK);
  EXPECT_EQ(luma(31, 31), kLighter);
}

TEST_F(Vc1, SlicesCompleteAPictureAndDoNotPredictFromEachOther) {
  const Stream first_row = frame(macroblocks(2, true)) + Stream(3);  // With stuffing.
  const Stream rest = kUserData + unit(0x0A, "") + second_row("1" + kIntraHeader + macroblocks(2));
  // Two of the four macroblocks are missing. The call reports an error but keeps the first row,
  // and the next call completes the picture.
  EXPECT_EQ(decode(kHeaders + first_row), VORLEX_ERR_DECODE);
  ASSERT_EQ(decode(rest), VORLEX_OK);
  EXPECT_EQ(luma(31, 15), kLighter);
  EXPECT_EQ(luma(31, 16), kGrey);
  EXPECT_EQ(decode(rest), VORLEX_ERR_DECODE) << "The picture is complete already.";
}

// A picture of 32 x 32 from a handle of its own.
std::vector<uint8_t> pixels_of(const Stream& stream) {
  Decoder decoder(VORLEXD_CODEC_VC1, VORLEXD_SF_START_CODE);
  Picture picture(QIMGP_CS_YUV420, 32, 32);
  EXPECT_EQ(decoder.decode(stream, picture), VORLEX_OK);
  return picture.pixels();
}

TEST(Vc1Quantisers, AlternativeQuantisersHaveNoHalfStep) {
  // An I picture at PQINDEX `index` with HALFQP `half_step`, up to DQUANTFRM.
  const auto header = [](int index, int half_step) {
    return "110 0 " + binary(5, index) + binary(1, half_step) + "1 0 0000 0 0 0";
  };
  const auto textured = [](const std::string& flat_macroblock, const std::string& quantiser = "") {
    return textured_macroblock(kEscapeSizes, true, quantiser) + flat_macroblock + flat_macroblock + flat_macroblock;
  };
  const std::string flat = "1 0 1111 00 00";
  const std::vector<uint8_t> plain = pixels_of(kHeaders + unit(0x0D, header(4, 0) + "0" + textured(flat)));
  // Makes sure that the half step changes the samples; otherwise the comparisons below would hold
  // without showing anything.
  EXPECT_NE(plain, pixels_of(kHeaders + unit(0x0D, header(4, 1) + "0" + textured(flat)))) << "No half step shows.";

  // MQDIFF 0 for every macroblock, and ALTPQUANT 5 for the macroblocks on all four edges, which here are all.
  EXPECT_EQ(pixels_of(kHeaders + unit(0x0D, header(4, 1) + "1 11 0" + textured("1 0 000 1111 00 00", "000"))), plain);
  // ALTPQUANT is 4 + 0 + 1 = 5 here. All of the 2 x 2 macroblocks touch an edge and use it, so the
  // picture has to equal one at PQINDEX 5 without a half step.
  EXPECT_EQ(pixels_of(kHeaders + unit(0x0D, header(4, 1) + "1 00 000" + textured(flat))),
            pixels_of(kHeaders + unit(0x0D, header(5, 0) + "0" + textured(flat))));
}

TEST(Vc1Quantisers, PredictionScalesByRoundedReciprocals) {
  // Each macroblock sets its own quantiser with ABSMQ: 30, where the first luma DC is 1, then 16, where the DC of 1 at
  // a step of 21 is taken to (21 x 18725 + 2^17) >> 18 = 2 at a step of 14.
  const Stream stream =
      sequence(32, 16) + entry_point() +
      unit(0x0D, kUpToDquant + "1 11 0" + "1 0 111 11110 010 1 1 1 00 00" + "1 0 111 10000 1 1 1 1 00 00");
  Decoder decoder(VORLEXD_CODEC_VC1, VORLEXD_SF_START_CODE);
  Picture picture(QIMGP_CS_YUV420, 32, 16);
  ASSERT_EQ(decoder.decode(stream, picture), VORLEX_OK);
  // A DC of 21 becomes (12 x 21 + 4) >> 3 = 32, then (12 x 32 + 64) >> 7 = 3.
  EXPECT_EQ(*picture.at(0, 15, 15), kGrey + 3);
  // A DC of 2 x 14 = 28 becomes 42, then 4. If the prediction were rounded down to 1, the 14 would
  // become 21, then 2.
  EXPECT_EQ(*picture.at(0, 16, 0), kGrey + 4);
}

TEST(Vc1Quantisers, EachUnitGivesTheSizesOfItsEscapesAgain) {
  // These differ from the sizes of the first unit: if those were carried over, the fields of the
  // second unit would be split at the wrong bits.
  const EscapeSizes wider = {6, 5};
  const std::vector<uint8_t> pixels =
      pixels_of(kHeaders + frame(textured_macroblock(kEscapeSizes, true) + textured_macroblock(kEscapeSizes, false)) +
                second_row("0" + textured_macroblock(wider, true) + textured_macroblock(wider, false)));
  const auto luma = [&pixels](int x, int y) { return pixels.at(32 * y + x); };
  EXPECT_NE(luma(0, 0), kGrey);
  for (int y = 0; y < 16; ++y) {
    // All four macroblocks code the same level, so both of the second row have to equal the top
    // left one, whatever the sizes of their fields.
    for (int x = 0; x < 32; ++x) ASSERT_EQ(luma(x, y + 16), luma(x % 16, y)) << x << ", " << y;
  }
}

TEST(Vc1Memory, AnyAllocationMayFail) {
  // The size fields of this sequence header need an emulation-prevention byte.
  const Stream stream = sequence(2, 2) + entry_point() + frame(macroblocks(1));
  ASSERT_THAT(stream, testing::Contains(3));
  for_each_failed_allocation([&](const HeapWatch& heap) {
    if (Decoder decoder(VORLEXD_CODEC_VC1, 0); decoder.create_result == VORLEX_OK) {
      const int32_t result = decoder.decode(stream, nullptr);
      ASSERT_EQ(result, heap.has_failed() ? VORLEX_ERR_NOMEM : VORLEX_OK);
      if (result == VORLEX_OK) return;
      // After VORLEX_ERR_NOMEM the same handle has to take the whole stream again, headers
      // included.
      EXPECT_EQ(decoder.decode(stream, nullptr), VORLEX_OK);
    }
  });
}

}  // namespace
}  // namespace vorlex::test
