/*
 * Feeds the H.264 decoder small streams built field by field and checks the result code and a few
 * samples of the picture. Sps, Pps and Slice each write one unit, + joins the units to an input,
 * and most macroblocks carry a known level, so that a wrong or missing one shows in a number.
 * Parameter sets and a picture begun in one call live on in the next, so the order of calls on one
 * decoder matters. Tests that need a state of their own make a new decoder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/codecs/h264/stream_writer.h"
#include "tests/support/cases.h"
#include "tests/support/failed_allocations.h"
#include "vorlex/h264.h"

namespace vorlex::test::h264 {
namespace {

using testing::ElementsAre;

const Stream kSets = Sps{}.write() + Pps{}.write();
// Each level becomes the value of its macroblock's samples, in raster order. kUpper and kLower are
// the two rows of the same picture as separate slices, so kLower starts at macroblock 2.
const Stream kWhole = Slice{.levels = {10, 20, 30, 40}}.write();
const Stream kUpper = Slice{.levels = {10, 20}}.write();
const Stream kLower = Slice{.first_mb = 2, .levels = {30, 40}}.write();

// A picture of 2x2 macroblocks.
class H264Test : public testing::Test {
 protected:
  int32_t decode(const Stream& stream) { return decoder.decode(stream, picture); }

  std::vector<int> levels() const {
    // The middle of a macroblock lies out of reach of the deblocking of its outer edges, which
    // changes at most three samples on either side, so these samples show the bare levels.
    return {*picture.at(0, 8, 8), *picture.at(0, 24, 8), *picture.at(0, 8, 24), *picture.at(0, 24, 24)};
  }

  Decoder decoder{VORLEXD_CODEC_H264, VORLEXD_SF_START_CODE};
  Picture picture{QIMGP_CS_YUV420, 32, 32};
};

TEST_F(H264Test, RefusesAndStaysUsable) {
  const auto with_sps = [](const Sps& sps) { return sps.write() + Pps{}.write() + kWhole; };
  const auto with_data = [](const char* bits) { return kSets + Slice{.more = bits}.write(); };
  // Width and height count macroblocks, and some values would pass if they were cut down: 65538 in
  // 16 bits is 2, the usual width here, and a crop of 0x80000000 units of two rows is 0 in 32
  // bits. A left crop of 16 units of two samples takes all 32 columns.
  const std::pair<const char*, Stream> cases[] = {
      {"no start code", Stream(9, 7)},
      {"extended profile", with_sps({.profile = 88})},
      {"monochrome", with_sps({.chroma_format = 0})},
      {"4:2:2", with_sps({.chroma_format = 2})},
      {"ten bits", with_sps({.extra_depth = 2})},
      {"transform bypass", with_sps({.bypass = true})},
      {"interlaced", with_sps({.interlaced = true})},
      {"too wide", with_sps({.width = 1025})},
      {"wide beyond 16 bits", with_sps({.width = 65538})},
      {"too large", with_sps({.width = 1024, .height = 137})},
      {"cropped to nothing", with_sps({.crop_left = 16})},
      {"cropped beyond 32 bits", with_sps({.crop_bottom = 0x80000000})},
      {"33 HRD entries", with_sps({.hrd_entries = 33})},
      {"QP 52", Sps{}.write() + Pps{.qp = 52}.write() + kWhole},
      {"unknown SPS", Sps{}.write() + Pps{.sps_id = 1}.write() + kWhole},
      {"unknown PPS", kSets + Slice{.levels = {1, 2, 3, 4}, .pps_id = 1}.write()},
      {"P slice", kSets + Slice{.levels = {1, 2, 3, 4}, .type = 5}.write()},
      {"IDR that is no reference", kSets + Slice{.levels = {1, 2, 3, 4}, .header = 0x05}.write()},
      {"data partition", kSets + unit(0x62, {}) + kWhole},
      {"SEI as a reference", kSets + unit(0x66, {}) + kWhole},
      {"redundant slice", Sps{}.write() + Pps{.redundant_count = true}.write() +
                              Slice{.levels = {1, 2, 3, 4}, .redundant_count = 1}.write()},
      {"first macroblock outside", kSets + Slice{.first_mb = 4, .levels = {1}}.write()},
      {"data after the last macroblock", kSets + Slice{.levels = {1, 2, 3, 4}, .more = "01"}.write()},
      {"mb_type 26", with_data("000011011")},
      {"vertical prediction in the top row", with_data("010 1 1 1")},
      {"mb_qp_delta 26", with_data("00100 1 00000110100 1")},
      {"overlong level", with_data("00100 1 1 000101 000000000000000000001 000000000000000001 1")},
  };
  for (const auto& [name, stream] : cases) {
    // A new decoder for each case, since parameter sets kept from an earlier one could hide a
    // missing set. The second decode then shows that the error leaves this decoder usable.
    decoder = Decoder(VORLEXD_CODEC_H264, VORLEXD_SF_START_CODE);
    EXPECT_EQ(decode(stream), VORLEX_ERR_DECODE) << name;
    EXPECT_EQ(decode(kSets + kWhole), VORLEX_OK) << name;
  }
  EXPECT_EQ(decode(with_data("00100 1 00000110010 1")), VORLEX_ERR_NEED_DATA) << "mb_qp_delta 25 is sound";
  EXPECT_EQ(Decoder(VORLEXD_CODEC_H264, VORLEXD_SF_SIZED).create_result, VORLEX_ERR_INVALID);
}

TEST_F(H264Test, ContinuesAPictureInTheNextCall) {
  const Stream ignored = unit(0x09, BitWriter().put("000")) + unit(0x0C, BitWriter().put(8, 255)) + unit(0x6E, {});
  EXPECT_EQ(decode(ignored + kSets + kUpper), VORLEX_ERR_NEED_DATA);
  EXPECT_TRUE(picture.is_untouched());
  // The second call brings the count to four macroblocks and the picture is complete. The unit
  // behind it has the type 0x62 & 0x1F = 2, an error in the table of refusals, but here it must
  // not spoil the result.
  EXPECT_EQ(decode(kLower + unit(0x62, {})), VORLEX_OK);
  EXPECT_THAT(levels(), ElementsAre(10, 20, 30, 40));
}

TEST_F(H264Test, CompletesOnTheCountOfMacroblocks) {
  const Stream chessboard = Sps{}.write() + Pps{.dispersed = true}.write();
  const Stream first_group = Slice{.levels = {1, 4}}.write();
  const Stream next_picture = Slice{.levels = {50, 60}, .idr_pic_id = 1}.write();
  // Macroblocks that never came show 128. A picture that has its last macroblock is given out in
  // spite of such gaps, as with kLower alone, whereas one that has only its upper row is dropped
  // when another begins.
  const std::tuple<const char*, Stream, std::vector<int>> cases[] = {
      {"slices out of order", kSets + kLower + kUpper, {10, 20, 30, 40}},
      {"slice groups", chessboard + first_group + Slice{.first_mb = 1, .levels = {2, 3}}.write(), {1, 2, 3, 4}},
      {"a group is missing", chessboard + first_group, {1, 128, 128, 4}},
      {"the input ends", kSets + kLower, {128, 128, 30, 40}},
      {"another picture begins", kSets + kLower + next_picture, {128, 128, 30, 40}},
      {"another sequence begins", kSets + kLower + kSets + kUpper, {128, 128, 30, 40}},
      {"an inter slice follows", kSets + kLower + Slice{.type = 5}.write(), {128, 128, 30, 40}},
      {"an unfinished picture is dropped", kSets + next_picture + kLower + kUpper, {10, 20, 30, 40}},
      {"samples that need escaping", kSets + Slice{.levels = {0, 1, 0, 3}}.write(), {0, 1, 0, 3}},
  };
  for (const auto& [name, stream, expected] : cases) {
    EXPECT_EQ(decode(stream), VORLEX_OK) << name;
    EXPECT_EQ(levels(), expected) << name;
  }
}

TEST_F(H264Test, KeepsParameterSetsAndCropsByTheOneInUse) {
  const Stream cropped = Sps{.crop_left = 8, .crop_bottom = 8, .hrd_entries = 32}.write();
  const Stream damaged_replacement = Sps{.profile = 88}.write();
  const Stream unused = Sps{.id = 1, .interlaced = true, .crop_left = 500}.write();
  ASSERT_EQ(decode(cropped + damaged_replacement + unused + Pps{}.write() + kWhole), VORLEX_OK);
  // The crops take 8 units of two samples off the left and off the bottom, which leaves the top
  // right macroblock with level 20, stretched over the destination. The size in info stays the
  // uncropped 32x32.
  EXPECT_THAT(levels(), ElementsAre(20, 20, 20, 20));
  EXPECT_EQ(decoder.info.width, 32);
  EXPECT_EQ(decoder.info.height, 32);

  // No Pps comes with this input, so the one from the first call must still be there. The four
  // macroblocks now lie in one row, 4 * 16 = 64 samples wide.
  ASSERT_EQ(decoder.decode(Sps{.profile = 66, .width = 4, .height = 1}.write() + kWhole, nullptr), VORLEX_OK);
  EXPECT_EQ(decoder.info.width, 64);
  EXPECT_EQ(decoder.info.height, 16);
}

TEST_F(H264Test, KeepsOneViewOfAStereoPair) {
  const auto message = [](int payload_type, const char* arrangement) {
    BitWriter bits;
    // The content of this message, 0x2D2D, reads as twice 45, so a reader that does not skip it by
    // its size could find a false arrangement. 300 is written as 255 and 45, and must not be taken
    // for 45 either.
    bits.put(8, 5).put(8, 2).put(16, 0x2D2D);  // Another message first.
    if (payload_type > 255) bits.put(8, 255);
    return unit(0x06, bits.put(8, payload_type % 255).put(8, 2).put(arrangement).put(7, 0));
  };
  // Arrangement 3 puts the views side by side and the left one is kept; 4 puts them one above the
  // other and the upper one is kept. The empty third step shows that an arrangement lasts into the
  // next call.
  const std::tuple<Stream, std::vector<int>, uint32_t> steps[] = {
      {message(300, "1 0 0000011"), {10, 20, 30, 40}, VORLEXD_FIT_KEEP_RATIO},
      {message(45, "1 0 0000011"), {10, 10, 30, 30}, VORLEXD_FIT_CROP},
      {{}, {10, 10, 30, 30}, VORLEXD_FIT_CROP},
      {message(45, "1 0 0000100"), {10, 20, 10, 20}, VORLEXD_FIT_CROP},
      {message(45, "1 1 0000100"), {10, 20, 30, 40}, VORLEXD_FIT_KEEP_RATIO},
  };
  for (const auto& [sei, expected, flags] : steps) {
    // Set again for each step, because decode changes the flags to VORLEXD_FIT_CROP when it keeps
    // one view.
    decoder.opts.flags = VORLEXD_FIT_KEEP_RATIO;
    ASSERT_EQ(decode(kSets + sei + kWhole), VORLEX_OK);
    EXPECT_EQ(levels(), expected);
    EXPECT_EQ(*picture.at(2, 12, 12), expected[3]);
    EXPECT_EQ(decoder.opts.flags, flags);
  }
}

TEST_F(H264Test, DeblocksAsTheLastSliceAsks) {
  // The last sample before the edge inside the upper slice, and before the edge between the slices.
  const auto filtered = [this](uint32_t first, uint32_t last, int plane = 0, int cr_offset = 0) {
    EXPECT_EQ(decode(Sps{}.write() + Pps{.cr_offset = cr_offset}.write() +
                     Slice{.levels = {100, 108}, .deblocking = first}.write() +
                     Slice{.first_mb = 2, .levels = {108, 108}, .deblocking = last}.write()),
              VORLEX_OK);
    const int edge = plane == 0 ? 15 : 7;
    return std::pair<int, int>(*picture.at(plane, edge, 0), *picture.at(plane, 0, edge));
  };
  // A value of 0 filters all edges, 1 none and 2 only those within a slice. A filtered sample
  // beside a step from 100 to 108 becomes (2 * 100 + 100 + 108 + 2) >> 2 = 102.
  EXPECT_EQ(filtered(1, 0), std::pair(102, 102));
  EXPECT_EQ(filtered(0, 1), std::pair(100, 100));
  EXPECT_EQ(filtered(0, 2), std::pair(102, 100));
  EXPECT_EQ(filtered(0, 0, 1, -12), std::pair(102, 102));
  EXPECT_EQ(filtered(0, 0, 2, -12), std::pair(100, 100));
}

// Rows are filtered while the picture is decoded, and must end as if the whole picture had been filtered at once, as
// its last slice asks. Each stream is held to one whose slices all ask for that.
TEST_F(H264Test, FiltersRowsEarlyOnlyAsTheLastSliceAsks) {
  const Stream sps = Sps{.width = 2, .height = 6}.write();
  // A chessboard of levels, so that every edge between macroblocks is filtered, with rows 0 to 4 before row 5, and
  // an edge between slices in row 1.
  const auto upper = [](uint32_t deblocking) {
    return Slice{.levels = {100, 108, 108}, .deblocking = deblocking}.write() +
           Slice{.first_mb = 3, .levels = {100, 100, 108, 108, 100, 100, 108}, .deblocking = deblocking}.write();
  };
  const auto lower = [](uint32_t deblocking) {
    return Slice{.first_mb = 10, .levels = {108, 100}, .deblocking = deblocking}.write();
  };
  // Each Stream is one call on the same new decoder. Only the last result counts, as earlier calls
  // may end with the picture unfinished.
  const auto decoded = [&](std::initializer_list<Stream> calls, int32_t format = VORLEXD_SF_START_CODE) {
    Picture tall(QIMGP_CS_YUV420, 32, 96);
    Decoder fresh(VORLEXD_CODEC_H264, format);
    int32_t result = VORLEX_ERR_NEED_DATA;
    for (const Stream& call : calls) result = fresh.decode(call, tall);
    EXPECT_EQ(result, VORLEX_OK);
    return tall.pixels();
  };
  const Stream pps = Pps{}.write();
  const Stream chroma_pps = Pps{.cr_offset = -12}.write();
  const Stream coarse_pps = Pps{.qp = 40}.write();
  const Stream top = Slice{.levels = {100, 108}, .deblocking = 0}.write();
  const Stream middle =
      Slice{.first_mb = 2, .levels = {108, 100, 100, 108, 108, 100, 100, 108}, .deblocking = 0}.write();
  // The units of a stream of start codes, each behind its length.
  const auto with_lengths = [](const Stream& stream) {
    constexpr uint8_t kStartCode[] = {0, 0, 0, 1};
    Stream out;
    auto unit = std::search(stream.begin(), stream.end(), std::begin(kStartCode), std::end(kStartCode));
    while (unit != stream.end()) {
      // Starting behind the current start code keeps the search from finding it again. For the
      // last unit `next` is the end of the stream, which also ends the loop.
      const auto next = std::search(unit + 4, stream.end(), std::begin(kStartCode), std::end(kStartCode));
      out = out + length_prefixed({unit + 4, next});
      unit = next;
    }
    return out;
  };
  const std::tuple<const char*, std::vector<uint8_t>, std::vector<uint8_t>> cases[] = {
      {"the last slice filters nothing", decoded({sps + pps + upper(0) + lower(1)}),
       decoded({sps + pps + upper(1) + lower(1)})},
      {"the last slice filters within slices", decoded({sps + pps + upper(0) + lower(2)}),
       decoded({sps + pps + upper(2) + lower(2)})},
      {"the last slice filters", decoded({sps + pps + upper(1) + lower(0)}),
       decoded({sps + pps + upper(0) + lower(0)})},
      {"the chroma offsets change", decoded({sps + pps + upper(0) + chroma_pps + lower(0)}),
       decoded({sps + chroma_pps + upper(0) + lower(0)})},
      // Where the picture is decoded again, the upper slices must not meet the later set.
      {"a parameter set comes between", decoded({sps + pps + upper(0) + coarse_pps + lower(2)}),
       decoded({sps + pps + upper(0), coarse_pps + lower(2)})},
      {"a parameter set comes before any row is filtered", decoded({sps + pps + top + coarse_pps + middle + lower(2)}),
       decoded({sps + pps + top, coarse_pps + middle + lower(2)})},
      {"the picture goes on in the next call", decoded({sps + pps + upper(0), lower(1)}),
       decoded({sps + pps + upper(1) + lower(1)})},
      {"the same, in one call", decoded({sps + pps + upper(0) + lower(0)}), decoded({sps + pps + upper(0), lower(0)})},
      {"lengths in place of start codes", decoded({with_lengths(sps + pps + upper(0) + lower(1))}, VORLEXD_SF_LENGTH),
       decoded({sps + pps + upper(1) + lower(1)})},
      {"slices out of order", decoded({sps + pps + lower(0) + upper(0)}), decoded({sps + pps + upper(0), lower(0)})},
  };
  for (const auto& [name, pixels, expected] : cases) EXPECT_EQ(pixels, expected) << name;
  // The comparisons above would also hold if nothing were ever filtered; this one makes sure that
  // filtering changes the pixels.
  EXPECT_NE(decoded({sps + pps + upper(0) + lower(0)}), decoded({sps + pps + upper(1) + lower(1)}));
}

// 64 slices in a row of 65 macroblocks, and a 65th for the row below: the first and the last slice meet only there.
TEST_F(H264Test, TellsSlicesApartBeyond64) {
  constexpr int kWidth = 65;
  constexpr uint32_t kWithinSlices = 2;
  Stream stream = Sps{.width = kWidth}.write() + Pps{}.write();
  for (uint32_t i = 0; i < 64; ++i) {
    // One macroblock per slice, except the last of the row, which takes two: 63 + 2 = 65. Only
    // slice 0 has the level 100.
    std::vector<uint8_t> levels(i == 63 ? 2 : 1, i == 0 ? 100 : 108);
    stream = stream + Slice{.first_mb = i, .levels = levels, .deblocking = kWithinSlices}.write();
  }
  const std::vector<uint8_t> row(kWidth, 108);
  stream = stream + Slice{.first_mb = kWidth, .levels = row, .deblocking = kWithinSlices}.write();
  Picture wide(QIMGP_CS_YUV420, 16 * kWidth, 32);
  ASSERT_EQ(decoder.decode(stream, wide), VORLEX_OK);
  // If slices were told apart modulo 64, slices 0 and 64 would count as one and the edge between
  // them would be filtered. The step from 100 to 108 must stay.
  EXPECT_EQ(*wide.at(0, 8, 15), 100);
  EXPECT_EQ(*wide.at(0, 8, 16), 108);
  EXPECT_EQ(*wide.at(0, 15, 8), 100);
}

TEST_F(H264Test, ScalesCrWithItsOwnOffset) {
  // One DC coefficient of 1 for Cb and one for Cr. At QP 28 it scales to (256 << 4) >> 5 = 128 and
  // adds (128 + 32) >> 6 = 2; at 28 - 6 = 22 it scales to 64 and adds 1.
  const std::string chroma_dc_of_one = "0001000 1 1 1  1 0 1  1 0 1";
  const Stream slice = Slice{.more = chroma_dc_of_one}.write();
  ASSERT_EQ(decode(Sps{.width = 1, .height = 1}.write() + Pps{.qp = 28, .cr_offset = -6}.write() + slice), VORLEX_OK);
  EXPECT_EQ(*picture.at(1, 4, 4), 130);
  EXPECT_EQ(*picture.at(2, 4, 4), 129);
}

// One macroblock of Intra_16x16 DC prediction at QP 26, whose only level is its first DC coefficient; a level of L adds
// ((52 * L + 32) >> 6 + 32) >> 6 to 128. An escape of more than 15 ones is refused.
TEST_F(H264Test, ReadsLevelEscapesInCabac) {
  // A level minus one is sent as up to 14 ones, closed by a zero if there are fewer, and the rest
  // as an Exp-Golomb code. Level 14 is 13 ones and a zero, level 15 is 14 ones and an escape of 0,
  // and level 100 has an escape of 99 - 14 = 85.
  static constexpr int kPrefixOnes = 14;
  const auto decode_level = [this](int magnitude, int escape_ones = 0) {
    CabacWriter bins(26);
    bins.bin(3, 1).terminate(0).bin(6, 0).bin(7, 0).bin(9, 1).bin(10, 0);  // mb_type 3
    bins.bin(64, 0).bin(60, 0).bin(88, 1).bin(105, 1).bin(166, 1);         // modes, mb_qp_delta, one level
    bins.bin(228, magnitude > 1 ? 1 : 0);
    for (int ones = 1; ones < std::min(magnitude - 1, kPrefixOnes); ++ones) bins.bin(232, 1);
    if (magnitude > 1 && magnitude - 1 < kPrefixOnes) bins.bin(232, 0);
    if (escape_ones > 0) {
      for (int i = 0; i < escape_ones; ++i) bins.bypass(1);
    } else if (magnitude - 1 >= kPrefixOnes) {
      bins.bypass_exp_golomb(magnitude - 1 - kPrefixOnes);
    }
    bins.bypass(0).terminate(1);
    const int32_t result =
        decode(Sps{.width = 1, .height = 1}.write() + Pps{.cabac = true}.write() + Slice{.cabac = bins.bits()}.write());
    return result == VORLEX_OK ? *picture.at(0, 8, 8) : result;
  };
  EXPECT_EQ(decode_level(1), 129);
  EXPECT_EQ(decode_level(14), 139);
  EXPECT_EQ(decode_level(15), 140);
  EXPECT_EQ(decode_level(16), 141);
  EXPECT_EQ(decode_level(100), 209);
  EXPECT_EQ(decode_level(15, 16), VORLEX_ERR_DECODE);
}

TEST_F(H264Test, TurnsLengthsIntoStartCodes) {
  Stream input;
  for (const Stream& nal : {Sps{}.write(), Pps{}.write(), kWhole})
    input = input + length_prefixed({nal.begin() + 4, nal.end()});
  const Stream after = length_prefixed({0x62, 1});
  input = input + after;

  void* context = q264td_create(VORLEXD_SF_LENGTH, nullptr, nullptr, nullptr);
  const vorlexd_bs in = {input.data(), 0, static_cast<int32_t>(input.size())};
  // A call refused for its arguments must leave the input alone, or the next call would read start
  // codes as lengths.
  EXPECT_EQ(q264td_decode(context, &in, nullptr, nullptr, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(q264td_decode(context, &in, &decoder.opts, picture.img(), nullptr), VORLEX_OK);
  q264td_delete(context);
  // Each length is overwritten with a start code in the caller's buffer, which works in place
  // because both take four bytes. The unit after the finished picture keeps its length.
  EXPECT_EQ(input, kSets + kWhole + after);

  decoder = Decoder(VORLEXD_CODEC_H264, VORLEXD_SF_FRAMED);
  // A length of 0 and a length beyond the input are format errors, but a length with nothing at
  // all behind it means that data is still to come.
  EXPECT_EQ(decode({0, 0, 0, 0, 0x65}), VORLEX_ERR_FORMAT);
  EXPECT_EQ(decode({0, 0, 0, 2, 0x65}), VORLEX_ERR_FORMAT);
  EXPECT_EQ(decode({0, 0, 0, 1}), VORLEX_ERR_NEED_DATA);
}

TEST_F(H264Test, DoesNotTakeACutSliceForAPicture) {
  for (const char* name : {"h264-cabac-cropped", "h264-cabac-pcm", "h264-cavlc-matrices"}) {
    const Stream stream = fixture(name).stream();
    // The step grows with the size, from 1 byte below 16 to 11 bytes at 160, which keeps the
    // number of decodes small for long streams.
    for (size_t size = 1; size + 8 < stream.size(); size += 1 + size / 16) {
      EXPECT_NE(decode({stream.begin(), stream.begin() + size}), VORLEX_OK) << name << " cut to " << size;
    }
  }
}

TEST_F(H264Test, RecoversFromEachFailedAllocation) {
  const Stream stream = Sps{}.write() + Pps{.dispersed = true}.write() + Slice{.levels = {0, 4}}.write();
  for_each_failed_allocation([] { return Decoder(VORLEXD_CODEC_H264, VORLEXD_SF_START_CODE); },
                             [&](Decoder& fresh, const HeapWatch& heap) {
                               const int32_t result = fresh.decode(stream, nullptr);
                               if (!heap.has_failed()) return;
                               // A failed allocation comes out as a decoding error. The same
                               // handle must then decode the input, with 128 in the two
                               // macroblocks of the slice group that never comes.
                               EXPECT_EQ(result, VORLEX_ERR_DECODE);
                               EXPECT_EQ(fresh.decode(stream, picture), VORLEX_OK);
                               EXPECT_THAT(levels(), ElementsAre(0, 128, 128, 4));
                             });
}

TEST_F(H264Test, TheLargestSizeOfTheSequenceEndsInACode) {
  EXPECT_EQ(decode(Sps{.width = UINT32_MAX, .height = UINT32_MAX}.write() + Pps{}.write() + kWhole), VORLEX_ERR_DECODE);
  // 1023 * 136 = 139128 macroblocks are accepted, so the four of kWhole leave the picture
  // unfinished, which is a need for data and not a refusal.
  EXPECT_EQ(decode(Sps{.width = 1023, .height = 136}.write() + Pps{}.write() + kWhole), VORLEX_ERR_NEED_DATA);
}

}  // namespace
}  // namespace vorlex::test::h264
