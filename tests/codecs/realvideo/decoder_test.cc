// Records, headers and the states of a handle.
#include <gmock/gmock.h>

#include "tests/codecs/realvideo/streams.h"
#include "tests/support/failed_allocations.h"

namespace vorlex::test::rv {
namespace {

using testing::Each;

// decode() runs each stream on a handle of its own and keeps the picture and info for the checks,
// while handle_ lives through a test to show what a handle remembers. The 32 by 16 picture holds
// two macroblocks side by side.
class RealVideo : public testing::Test {
 protected:
  // On a new handle.
  int32_t decode(const Stream& stream) {
    // The codec given here doesn't settle the syntax: streams of RV20, RV30 and RV40 go through
    // this handle too, since the format record selects it.
    Decoder decoder(VORLEXD_CODEC_RV10, VORLEXD_SF_FRAMED);
    const int32_t result = decoder.decode(stream, picture_);
    info_ = decoder.info;
    return result;
  }

  int luma(int x, int y = 0) const { return *picture_.at(0, x, y); }

  Picture picture_{QIMGP_CS_YUV420, 32, 16};
  vorlexd_info info_ = {};
  Decoder handle_{VORLEXD_CODEC_RV40, VORLEXD_SF_FRAMED};
};

Stream with_byte(Stream stream, size_t at, uint8_t value) {
  stream.at(at) = value;
  return stream;
}

const std::string kTwoOf60 = repeat(2, h263_macroblock(60));
const Stream kRv30Format = format("RV30", kRv30);
const Stream kRv30Frame = frame({rv30_header() + kFlat + kFlat});
const Stream kRv20Format = format("RV20", 0);

TEST_F(RealVideo, TheFormatRecordSelectsTheSyntax) {
  const Stream short_reference = frame({rv20_header() + kTwoOf60});
  // The header has an extra field of 13 bits here, and the versions below differ in whether they
  // expect it.
  const Stream long_reference = frame({rv20_header(field(13, 0)) + kTwoOf60});
  const std::tuple<const char*, uint32_t, Stream, int> cases[] = {
      {"RV10", 0x10000000, frame({rv10_header() + kTwoOf60}), 60},
      {"RV20", 0x00000000, short_reference, 60},
      {"RVTR", 0x20103001, short_reference, 60},
      {"RV20", 0x28000000, long_reference, 60},
      {"RV20", 0x40400000, long_reference, 60},
      {"RV20", 0x20200002, frame({rv20_header(field(14, 0)) + kTwoOf60}), 60},
      {"RV40", kRv30, kRv30Frame, 128},
      {"RVT2", 0x40100000, kRv30Frame, 128},
      {"RV30", kRv40, kRv40Frame, 128},
  };
  // The sample shows which syntax was used: 60 is coded in the H.263 macroblocks, and 128 is what
  // flat ones of RV30 and RV40 give. The last row has the name RV30 with the version of RV40 and
  // decodes as RV40, so there the version decides.
  for (const auto& [codec, version, picture, sample] : cases) {
    SCOPED_TRACE(testing::Message() << codec << " " << std::hex << version);
    ASSERT_EQ(decode(format(codec, version, 0, Stream(300)) + picture), VORLEX_OK);
    EXPECT_THAT(picture_.pixels(), Each(sample));
  }
}

TEST_F(RealVideo, RefusesWhatItCannotDecode) {
  const std::string first = rv30_header() + kFlat;
  const Stream two_slices = frame({first, rv30_header(1) + kFlat});
  // Several cases below alter this stream, so it has to decode unaltered first; otherwise they
  // could be refused for another reason.
  ASSERT_EQ(decode(kRv30Format + two_slices), VORLEX_OK);
  const std::pair<const char*, Stream> cases[] = {
      {"magic", with_byte(kRv40Format, 4, 'X')},
      {"short format record", record(Stream(21))},
      {"version 4.0 of RV20", format("RV20", kRv40)},
      {"version 3.2 of RV20", format("RV20", kRv30)},
      {"cut size list", format("RV30", kRv30, 2 << 16, {4, 4, 4})},
      {"unknown codec", format("RV50", kRv40) + kRv40Frame},
      {"no segments", kRv40Format + with_byte(kRv40Frame, 19, 0)},
      {"segment count", kRv40Format + with_byte(kRv40Frame, 16, 0x20)},
      {"segment offset", kRv30Format + with_byte(two_slices, 35, 200)},
      {"segment order", kRv30Format + with_byte(two_slices, 27, 7)},
      {"last segment invalid", kRv30Format + frame({first, rv30_header(1) + kFlat}, 2)},
      {"slice address", kRv30Format + frame({first, rv30_header(0) + kFlat})},
      {"timestamp", kRv30Format + frame({first, rv30_header(1, "", 0, 5) + kFlat})},
      {"missing macroblock", kRv30Format + frame({first})},
      {"size index", format("RV30", kRv30, 2 << 16, {4, 4, 4, 4}) + frame({rv30_header(0, "11") + kFlat})},
      {"rank without a mode", kRv30Format + frame({rv30_header() + "0 011" + repeat(200, "1")})},
      {"RV30 P picture", kRv30Format + frame({rv30_header(0, "", 2) + kFlat + kFlat})},
      {"RV40 P picture", kRv40Format + frame({rv40_header(0, 2) + kFlat + kFlat})},
      {"QP 31", kRv40Format + frame({rv40_header(0, 0, kSize32x16, 31) + repeat(200, "10")})},
      {"width of 4084", kRv40Format + frame({rv40_header(0, 0, "111" + repeat(32, "1") + "00000001 000") + kFlat})},
      {"negative height", format("RV10", 0, 0, {}, 32, 0xFFF0) + frame({rv10_header() + kTwoOf60})},
      {"RV10 P picture", format("RV10", 0) + frame({"1 1 0 00100 000" + kTwoOf60})},
      {"RV10 DC code", format("RV10", 0x10001000) + frame({rv10_header(field(24, 1)) + "1 0011" + repeat(200, "1")})},
      {"RV20 P picture", kRv20Format + frame({rv20_header(field(8, 0), 2) + kTwoOf60})},
      {"RV20 QP 0", kRv20Format + frame({rv20_header(field(8, 0), 0, 0) + kTwoOf60})},
      {"RV20 reference",
       kRv20Format + frame({rv20_header() + h263_macroblock(9), rv20_header(field(8, 1)) + h263_macroblock(9)})},
  };
  for (const auto& [name, stream] : cases) EXPECT_EQ(decode(stream), VORLEX_ERR_DECODE) << name;

  EXPECT_EQ(decode(kRv40Format + Stream(4)), VORLEX_ERR_NEED_DATA);
  // A missing macroblock is a call for more data in RV20, while RV30 above refuses it.
  EXPECT_EQ(decode(kRv20Format + frame({rv20_header() + h263_macroblock(9)})), VORLEX_ERR_NEED_DATA);
  EXPECT_EQ(decode(Stream(8)), VORLEX_ERR_FORMAT);
  EXPECT_EQ(decode(kRv40Format + with_byte(kRv40Frame, 2, 1)), VORLEX_ERR_FORMAT);
  EXPECT_EQ(handle_.decode(kRv40Format + kRv40Frame, nullptr), VORLEX_ERR_DECODE);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_RV20, VORLEXD_SF_LENGTH).create_result, VORLEX_ERR_INVALID);
}

TEST_F(RealVideo, AHandleKeepsItsFormatAndCountsReferences) {
  const Stream b_frame = frame({rv40_header(0, 3)});
  // The record alone yields no picture, but the handle keeps it, so the frame in the next call
  // needs none before it.
  EXPECT_EQ(handle_.decode(kRv40Format, picture_), VORLEX_ERR_NEED_DATA);
  EXPECT_EQ(handle_.decode(kRv40Frame, picture_), VORLEX_OK);
  // One picture has been decoded, and a B picture needs two references. After the second one it's
  // passed over, and the call goes on to the next frame or asks for data.
  EXPECT_EQ(handle_.decode(b_frame + kRv40Frame, picture_), VORLEX_ERR_DECODE);
  EXPECT_EQ(handle_.decode(kRv40Frame, picture_), VORLEX_OK);
  EXPECT_EQ(handle_.decode(b_frame, picture_), VORLEX_ERR_NEED_DATA);

  // After 111 and 1111 the sides follow as bytes in units of four: 3 * 4 = 12 and 5 * 4 = 20,
  // which info gives in whole macroblocks as 16 by 32.
  const Stream of_12x20 = frame({rv40_header(0, 0, "111 00000011 1111 00000101") + kFlat + kFlat});
  EXPECT_EQ(handle_.decode(b_frame + of_12x20, picture_), VORLEX_OK);
  EXPECT_EQ(std::pair(handle_.info.width, handle_.info.height), std::pair(16, 32));
}

TEST_F(RealVideo, ARefusedFormatRecordIsNotReplaced) {
  EXPECT_EQ(handle_.decode(with_byte(kRv40Format, 4, 'X'), picture_), VORLEX_ERR_DECODE);
  // A good record can't repair the handle: the first refusal stays, and the frame after it is
  // refused too.
  EXPECT_EQ(handle_.decode(kRv40Format, picture_), VORLEX_ERR_DECODE);
  EXPECT_EQ(handle_.decode(kRv40Frame, picture_), VORLEX_ERR_DECODE);
}

TEST_F(RealVideo, TheSizeIndexPicksFromTheList) {
  // Pairs of width and height in units of four, two of them as 2 << 16 announces. Index 2 picks
  // the second, 4 * 4 = 16 each way, and index 3 is refused above.
  const Stream sizes = {8, 8, 4, 4};
  for (const Stream& stream :
       {format("RV30", kRv30, 2 << 16, sizes) + frame({rv30_header(0, "10") + kFlat}),
        format("RV20", 0x20100000, 2 << 16, sizes) + frame({rv20_header(field(10, 2)) + h263_macroblock(9)})}) {
    ASSERT_EQ(decode(stream), VORLEX_OK);
    EXPECT_EQ(std::pair(info_.width, info_.height), std::pair(16, 16));
  }
  // Only records of major version 2 and 3 have a list, whatever the options announce.
  ASSERT_EQ(decode(format("RV20", 0x40400000, 2 << 16, sizes) + frame({rv20_header(field(13, 0)) + kTwoOf60})),
            VORLEX_OK);
  EXPECT_EQ(std::pair(info_.width, info_.height), std::pair(32, 16));
  EXPECT_THAT(picture_.pixels(), Each(60));
}

TEST_F(RealVideo, AMacroblockOfVersion4MayChangeTheQp) {
  // After a 0 come five bits with the new QP, here 16, and after a 1 a single bit for a step. A
  // header QP of 31 is refused above, but passes here because the macroblock replaces it before
  // its first use.
  const auto changed = [this](int qp, const std::string& change) {
    return decode(kRv40Format + frame({rv40_header(0, 0, kSize32x16, qp) + "00" + change + kFlat + kFlat}));
  };
  EXPECT_EQ(changed(31, "0 10000"), VORLEX_OK);
  EXPECT_EQ(changed(14, "1 1"), VORLEX_OK);
  EXPECT_EQ(changed(21, "1 0"), VORLEX_OK);
  // The same code passes from 14, but from 30 it's refused.
  EXPECT_EQ(changed(30, "1 1"), VORLEX_ERR_DECODE);
}

TEST_F(RealVideo, AnInvalidSegmentIsReadWhenAValidOneFollows) {
  // Bit 0 of the last argument marks the first segment as invalid. Its macroblock has to be read
  // all the same, since the picture would lack it otherwise. The last segment may not be marked
  // so, as a case above shows.
  EXPECT_EQ(decode(kRv30Format + frame({rv30_header() + kFlat, rv30_header(1) + kFlat}, 1)), VORLEX_OK);
}

TEST_F(RealVideo, Version1TakesAPositionInALoneSliceAnd255For128) {
  ASSERT_EQ(decode(format("RV10", 0) + frame({rv10_header(field(24, 2)) + h263_macroblock(7) + h263_macroblock(255)})),
            VORLEX_OK);
  EXPECT_EQ(std::pair(luma(0), luma(16)), std::pair(7, 128));
}

TEST_F(RealVideo, DifferentialDcsStartAgainInEachSlice) {
  const std::string position = field(24, 1);
  // The header gives the first DC of each plane, 0x64 = 100 for luma, and the codes add
  // differences for the three other luma blocks: 100, 97, 100, then 200 more is 300, of which 8
  // bits keep 44.
  const std::string first = rv10_header(field(24, 0x64'10'20) + position) + "1 0011  011 11  011 00  111110 00110111";
  // Differences of 0 keep the 50 of 0x32 all over the second macroblock; had the DCs gone on from
  // the first slice, it would show another value.
  const std::string second = rv10_header(field(24, 0x32'30'40) + position) + "1 0011 00 00 00";
  ASSERT_EQ(decode(format("RV10", 0x10001000, 1 << 3) + frame({first, second})), VORLEX_OK);
  EXPECT_THAT((std::array{luma(0), luma(8), luma(0, 8), luma(8, 8), luma(31, 15)}),
              testing::ElementsAre(100, 97, 100, 300 - 256, 50));
  EXPECT_EQ(*picture_.at(1, 0, 0), 0x10);
  EXPECT_EQ(*picture_.at(2, 8, 0), 0x40);
}

TEST_F(RealVideo, AModeWithoutItsEdgeUsesSubstitutes) {
  for (int mode = 1; mode < 4; ++mode) {
    const HeapWatch heap;
    ASSERT_EQ(decode(kRv40Format + frame({rv40_header() + repeat(2, flat_macroblock(mode))})), VORLEX_OK);
    EXPECT_THAT(picture_.pixels(), Each(128)) << mode;
  }
}

TEST_F(RealVideo, AHandleOutlivesAnyFailedAllocation) {
  for (const Stream& head : {kRv40Format, kRv20Format}) {
    const Stream picture = head == kRv40Format ? kRv40Frame : frame({rv20_header() + kTwoOf60});
    for_each_failed_allocation([] { return Decoder(VORLEXD_CODEC_RV40, VORLEXD_SF_FRAMED); },
                               [&](Decoder& decoder, const HeapWatch& heap) {
                                 const int32_t result = decoder.decode(head + picture, picture_);
                                 if (!heap.has_failed()) return;
                                 EXPECT_EQ(result, VORLEX_ERR_DECODE);
                                 // The format record isn't sent again: the handle has kept it
                                 // through the failure, which was reported as DECODE.
                                 EXPECT_EQ(decoder.decode(picture, picture_), VORLEX_OK);
                               });
  }
}

TEST_F(RealVideo, TheLargestSizesOfTheRecordsEndInACode) {
  // A byte of 255 says that another follows, so the width is (30 * 255 + 1) * 4 = 30604.
  const std::string wide = "111" + repeat(30, field(8, 255)) + field(8, 1) + field(8, 4);
  EXPECT_EQ(decode(format("RV20", 0, 0, {}, 65535, 65535) + frame({rv20_header() + kTwoOf60})), VORLEX_ERR_DECODE);
  EXPECT_EQ(decode(kRv40Format + frame({rv40_header(0, 0, wide) + kFlat})), VORLEX_ERR_DECODE);
}

}  // namespace
}  // namespace vorlex::test::rv
