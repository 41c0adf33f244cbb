// The adapters over the real outside decoders.
#include <gmock/gmock.h>

#include "codecs/shared/framing.h"
#include "tests/support/cases.h"
#include "tests/support/heap.h"
#include "tests/support/log.h"
#include "vorlex/qimgp_csc.h"

namespace vorlex::test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

// The 10-bit samples that FFmpeg decodes a fixture to.
Picture ten_bit_picture(const Case& c) {
  // Each sample takes two bytes, hence the factor 2. A plane is copied as one run, so this counts
  // on the rows of a Picture lying back to back, and on the file holding the three planes in order
  // without gaps.
  Picture picture(QIMGP_CS_YUV420P16, c.width, c.height);
  const Stream samples = read_file(c.folder + "/pictures/" + c.name + ".yuv10");
  auto from = samples.begin();
  for (int p = 0; p < 3; ++p) {
    std::copy_n(from, 2 * picture.width(p) * picture.height(p), picture.at(p, 0, 0));
    from += 2 * picture.width(p) * picture.height(p);
  }
  return picture;
}

TEST(Adapters, ToneMapHdrAsTheStreamAndTheDestinationSay) {
  const std::string hdr = "vorlex_h265: Start converting HDR10 thumbnail extraction";
  const std::string sdr = "vorlex_h265: Start SDR thumbnail extraction";
  // A type of 0 stands for a plain cut to 8 bits, any other type for tone mapping. The
  // destination's word alone does not decide: vp9-bt2020 is mapped with tonemap 0, while
  // vp9-10-bit is not mapped with tonemap 1.
  const struct {
    const char* name;
    int tonemap, type, option;
    std::vector<std::string> lines;
  } cases[] = {
      {"hevc-hdr10", 1, QIMGP_HDR_PQ, QIMGP_OPT_PEAK, {hdr, "vorlex_h265: owner = 1, mastering lumi = 4000"}},
      {"hevc-hdr10", 0, 0, 0, {sdr}},
      {"hevc-hlg", 1, QIMGP_HDR_HLG, QIMGP_OPT_PEAK, {hdr, "vorlex_h265: owner = 1, mastering lumi = 0"}},
      {"hevc-hlg-by-sei", 1, QIMGP_HDR_HLG, QIMGP_OPT_PEAK, {hdr}},
      {"vp9-bt2020", 0, QIMGP_HDR_PQ, 0, {"QIMGP_HDR: final nit : 1000\n"}},
      {"vp9-10-bit", 1, 0, 0, {}},
      {"av1-10-bit", 1, 0, 0, {}},
      {"vp9-10-bit-tiny", 1, 0, 0, {}},
      {"av1-10-bit-tiny", 1, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Case stream = fixture(c.name);
    Picture source = ten_bit_picture(stream);
    Picture expected(QIMGP_CS_YUV420, stream.width, stream.height);
    source.img()->option = c.option;
    if (c.type != 0) {
      qimgp_hdr_to_sdr(source.img(), expected.img(), c.type);
    } else {
      // The kernel, since qimgp_csc refuses a side below 8.
      const qimgp_img& from = *source.img();
      qimgp_img& to = *expected.img();
      qimgp_csc_yuv420Planar16_to_yuv420Planar(from.plane, from.width, from.height, from.stride, to.stride, to.plane);
    }

    // Whatever the heap held, every pixel comes out the same.
    for (const uint8_t fill : {0x00, 0xFF}) {
      HeapWatch heap(fill);
      const LogCapture log;
      Picture decoded(QIMGP_CS_YUV420, stream.width, stream.height);
      decoded.img()->tonemap = c.tonemap;
      ASSERT_EQ(Decoder(stream.codec_id, stream.stream_format).decode(stream.stream(), decoded), VORLEX_OK);
      EXPECT_EQ(decoded.difference_from(expected), "") << int{fill};
      // An empty list asks for nothing, so the 10-bit streams that are not mapped pass whatever
      // they log.
      EXPECT_THAT(log.lines, IsSupersetOf(c.lines));
    }
  }
}

// The kept decoder runs through a row of streams while a new one decodes each stream for
// comparison, so anything left from the previous stream shows as a difference. The first stream
// returns at the end of the row to cover the way back as well.
TEST(Adapters, DecodeAnotherStreamOnTheSameHandle) {
  for (const auto& names : {std::array{"hevc-three-frames", "hevc-hlg-by-sei", "hevc-hdr10", "hevc-three-frames"},
                            std::array{"vp9-odd", "vp9-bt2020", "vp9-10-bit", "vp9-odd"},
                            std::array{"av1-odd", "av1-monochrome", "av1-10-bit", "av1-odd"}}) {
    Decoder kept(fixture(names[0]).codec_id, fixture(names[0]).stream_format);
    for (const char* name : names) {
      const Case c = fixture(name);
      Picture decoded(QIMGP_CS_RGBA8888, 40, 30), expected(QIMGP_CS_RGBA8888, 40, 30);
      decoded.img()->tonemap = expected.img()->tonemap = 1;
      ASSERT_EQ(Decoder(c.codec_id, c.stream_format).decode(c.stream(), expected), VORLEX_OK) << name;
      ASSERT_EQ(kept.decode(c.stream(), decoded), VORLEX_OK) << name;
      EXPECT_EQ(decoded.difference_from(expected), "") << name;
    }
  }
}

TEST(Adapters, HevcKeepsParameterSetsButNoPartOfAFailedPicture) {
  const Case c = fixture("hevc-slices-length");
  const Stream whole = c.stream();
  Bytes slices = whole;
  // The unit type is the first byte after the length, shifted right by one: 0x40 gives 32, a video
  // parameter set. Types below 32 are slices, so the loop leaves `slices` at the first slice, with
  // the units before it taken off.
  for (Bytes unit; slices[kLengthPrefixBytes] >> 1 >= 32;) ASSERT_EQ(take_length_prefixed(slices, unit), VORLEX_OK);

  Decoder decoder(c.codec_id, c.stream_format);
  Picture decoded(QIMGP_CS_YUV420, c.width, c.height), expected(QIMGP_CS_YUV420, c.width, c.height);
  ASSERT_EQ(Decoder(c.codec_id, c.stream_format).decode(whole, expected), VORLEX_OK);
  EXPECT_EQ(decoder.decode(Bytes(whole).first(whole.size() - slices.size()), decoded), VORLEX_ERR_NEED_DATA);
  // Without its final byte the last unit is shorter than its length says, which is a format error
  // after earlier slices may already have been decoded.
  EXPECT_EQ(decoder.decode(slices.first(slices.size() - 1), decoded), VORLEX_ERR_FORMAT);
  // The slices come without parameter sets this time. They decode only if the handle kept the
  // sets, and match a new decoder's picture only if nothing of the failed attempt was left.
  ASSERT_EQ(decoder.decode(slices, decoded), VORLEX_OK);
  EXPECT_EQ(decoded.difference_from(expected), "");
}

// The end of a slice's data says nothing of where its CTBs end, so a slice that was cut short is decoded as far as
// its bits go, and the rest from zero bits.
TEST(Adapters, HevcDecodesACutSliceAsFarAsItGoesAndTheNextInputAfterIt) {
  const Case c = fixture("hevc-hdr10");
  const Stream whole = c.stream();
  const Stream cut(whole.begin(), whole.end() - 100);
  Picture of_cut(QIMGP_CS_YUV420, c.width, c.height), of_whole(QIMGP_CS_YUV420, c.width, c.height);
  ASSERT_EQ(Decoder(c.codec_id, c.stream_format).decode(cut, of_cut), VORLEX_OK);
  ASSERT_EQ(Decoder(c.codec_id, c.stream_format).decode(whole, of_whole), VORLEX_OK);
  // If the cut made no difference to the pixels, the comparisons below could not tell the two
  // pictures apart.
  EXPECT_NE(of_cut.difference_from(of_whole), "");

  Decoder decoder(c.codec_id, c.stream_format);
  Picture picture(QIMGP_CS_YUV420, c.width, c.height);
  // The input holds two pictures and the call returns the first, the cut one. What it leaves
  // behind must not disturb the next call, which has to show the whole picture.
  EXPECT_EQ(decoder.decode(cut + whole, picture), VORLEX_OK);
  EXPECT_EQ(picture.difference_from(of_cut), "");
  EXPECT_EQ(decoder.decode(whole, picture), VORLEX_OK);
  EXPECT_EQ(picture.difference_from(of_whole), "");
}

TEST(Adapters, HevcRefusesLumaAndChromaOfDifferentDepths) {
  const Stream three_frames = fixture("hevc-three-frames").stream();
  // The search starts at offset 4, past the start code that opens the stream, so it finds the
  // second one and the copy ends with the first unit.
  const Stream video_parameters(three_frames.begin(), three_frames.begin() + find_start_code(three_frames, 4));
  // 12-bit luma with 9-bit chroma, after a stray byte; then 14-bit luma with 10-bit chroma.
  const Stream streams[] = {
      {0x88, 0x00, 0x00, 0x01, 0x42, 0x01, 0x01, 0x01, 0x60, 0x00, 0x90, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03,
       0x00, 0x1E, 0xA0, 0x30, 0x81, 0x26, 0x65, 0x95, 0x25, 0x9A, 0x49, 0x32, 0xBF, 0xFC, 0x00, 0x00, 0x01, 0x44,
       0x01, 0xC1, 0x01, 0xAF, 0x1D, 0x80, 0xAE, 0x00, 0x00, 0x01, 0x28, 0x01, 0xAF, 0x1D, 0x80, 0xAE},
      {0x00, 0x00, 0x01, 0x42, 0x01, 0x01, 0x01, 0x60, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x03,
       0x00, 0x1E, 0xA0, 0x30, 0x81, 0x27, 0xE7, 0x65, 0x95, 0x9A, 0x49, 0x34, 0xFF, 0x00, 0x00, 0x01, 0x44,
       0x01, 0xC1, 0x01, 0xAF, 0x1D, 0x22, 0x40, 0x00, 0x00, 0x01, 0x28, 0x01, 0xAF, 0x00, 0xFF, 0xFF},
  };
  for (const Stream& stream : streams) {
    Picture picture(QIMGP_CS_YUV420, 16, 16);
    EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, VORLEXD_SF_START_CODE).decode(video_parameters + stream, picture),
              VORLEX_ERR_NEED_DATA);
    EXPECT_TRUE(picture.is_untouched());
  }
}

// A stream in length form without its nth slice.
Stream without_slice(const Stream& stream, int nth) {
  Stream kept;
  int slices = 0;
  for (Bytes input = stream, unit; take_length_prefixed(input, unit) == VORLEX_OK;) {
    const bool is_slice = unit[0] >> 1 < 32;
    // The count goes up only for slices, because || stops before slices++ on other units. With nth
    // 1, the slices numbered 0 and 2 stay, as does each unit that is no slice; an nth past the
    // last slice leaves nothing out.
    if (!is_slice || slices++ != nth) kept = kept + length_prefixed(Stream(unit.begin(), unit.end()));
  }
  return kept;
}

TEST(Adapters, HevcShowsMidGreyWhereNoSliceReachedWhateverTheHeapHeld) {
  // Three slices of two rows of CTBs each, with SAO; the picture cannot start without its first.
  constexpr int kSlices = 3;
  for (const char* name : {"hevc-sao-slices", "hevc-10-bit-sao-slices"}) {
    const Case c = fixture(name);
    for (int left_out = 0; left_out < kSlices; ++left_out) {
      SCOPED_TRACE(std::string(name) + " without slice " + std::to_string(left_out));
      const Stream stream = without_slice(c.stream(), left_out);
      std::vector<Picture> pictures;
      pictures.reserve(3);
      for (const uint8_t fill : {0x11, 0xCC, 0x55}) {
        HeapWatch heap(fill);
        Picture& picture = pictures.emplace_back(QIMGP_CS_YUV420, c.width, c.height);
        EXPECT_EQ(Decoder(c.codec_id, c.stream_format).decode(stream, picture),
                  left_out == 0 ? VORLEX_ERR_NEED_DATA : VORLEX_OK);
        // In the first round the picture is held against itself; the later fills are held against
        // the first.
        EXPECT_EQ(picture.difference_from(pictures.front()), "") << int{fill};
      }
      if (left_out == 0) continue;
      for (int p = 0; p < 3; ++p) {
        // Each slice covers a third of the rows in each plane. Leaving out slice 1 must give grey
        // from row `rows` up to, but not including, row 2 * rows, right to the edges of the band,
        // so no filter may carry the neighbours' samples into it.
        const int rows = pictures[0].height(p) / kSlices;
        for (int y = left_out * rows; y < (left_out + 1) * rows; ++y) {
          const uint8_t* row = pictures[0].at(p, 0, y);
          EXPECT_THAT(std::vector(row, row + pictures[0].width(p)), testing::Each(128))
              << "plane " << p << " row " << y;
        }
      }
    }
  }
}

// The first frame of a VP9 stream, decoded but not shown.
Stream hidden_vp9_key_frame() {
  constexpr int kShowFrame = 0x02;  // In the first byte of a profile 0 key frame.
  Stream stream = fixture("vp9-odd").stream();
  // The frame begins right behind the IVF frame header. Clearing the bit turns a first byte of
  // 0x82 into 0x80, which leaves the rest of the frame header as it was.
  stream.at(sizeof(vorlexd_ivf_hdr)) &= ~kShowFrame;
  return stream;
}

TEST(Adapters, RefuseWithTheirOwnCodes) {
  // The codes depend on the codec: 4:4:4 is VORLEX_ERR_UNSUPPORTED from VP9 but VORLEX_ERR_DECODE
  // from HEVC. For VP9, an input too short for a frame header needs data, whereas a whole header
  // with an empty frame is a format error.
  const struct {
    int codec_id;
    Stream stream;
    int result;
  } cases[] = {
      {VORLEXD_CODEC_VP9, {1, 0, 0, 0}, VORLEX_ERR_NEED_DATA},
      {VORLEXD_CODEC_VP9, ivf_framed({}), VORLEX_ERR_FORMAT},
      {VORLEXD_CODEC_VP9, ivf_framed({1, 2, 3}), VORLEX_ERR_DECODE},
      {VORLEXD_CODEC_VP9, hidden_vp9_key_frame(), VORLEX_ERR_DECODE},
      {VORLEXD_CODEC_VP9, fixture("vp9-444").stream(), VORLEX_ERR_UNSUPPORTED},
      {VORLEXD_CODEC_VP9, fixture("vp9-12-bit").stream(), VORLEX_ERR_UNSUPPORTED},
      {VORLEXD_CODEC_AV1, {}, VORLEX_ERR_INVALID},
      {VORLEXD_CODEC_AV1, ivf_framed({1, 2, 3}), VORLEX_ERR_DECODE},
      {VORLEXD_CODEC_AV1, fixture("av1-422").stream(), VORLEX_ERR_UNSUPPORTED},
      {VORLEXD_CODEC_HEVC, fixture("hevc-444").stream(), VORLEX_ERR_DECODE},
  };
  for (const auto& c : cases) {
    Picture picture(QIMGP_CS_YUV420, 16, 16);
    EXPECT_EQ(Decoder(c.codec_id, VORLEXD_SF_FRAMED).decode(c.stream, picture), c.result) << &c - cases;
    EXPECT_TRUE(picture.is_untouched());
    EXPECT_EQ(Decoder(c.codec_id, VORLEXD_SF_SIZED).create_result, VORLEX_ERR_INVALID);
  }
}

TEST(Adapters, TellTheSizeWithoutADestinationAndReportMissingMemory) {
  for (const char* name : {"vp9-bt2020", "av1-10-bit"}) {
    const Case c = fixture(name);
    HeapWatch heap;
    heap.fail_allocation(2);  // The handle's, then the context's.
    EXPECT_EQ(Decoder(c.codec_id, c.stream_format).create_result, VORLEX_ERR_NOMEM);
    Decoder decoder(c.codec_id, c.stream_format);
    // The next allocation falls in the decode call. The same handle must work straight afterwards,
    // so the failure may leave nothing half done.
    heap.fail_allocation(1);
    EXPECT_EQ(decoder.decode(c.stream(), nullptr), VORLEX_ERR_NOMEM);
    ASSERT_EQ(decoder.decode(c.stream(), nullptr), VORLEX_OK);
    EXPECT_THAT((std::array{decoder.info.width, decoder.info.height, decoder.info.produced}),
                ElementsAre(c.width, c.height, 1));
  }
}

}  // namespace
}  // namespace vorlex::test
