// MS-MPEG4 v3, WMV7 and WMV8: entry points, headers and exported kernels. tests/fixtures has their pictures.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "tests/support/bit_writer.h"
#include "tests/support/cases.h"
#include "tests/support/failed_allocations.h"
#include "vorlex/msmpeg4v3.h"
#include "vorlex/wmv7.h"
#include "vorlex/wmv8.h"

namespace vorlex::test {
namespace {

using testing::Each, testing::ElementsAre, testing::FieldsAre;

constexpr int kV3 = VORLEXD_CODEC_MSMPEG4V3;
constexpr int kWmv7 = VORLEXD_CODEC_WMV7;
constexpr int kWmv8 = VORLEXD_CODEC_WMV8;

Stream bits(const std::string& digits) { return BitWriter().put(digits).bytes(); }
Stream size(int width, int height) { return BitWriter().put(16, width).put(16, height).bytes(); }
Stream unit(const std::string& digits) { return length_prefixed(bits(digits)); }
Decoder decoder_of(int codec) { return {codec, codec == kWmv8 ? VORLEXD_SF_SIZED_SEQ : VORLEXD_SF_SIZED}; }

// The loop filter, X8 and sets per macroblock, each with the flag before it; then the slices.
Stream sequence(const char* flags = "00 00 00 001") { return BitWriter().put(16, 0).put(flags).bytes(); }

// Headers up to the choice of tables, and that of the first ones.
std::string v3(const char* quantiser = "00100", const char* slices = "10111") {
  // Two zero bits, then five of quantiser and five of slices. 10111 codes one slice and 11000 two,
  // and 10110 is refused.
  return std::string("00") + quantiser + slices;
}
std::string wmv7(const char* start = "00 00100 10111", const char* rate = "00000110010") {
  // With a rate of 50, as by default, the three table codes follow at once. At 51 the reader takes
  // one more flag first, so the case for it writes 1 0 in their place.
  return std::string(start) + "00000" + rate + "0";
}
std::string wmv8(const char* quantiser = "00100") { return std::string("0 0000000") + quantiser; }
const std::string kTables = "0 0 0";

// Macroblocks without ACs. In the second the first DC is 2 more than its prediction.
const std::string kFlat = "1 0 1111 00 00";
// Five bits code the difference of the first DC, and the three ones leave the other luma blocks at
// their prediction. With a DC scaler of 8 the 2 levels are 16, an eighth of which lifts the
// samples from 128 to 130.
const std::string kLighter = "1 0 00010 111 00 00";

// Rows that decode stand beside refused ones to mark the limits: a height of 4080, which is 255
// macroblocks, passes and 4081 doesn't. A length that is cut asks for more data, while a length of
// 0 or one beyond the data is an error of the format. A side of zero gives NOMEM for WMV8 and
// DECODE for the other two.
TEST(WindowsMedia, RefusesWhatItCannotDecode) {
  // Its first block is coded, and the run of an escape leaves it.
  const std::string long_run = "0 11 0  0110 0 1  0000011 00 1 111111 00000001 11111111 11111111";
  const Stream v3_picture = unit(v3() + kTables + kFlat);
  const Stream wmv8_picture = unit(wmv8() + kTables + kFlat);
  const Stream wmv8_prefix = size(16, 16) + sequence();
  const struct {
    int codec;
    Stream stream;
    int32_t result;
  } cases[] = {
      {kV3, {0, 16, 0}, VORLEX_ERR_NEED_DATA},
      {kV3, size(16, 16) + Stream{0, 0, 0, 1}, VORLEX_ERR_NEED_DATA},
      {kV3, size(16, 16) + Stream{0, 0, 0, 0, 1}, VORLEX_ERR_FORMAT},
      {kV3, size(16, 16) + Stream{0, 0, 0, 2, 1}, VORLEX_ERR_FORMAT},
      {kV3, size(0, 16) + v3_picture, VORLEX_ERR_DECODE},
      {kV3, size(16, 4081) + v3_picture, VORLEX_ERR_DECODE},
      {kV3, size(16, 4080) + v3_picture, VORLEX_OK},
      {kV3, size(16, 16) + unit("01 00100 10111" + kTables + kFlat), VORLEX_ERR_DECODE},
      {kV3, size(16, 16) + unit(v3("00100", "10110") + kTables + kFlat), VORLEX_ERR_DECODE},
      {kV3, size(16, 16) + unit(v3("00100", "11111") + kTables + kFlat), VORLEX_OK},
      {kV3, size(16, 16) + unit(v3() + long_run), VORLEX_ERR_DECODE},
      {kWmv7, size(16, 0) + unit(wmv7() + kTables + kFlat), VORLEX_ERR_DECODE},
      {kWmv7, size(16, 16) + unit(wmv7("10 00100 10111") + kTables + kFlat), VORLEX_ERR_DECODE},
      {kWmv7, size(16, 16) + unit(wmv7("00 00100 00001") + kTables + kFlat), VORLEX_ERR_DECODE},
      {kWmv7, size(16, 16) + unit("00 00100 10111"), VORLEX_ERR_DECODE},
      {kWmv8, size(16, 16) + Stream{0, 0, 0}, VORLEX_ERR_NEED_DATA},
      {kWmv8, wmv8_prefix, VORLEX_ERR_NEED_DATA},
      {kWmv8, wmv8_prefix + Stream{0, 0, 0, 0, 1}, VORLEX_ERR_FORMAT},
      {kWmv8, size(0, 16) + sequence() + wmv8_picture, VORLEX_ERR_NOMEM},
      {kWmv8, size(4081, 16) + sequence() + wmv8_picture, VORLEX_ERR_DECODE},
      {kWmv8, size(16, 16) + sequence("00 00 00 000") + wmv8_picture, VORLEX_ERR_DECODE},
      {kWmv8, wmv8_prefix + unit("1 0000000 00100" + kTables + kFlat), VORLEX_ERR_DECODE},
      {kWmv8, wmv8_prefix + unit(wmv8("00000") + kTables + kFlat), VORLEX_ERR_DECODE},
      {kWmv8, wmv8_prefix + unit(wmv8() + "11 1"), VORLEX_ERR_DECODE},
  };
  for (const auto& c : cases) EXPECT_EQ(decoder_of(c.codec).decode(c.stream, nullptr), c.result) << &c - cases;

  for (const int codec : {kV3, int{VORLEXD_CODEC_MSMPEG4V3_ALT}, kWmv7, kWmv8}) {
    EXPECT_EQ(decoder_of(codec).create_result, VORLEX_OK);
    EXPECT_EQ(Decoder(codec, codec == kWmv8 ? VORLEXD_SF_SIZED : VORLEXD_SF_SIZED_SEQ).create_result,
              VORLEX_ERR_INVALID);
  }
}

// Two macroblocks, one above the other: the first sample of each tells the scaler, and whether prediction was cut.
TEST(WindowsMedia, HeadersSteerScalersAndSlices) {
  // The lower macroblock codes no difference, so it shows what was predicted for it: 130 taken
  // over from above, or 128 when a slice starts there or the data ends after the first.
  const std::string body = kLighter + kFlat;
  const struct {
    int codec;
    Stream stream;
    int upper;
    int lower;
  } cases[] = {
      {kV3, unit(v3() + kTables + body), 130, 130},
      {kV3, unit(v3("00100", "11000") + kTables + body), 130, 128},
      {kV3, unit(v3("11111") + kTables + body), 138, 138},
      {kV3, unit(v3() + kTables + kLighter), 130, 128},
      {kWmv7, unit(wmv7("00 11111 11000") + kTables + body), 134, 134},
      {kWmv7, unit(wmv7("00 00100 10111", "00000110011") + "1 0" + body), 130, 130},
      {kWmv8, sequence() + unit(wmv8("11111") + "11 10 0" + body), 134, 134},
      {kWmv8, sequence("00 01 01 010") + unit(wmv8() + "0 0" + kTables + body), 130, 130},
      {kWmv8, sequence() + unit(wmv8() + kTables + kLighter), 130, 128},
  };
  // At quantiser 31 the same difference of 2 levels gives 138 for v3 and 134 for WMV7 and WMV8,
  // which tells their scalers apart. The slices field 010 of a WMV8 sequence doesn't cut the
  // prediction, so both samples stay 130.
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    Decoder decoder = decoder_of(c.codec);
    Picture picture(QIMGP_CS_YUV420, 12, 30);
    ASSERT_EQ(decoder.decode(size(12, 30) + c.stream, picture), VORLEX_OK);
    EXPECT_EQ(*picture.at(0, 0, 0), c.upper);
    EXPECT_EQ(*picture.at(0, 0, 16), c.lower);
    EXPECT_THAT(decoder.info, FieldsAre(16, 32, 1, 12, 30, 0, 0));
  }
}

// Where macroblock `index` of `picture` differs from that of `other`, or from grey when `other` is null.
bool macroblock_differs(const Picture& picture, const Picture* other, int index) {
  const int columns = (picture.width() + 15) / 16;
  for (int plane = 0; plane < 3; ++plane) {
    const int side = plane == 0 ? 16 : 8;
    const int left = index % columns * side;
    const int top = index / columns * side;
    for (int y = top; y < std::min(top + side, picture.height(plane)); ++y) {
      for (int x = left; x < std::min(left + side, picture.width(plane)); ++x) {
        if (*picture.at(plane, x, y) != (other != nullptr ? *other->at(plane, x, y) : 128)) return true;
      }
    }
  }
  return false;
}

// The macroblocks that the data holds whole are decoded, and the others grey.
TEST(WindowsMedia, PictureThatIsCutShortEndsInGrey) {
  for (const char* name :
       {"msmpeg4v3-encoded", "wmv7-encoded", "wmv8-encoded", "wmv8-noise-per-macroblock", "wmv8-x8-fine-weighted"}) {
    const Case c = fixture(name);
    const Stream whole = c.stream();
    Picture expected(QIMGP_CS_YUV420, c.width, c.height);
    ASSERT_EQ(decoder_of(c.codec_id).decode(whole, expected), VORLEX_OK);
    // Byte 6 comes after four bytes of size and the first 16 bits of the sequence. Its second bit
    // from the top is the loop filter, after the flag before it.
    const bool has_loop_filter = c.codec_id == kWmv8 && (whole[6] & 0x40) != 0;
    const auto frame = whole.begin() + (c.codec_id == kWmv8 ? 12 : 8);
    const int columns = (c.width + 15) / 16;
    const int macroblocks = columns * ((c.height + 15) / 16);
    bool ends_within_a_row = false;  // X8 codes two rows of blocks at a time, and still keeps what it has whole.
    for (int kept = 8; frame + kept < whole.end(); kept += kept < 40 ? 1 : 7) {
      const HeapWatch heap;
      Picture picture(QIMGP_CS_YUV420, c.width, c.height);
      // The cut data gets a length of its own. With the old one the stream would end inside its
      // unit, which is an error of the format and not a short picture.
      const Stream cut = Stream(whole.begin(), frame - 4) + length_prefixed(Stream(frame, frame + kept));
      ASSERT_EQ(decoder_of(c.codec_id).decode(cut, picture), VORLEX_OK) << name << kept;
      if (kept < 40) {
        EXPECT_THAT(Stream(picture.at(0, 0, c.height - 1), picture.at(0, c.width, c.height - 1)), Each(128))
            << name << kept;
      }
      if (has_loop_filter) continue;  // The filter reaches across the end.
      // The first scan passes the macroblocks equal to the full decoding, the second those that
      // are grey. A wrong macroblock between them, or a decoded one after the grey has begun,
      // stops the index short of the end.
      int index = 0;
      while (index < macroblocks && !macroblock_differs(picture, &expected, index)) ++index;
      ends_within_a_row |= index % columns != 0;
      while (index < macroblocks && !macroblock_differs(picture, nullptr, index)) ++index;
      EXPECT_EQ(index, macroblocks) << name << kept;
    }
    // Without this the test would also pass if the whole last row were dropped at each cut.
    EXPECT_TRUE(ends_within_a_row || has_loop_filter) << name;
  }
}

// The streams differ in size and in mode, and the handle lives through every attempt.
TEST(WindowsMedia, HandleOutlivesOtherStreamsAndFailedAllocations) {
  const Case c = fixture("wmv8-encoded");
  Picture expected(QIMGP_CS_YUV420, c.width, c.height);
  ASSERT_EQ(decoder_of(kWmv8).decode(c.stream(), expected), VORLEX_OK);
  Decoder decoder = decoder_of(kWmv8);
  // Each round first gives the handle a stream of another size and mode, so the decoding that
  // follows has to allocate again.
  const int failed = for_each_failed_allocation(
      [&] { ASSERT_EQ(decoder.decode(fixture("wmv8-x8-fine-weighted").stream(), nullptr), VORLEX_OK); },
      [&](const HeapWatch& heap) {
        const int32_t result = decoder.decode(c.stream(), nullptr);
        EXPECT_EQ(result, heap.has_failed() ? VORLEX_ERR_NOMEM : VORLEX_OK);
        Picture picture(QIMGP_CS_YUV420, c.width, c.height);
        ASSERT_EQ(decoder.decode(c.stream(), picture), VORLEX_OK);
        EXPECT_EQ(picture.difference_from(expected), "");
      },
      Afterwards::kHeldByHandle);
  EXPECT_EQ(failed, 2);
}

TEST(Wmv8, X8ModeDoesNotLastIntoASequenceWithoutIt) {
  Decoder decoder = decoder_of(kWmv8);
  ASSERT_EQ(decoder.decode(fixture("wmv8-x8-fine-weighted").stream(), nullptr), VORLEX_OK);
  Picture picture(QIMGP_CS_YUV420, 16, 16);
  // This sequence has the X8 flag clear, so its pictures carry no bit for the mode. If the mode
  // lasted, the first bit of the tables would be taken for it and the rest read out of step.
  ASSERT_EQ(decoder.decode(size(16, 16) + sequence() + unit(wmv8() + kTables + kLighter), picture), VORLEX_OK);
  EXPECT_EQ(*picture.at(0, 0, 0), 130);
}

// `prefix` gives a size of 10 by 12. Returns the status of the second picture after it.
template <class Status>
Status check_unit_entry(vorlexd_codec codec, int32_t (*entry)(void*, const uint8_t*, int32_t, uint32_t, Status*),
                        Stream prefix, const Stream& picture) {
  const bool has_sequence = prefix.size() > 4;
  const int32_t stream_format = has_sequence ? VORLEXD_SF_SIZED_SEQ : VORLEXD_SF_SIZED;
  {
    HeapWatch heap;
    heap.fail_allocation(1);
    int32_t err = 0;
    EXPECT_EQ(codec.create(stream_format, &err, nullptr, nullptr), nullptr);
    EXPECT_EQ(err, VORLEX_ERR_NOMEM);
  }
  void* context = codec.create(stream_format, nullptr, nullptr, nullptr);
  const auto length = static_cast<int32_t>(picture.size());
  Status status = {};
  // A value that the failed decoding below has to reset to 0.
  status.done = 7;
  // Zeroed memory that isn't a handle. The functions have to refuse it, and destroy has to leave
  // it alone, as it lies on the stack.
  uint64_t foreign[4] = {};
  EXPECT_EQ(entry(foreign, picture.data(), length, 0, &status), VORLEX_ERR_INVALID);
  EXPECT_EQ(entry(context, nullptr, length, 0, &status), VORLEX_ERR_INVALID);
  EXPECT_EQ(entry(context, picture.data(), 0, 0, &status), VORLEX_ERR_INVALID);
  if (has_sequence) {
    EXPECT_EQ(entry(context, &prefix[4], 4, 0, nullptr), VORLEX_OK);
  }
  EXPECT_EQ(entry(context, picture.data(), length, 0, nullptr), VORLEX_ERR_NO_RESULT);
  EXPECT_EQ(entry(context, picture.data(), length, 0, &status), VORLEX_ERR_DECODE);
  EXPECT_EQ(status.done, 0);

  vorlexd_opts opts = {};
  const vorlexd_bs in = {prefix.data(), 0, static_cast<int32_t>(prefix.size())};
  const vorlexd_bs no_data = {nullptr, 0, in.size};
  const vorlexd_bs no_bytes = {prefix.data(), 0, 0};
  EXPECT_EQ(codec.decode(context, &in, nullptr, nullptr, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(codec.decode(context, &no_data, &opts, nullptr, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(codec.decode(context, &no_bytes, &opts, nullptr, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(codec.decode(foreign, &in, &opts, nullptr, nullptr), VORLEX_ERR_INVALID);
  // The prefix holds no picture, but the handle keeps the size from it. That's why the same call
  // that failed above succeeds twice after this.
  EXPECT_EQ(codec.decode(context, &in, &opts, nullptr, nullptr), VORLEX_ERR_NEED_DATA);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(entry(context, picture.data(), length, 0, &status), VORLEX_OK);
  codec.destroy(foreign);
  codec.destroy(context);
  return status;
}

TEST(WindowsMedia, UnitEntries) {
  const std::string rest = kTables + kFlat + std::string(40, '1');
  EXPECT_THAT(
      check_unit_entry({qmp43td_create, qmp43td_decode, qmp43td_delete}, qmp43td_bs, size(10, 12), bits(v3() + rest)),
      FieldsAre(1, 10, 12, 6, 1, 0, 0));  // With the trailer.
  EXPECT_THAT(
      check_unit_entry({qwmv7td_create, qwmv7td_decode, qwmv7td_delete}, qwmv7td_bs, size(10, 12), bits(wmv7() + rest)),
      FieldsAre(1, 10, 12, 6, 1, 0));
  EXPECT_THAT(check_unit_entry({qwmv8td_create, qwmv8td_decode, qwmv8td_delete}, qwmv8td_bs, size(10, 12) + sequence(),
                               bits(wmv8() + rest)),
              FieldsAre(1, 10, 12, 4, 1, 0));
}

// `p` is the sample before the edge.
void filter_line(uint8_t* p, int step, int quantiser) {
  // Eight samples decide, from p[-3] to p[4], and the two at the edge change. With 10 before the
  // edge and 14 after it, across is 2 and beside 0; half is -2, the change is -10 / 8 = -1, and
  // the pair becomes 11 and 13.
  const auto activity = [=](int i) {
    return (2 * (p[i * step] - p[(i + 3) * step]) - 5 * (p[(i + 1) * step] - p[(i + 2) * step]) + 4) >> 3;
  };
  const int across = activity(-1);
  const int beside = std::min(std::abs(activity(-3)), std::abs(activity(1)));
  // A strong step is kept as part of the picture, and one no stronger than the activity on the
  // calmer side isn't filtered.
  if (std::abs(across) >= quantiser || std::abs(across) <= beside) return;
  // The change is held between 0 and half the step, so the two samples approach each other but
  // never pass.
  const int half = (p[0] - p[step]) / 2;
  const int change =
      std::clamp(5 * ((across < 0 ? -beside : beside) - across) / 8, std::min(half, 0), std::max(half, 0));
  p[0] -= change;
  p[step] += change;
}

TEST(Wmv8, LoopFilterTakesHorizontalEdgesFirst) {
  constexpr int kQuantiser = 8;
  const Case c = fixture("wmv8-noise-per-macroblock");
  Stream stream = c.stream();
  Picture expected(QIMGP_CS_YUV420, c.width, c.height);
  Picture by_kernels(QIMGP_CS_YUV420, c.width, c.height);
  Picture filtered(QIMGP_CS_YUV420, c.width, c.height);
  for (Picture* picture : {&expected, &by_kernels}) ASSERT_EQ(decoder_of(kWmv8).decode(stream, *picture), VORLEX_OK);
  // Sets the loop filter flag in the sequence. The stream is otherwise the same, so filtering the
  // first decoding must give the second.
  stream[6] |= 0x40;
  ASSERT_EQ(decoder_of(kWmv8).decode(stream, filtered), VORLEX_OK);
  ASSERT_NE(filtered.difference_from(expected), "");

  // All horizontal edges of a plane come before the vertical ones, whose filtering reads samples
  // that the first pass has changed. The other order can give other samples near the corners of
  // blocks.
  for (int plane = 0; plane < 3; ++plane) {
    const int stride = expected.img()->stride[plane];
    const int length = plane == 0 ? 16 : 8;
    for (int y = 7; y + 1 < expected.height(plane); y += 8) {
      for (int x = 0; x < expected.width(plane); ++x) {
        filter_line(expected.at(plane, x, y), stride, kQuantiser);
        if (x % length == 0) qwmv8t_df_hor(by_kernels.at(plane, x, y), kQuantiser, stride, length);
      }
    }
    for (int x = 7; x + 1 < expected.width(plane); x += 8) {
      for (int y = 0; y < expected.height(plane); ++y) {
        filter_line(expected.at(plane, x, y), 1, kQuantiser);
        if (y % length == 0) qwmv8t_df_ver(by_kernels.at(plane, x, y), kQuantiser, stride, length);
      }
    }
  }
  EXPECT_EQ(filtered.difference_from(expected), "");
  EXPECT_EQ(by_kernels.difference_from(expected), "");
}

using MacroblockBuffer = std::array<int16_t, 24 * 16>;

TEST(WindowsMedia, ExportedDequantisers) {
  // Rows are 16 wide with two blocks side by side, so index 8 is the first level of the second
  // block.
  const MacroblockBuffer levels = {3, 1, -1, 0, 5000, 0, 0, 0, 2};
  const auto probe = [&](auto dequantise, auto... arguments) {
    MacroblockBuffer b = levels;
    dequantise(b.data(), arguments...);
    return std::array{b[0], b[1], b[2], b[3], b[4], b[8]};
  };
  // A level of 1 at quantiser 4 becomes 1 * 8 + 3 = 11, and 5000 becomes 40003, which wraps in 16
  // bits. The DCs, 3 and 2, stay as they are in an intra macroblock.
  EXPECT_THAT(probe(qmp43t_dq_mb, 4, 1, 0), ElementsAre(3, 11, -11, 0, 40003 - 65536, 2));
  // Outside intra the last argument picks blocks: 16 is the second block, where 2 becomes 2 * 10 +
  // 5 = 25, and the first stays as it was.
  EXPECT_THAT(probe(qwmv7td_dq_mb, 5, 0, 16), ElementsAre(3, 1, -1, 0, 5000, 25));
  // WMV8 multiplies the DCs by the last argument, 3 * 9 = 27, and holds 40003 at 2047 instead of
  // wrapping.
  EXPECT_THAT(probe(qwmv8t_dq_mb, 4, 1, 0, 9), ElementsAre(27, 11, -11, 0, 2047, 18));
  EXPECT_THAT(probe(qwmv8t_dq_mb, 5, 0, 32, 9), ElementsAre(35, 15, -15, 0, 2047, 2));
}

TEST(Wmv8, ExportedTransformsAreInverseDcts) {
  const auto basis = [](int side, int frequency, int at) {
    return std::sqrt((frequency == 0 ? 1.0 : 2.0) / side) * std::cos((at + 0.5) * frequency * std::numbers::pi / side);
  };
  std::mt19937 random(1);
  MacroblockBuffer in;
  for (int16_t& value : in) value = static_cast<int16_t>(random() % 200 - 100);
  for (const auto& [transform, width, height] :
       {std::tuple{&qwmv8t_idct8x8, 8, 8}, std::tuple{&qwmv8t_idct8x4, 8, 4}, std::tuple{&qwmv8t_idct4x8, 4, 8}}) {
    MacroblockBuffer out = in;
    transform(out.data());
    // Nine rows of 16 reach past the block to the right and below, where the transform must leave
    // the buffer alone.
    for (int at = 0; at < 9 * 16; ++at) {
      double sum = 0;
      for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u) sum += in[v * 16 + u] * basis(width, u, at % 16) * basis(height, v, at / 16);
      }
      EXPECT_NEAR(out[at], at % 16 < width && at / 16 < height ? sum : in[at], 0.75) << width << height << at;
    }
  }
}

TEST(WindowsMedia, ExportedPredictorResets) {
  int16_t stores[3][7][8];
  qmp43td_acdc state = {{stores[0], stores[1], stores[2]}, {}};
  // The 9 marks what a reset hasn't touched, so the result shows both what was changed and what
  // was left.
  const auto dcs_after = [&](auto reset) {
    for (auto& plane : stores) {
      for (auto& entry : plane) std::ranges::fill(entry, 9);
    }
    for (auto& entry : state.left) std::ranges::fill(entry, 9);
    reset();
    return std::array{stores[0][2][0], stores[0][3][0], stores[0][4][0],  stores[0][4][7], stores[0][5][0],
                      stores[2][1][0], stores[2][2][0], state.left[1][0], state.left[2][0]};
  };
  // Macroblock 1 has the luma entries 3 and 4 and the chroma entry 2. Their DCs become 1024
  // divided by the scaler and rounded, 1024 / 46 = 22 and 1024 / 25 = 41, and the ACs behind them
  // 0.
  EXPECT_THAT(dcs_after([&] { qmp43td_acdc_inter(&state, 1, 46, 25); }), ElementsAre(9, 22, 22, 0, 9, 9, 41, 22, 41));

  // The middle of the second row of three, where the neighbour above and to the left is not intra.
  const uint32_t words[] = {0, 1 << 16, 0, 1 << 16};
  // With 7 only the entries above and to the left are zeroed: the second luma column of macroblock
  // 0 and its chroma.
  EXPECT_THAT(dcs_after([&] { qwmv8td_acdc_update_buf(&state, words, 7, 4, 1, 3); }),
              ElementsAre(0, 9, 9, 9, 9, 0, 9, 9, 9));
  // With 0 the entries above and those to the left become 0 as well. Entry 5, above to the right,
  // stays.
  EXPECT_THAT(dcs_after([&] { qwmv8td_acdc_update_buf(&state, words, 0, 4, 1, 3); }),
              ElementsAre(0, 0, 0, 0, 9, 0, 0, 0, 0));
}

TEST(WindowsMedia, TheLargestSizesOfTheStreamEndInAPictureOrACode) {
  for (const int codec : {kV3, kWmv7, kWmv8}) {
    const Stream picture = (codec == kWmv8 ? sequence() : Stream()) + unit((codec == kV3     ? v3()
                                                                            : codec == kWmv7 ? wmv7()
                                                                                             : wmv8()) +
                                                                           kTables + kFlat);
    // 4080 is 255 macroblocks each way. The data holds one macroblock, and the status is OK even
    // though the picture passed in is only 16 by 16.
    for (const auto& [width, height, result] : {std::tuple{65535, 65535, VORLEX_ERR_DECODE}, {4080, 4080, VORLEX_OK}}) {
      Picture decoded(QIMGP_CS_YUV420, 16, 16);
      EXPECT_EQ(decoder_of(codec).decode(size(width, height) + picture, decoded), result) << codec << ": " << width;
    }
  }
}

}  // namespace
}  // namespace vorlex::test
