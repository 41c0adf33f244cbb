/*
 * Decodes frames built with Vp8Frame and checks pixels, return codes and heap use. The Vp8 tests
 * send framed streams of one or more frames through a decoder handle into a shared 32 by 32
 * picture, while the Vp8Exports tests hand single bare frames to the codec's own entries. Both
 * fixtures keep their decoder from call to call, so the order inside a test matters: an inter
 * frame shows what the latest key frame left.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "tests/codecs/vp8/frame_writer.h"
#include "tests/support/failed_allocations.h"
#include "vorlex/vp8.h"

namespace vorlex::test {
namespace {

using testing::_, testing::Each, testing::ElementsAre, testing::FieldsAre;
using vp8::kBPred, vp8::kDcPred, vp8::kHPred, vp8::kTmPred, vp8::kVPred;

struct Vp8 : testing::Test {
  Decoder decoder{VORLEXD_CODEC_VP8, VORLEXD_SF_FRAMED};
  Picture picture{QIMGP_CS_YUV420, 32, 32};

  int32_t decode(const Stream& stream) { return decoder.decode(stream, picture); }
  int first_pixel() const { return *picture.at(0, 0, 0); }

  std::vector<uint8_t> pixels_of(const Vp8Frame& frame) {
    EXPECT_EQ(decode(frame.framed()), VORLEX_OK);
    return picture.pixels();
  }
};

// Any bytes are a valid token partition.
Stream noise(size_t size) {
  Stream bytes(size);
  // The fixed seed makes equal sizes give equal bytes, which the comparisons between two frames
  // rely on.
  std::generate(bytes.begin(), bytes.end(), std::mt19937(7));
  return bytes;
}

Stream with_byte(Stream stream, size_t at, uint8_t value) {
  stream.at(at) = value;
  return stream;
}

Stream shortened(Stream stream, size_t bytes) {
  stream.resize(stream.size() - bytes);
  return stream;
}

const Stream kInter = Vp8Frame{.key_frame = false, .partitions = {noise(99)}}.framed();

TEST_F(Vp8, PredictsFromTheBorders) {
  // With no coefficients the prediction is the picture. The row above the frame counts as 127 and
  // the column to its left as 129; kTmPred gives left + above - corner, 129 + 127 - 127 in the top
  // row. Later macroblocks predict from these and keep the value.
  for (const auto& [mode, value] : {std::pair{kDcPred, 128}, {kVPred, 127}, {kHPred, 129}, {kTmPred, 129}}) {
    const std::vector<uint8_t> pixels = pixels_of({.mode = mode});
    EXPECT_THAT(std::span(pixels).first(32 * 32), Each(value)) << "mode " << int{mode};
  }
}

TEST_F(Vp8, SegmentsAndDeltasAmountToAPlainQuantiserAndLevel) {
  // Absolute values replace the frame's, others are added to its quantiser of 10 and its level.
  // The level is clamped before the deltas come in: 60 + 10 gives 63, and 63 - 40 is 23, where a
  // late clamp would give 30. A frame level of 0 turns the filter off even if the segment would
  // raise it to 30. The subblock delta counts for kBPred alone: 30 - 10 + 4 = 24.
  const struct {
    Vp8Frame frame;
    int quantiser;
    int level;
  } cases[] = {
      {{.segment = Vp8Segment{true, 3, 20}, .filter_level = 9}, 3, 20},
      {{.segment = Vp8Segment{true, -4, -5}, .filter_level = 9}, 0, 0},
      {{.segment = Vp8Segment{false, -4, 10}, .filter_level = 60, .intra_delta = -40}, 6, 23},
      {{.segment = Vp8Segment{false, 120, 30}, .filter_level = 0, .intra_delta = 9}, 127, 0},
      {{.filter_level = 30, .intra_delta = -10, .subblock_delta = 4}, 10, 20},
      {{.filter_level = 30, .intra_delta = -10, .subblock_delta = 4, .mode = kBPred}, 10, 24},
  };
  picture = Picture(QIMGP_CS_YUV420, 128, 128);
  for (auto [frame, quantiser, level] : cases) {
    frame.partitions = {noise(20000)};
    Vp8Frame plain = {
        .filter_level = level, .quantiser = quantiser, .mode = frame.mode, .partitions = frame.partitions};
    frame.width = frame.height = plain.width = plain.height = 128;
    const std::vector<uint8_t> pixels = pixels_of(frame);
    EXPECT_EQ(pixels, pixels_of(plain)) << "quantiser " << quantiser << ", level " << level;
    // Equality would also hold if the filter left no mark on these pixels, so a different level
    // has to change them.
    plain.filter_level = level == 0 ? 30 : level - 10;
    EXPECT_NE(pixels, pixels_of(plain)) << "The level does not show.";
  }
}

TEST_F(Vp8, PartitionsGoOnInZeros) {
  for (size_t size = 0; size < 20; ++size) {
    // The picture has two rows of macroblocks, which use partitions 0 and 1 whether there are two
    // or four. Zeros written out behind those two must change nothing, and partitions 2 and 3 must
    // not matter.
    EXPECT_EQ(pixels_of({.partitions = {noise(size), noise(size)}}),
              pixels_of({.partitions = {noise(size) + Stream(999), noise(size) + Stream(999), noise(9), {}}}))
        << size;
  }
}

TEST_F(Vp8, ShowsTheLatestKeyFrame) {
  const auto hidden = [](vp8::Mode mode) { return Vp8Frame{.shown = false, .mode = mode}.framed(); };
  const Stream hidden_inter = Vp8Frame{.key_frame = false, .shown = false}.framed();

  // Decoding runs on through the hidden frames and stops at the first shown one, so the nine 0xFF
  // bytes, which would read as a negative size, are not reached.
  ASSERT_EQ(decode(hidden(kVPred) + hidden(kHPred) + hidden_inter + kInter + Stream(9, 0xFF)), VORLEX_OK);
  EXPECT_EQ(picture.pixels(), pixels_of({.mode = kHPred}));

  // A key frame counts although its call fails, and a damaged one does not replace it.
  EXPECT_EQ(decode(hidden(kVPred)), VORLEX_ERR_NEED_DATA);
  // The missing byte belongs to the first partition. Had this key frame been taken, the width at
  // the end of the test would be 64.
  EXPECT_EQ(decode(ivf_framed(shortened(Vp8Frame{.width = 64}.bytes(), 1))), VORLEX_ERR_DECODE);
  EXPECT_EQ(decode(ivf_framed(shortened(Vp8Frame{.key_frame = false}.bytes(), 1))), VORLEX_ERR_DECODE);
  EXPECT_EQ(first_pixel(), 129);
  ASSERT_EQ(decode(kInter), VORLEX_OK);
  EXPECT_EQ(first_pixel(), 127);
  EXPECT_EQ(decoder.info.width, 32);
}

TEST_F(Vp8, SpendsNothingOnAKeyFrameThatCannotBeSeen) {
  HeapWatch heap;
  // The hidden picture alone would take 1024 * 1024 * 3 / 2 = 1,572,864 bytes. The next key frame
  // replaces it before anything is shown, so it need not be reconstructed.
  ASSERT_EQ(decode(Vp8Frame{.shown = false, .width = 1024, .height = 1024}.framed() + Vp8Frame{}.framed()), VORLEX_OK);
  EXPECT_LT(heap.peak_bytes, 100'000);
}

TEST_F(Vp8, AllocatesByThePictureAndNotByTheMacroblock) {
  // The number of allocations and the peak of the heap.
  const auto heap_for = [this](int width, int height) {
    Decoder fresh(VORLEXD_CODEC_VP8, VORLEXD_SF_FRAMED);
    HeapWatch heap;
    EXPECT_EQ(fresh.decode(Vp8Frame{.width = width, .height = height, .partitions = {noise(50000)}}.framed(), picture),
              VORLEX_OK);
    return std::pair(heap.allocations, heap.peak_bytes);
  };
  const auto [small_allocations, small_peak] = heap_for(64, 48);
  const auto [allocations, peak] = heap_for(1920, 1080);
  EXPECT_EQ(allocations, small_allocations);
  // The picture, 1920 by 1088 in 4:2:0, takes 3,133,440 bytes. Keeping 400 two-byte coefficients
  // for each of the 8160 macroblocks would add 6.5 MB and break the limit.
  EXPECT_LT(peak, 4'500'000);
}

TEST_F(Vp8, FollowsTheSizeOfEachKeyFrameAndIgnoresScaleAndVersion) {
  ASSERT_EQ(decode(Vp8Frame{.width = 16, .height = 16}.framed()), VORLEX_OK);
  // The top two bits of each side are the scaling hint; without them the frame is 100 by 60, which
  // the handle reports in whole macroblocks as 112 by 64.
  ASSERT_EQ(decode(Vp8Frame{.version = 5, .width = 0xC000 | 100, .height = 0x4000 | 60}.framed()), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(112, 64, 1, 32, 32, 0, 0));
  EXPECT_THAT(picture.pixels(), Each(128));
}

TEST_F(Vp8, RefusesDamagedInputAndStaysUsable) {
  const Stream good = Vp8Frame{}.bytes();
  // Ends in three 3-byte sizes and the bytes 1, 2 and 3, as the last partition has no size of its
  // own. Cutting one byte leaves the third partition short; cutting four reaches into the sizes.
  const Stream four_partitions = Vp8Frame{.partitions = {{1}, {2}, {3}, {}}}.bytes();
  const std::tuple<const char*, Stream, int32_t> cases[] = {
      {"four bytes", {9, 0, 0, 0}, VORLEX_ERR_NEED_DATA},
      {"size 0", Stream(20), VORLEX_ERR_FORMAT},
      {"negative size", Stream(20, 0xFF), VORLEX_ERR_FORMAT},
      {"past the input", shortened(ivf_framed(good), 1), VORLEX_ERR_FORMAT},
      {"inter frame first", kInter, VORLEX_ERR_DECODE},
      {"no tag", ivf_framed({0x10, 0}), VORLEX_ERR_DECODE},
      {"nine bytes", ivf_framed({0x10, 0, 0, 0x9D, 0x01, 0x2A, 16, 0, 16}), VORLEX_ERR_DECODE},
      {"start code", ivf_framed(with_byte(good, 5, 0x2B)), VORLEX_ERR_DECODE},
      {"width 0", Vp8Frame{.width = 0}.framed(), VORLEX_ERR_DECODE},
      {"height 0", Vp8Frame{.height = 0x4000}.framed(), VORLEX_ERR_DECODE},
      {"first partition", ivf_framed(shortened(good, 1)), VORLEX_ERR_DECODE},
      {"token partition", ivf_framed(shortened(four_partitions, 1)), VORLEX_ERR_DECODE},
      {"partition sizes", ivf_framed(shortened(four_partitions, 4)), VORLEX_ERR_DECODE},
  };
  for (const auto& [what, stream, result] : cases) EXPECT_EQ(decode(stream), result) << what;
  EXPECT_EQ(decoder.decode(ivf_framed(good), nullptr), VORLEX_ERR_DECODE);
  EXPECT_TRUE(picture.is_untouched());
  EXPECT_EQ(decode(ivf_framed(four_partitions)), VORLEX_OK);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_VP8, VORLEXD_SF_LENGTH).create_result, VORLEX_ERR_INVALID);
}

// The fixture's handle lives through every attempt, and each starts with a picture in it.
TEST_F(Vp8, HasNoPictureAfterMemoryRunsOut) {
  // The setup leaves a 16 wide picture and the attempt asks for a 32 wide one. If an allocation
  // fails, the old picture must be gone too, so the inter frame that follows has nothing to show.
  for_each_failed_allocation([&] { ASSERT_EQ(decode(Vp8Frame{.width = 16}.framed()), VORLEX_OK); },
                             [&](const HeapWatch& heap) {
                               const int32_t result = decode(Vp8Frame{}.framed());
                               if (!heap.has_failed()) return;
                               EXPECT_EQ(result, VORLEX_ERR_DECODE);
                               EXPECT_EQ(decode(kInter), VORLEX_ERR_DECODE);
                             },
                             Afterwards::kHeldByHandle);
}

TEST_F(Vp8, TheLargestSizeOfTheHeaderEndsInAPicture) {
  // The largest value of a 14-bit field. It rounds up to 16384, and the picture takes 402,653,184
  // bytes.
  EXPECT_EQ(decode(Vp8Frame{.width = 16383, .height = 16383}.framed()), VORLEX_OK);
  EXPECT_EQ(decoder.info.width, 16384);
}

struct Vp8Exports : testing::Test {
  ~Vp8Exports() override { qvp8td_delete(context); }

  int32_t decode(const Vp8Frame& frame) {
    bytes = frame.bytes();
    return qvp8td_bs(context, bytes.data(), static_cast<int32_t>(bytes.size()), &dst, &stat);
  }

  void* context = qvp8td_create(VORLEXD_SF_FRAMED, nullptr, nullptr, nullptr);
  Stream bytes;
  qimgp_img dst = {};
  // Starts with nines, so a field that the call leaves alone cannot pass for a written zero.
  qvp8td_stat stat = {9, 9, 9, {9, 9, 9}, 9};
};

TEST_F(Vp8Exports, FrameEntryReportsShownFrames) {
  EXPECT_EQ(decode({.key_frame = false}), VORLEX_ERR_DECODE);
  ASSERT_EQ(decode({.shown = false, .width = 100, .height = 60}), VORLEX_OK);
  EXPECT_THAT(stat, FieldsAre(0, 0, 0, Each(0), 0));
  ASSERT_EQ(decode({.key_frame = false}), VORLEX_OK);
  // The size is the header's 100 by 60, not rounded to macroblocks. The last field is 1 after this
  // inter frame and 0 after the key frame below.
  EXPECT_THAT(stat, FieldsAre(1, 100, 60, Each(0), 1));
  ASSERT_EQ(decode({.width = 17}), VORLEX_OK);
  EXPECT_THAT(stat, FieldsAre(1, 17, 32, Each(0), 0));

  HeapWatch heap;
  heap.fail_allocation(1);
  EXPECT_EQ(decode({.width = 64}), VORLEX_ERR_NOMEM);
}

TEST_F(Vp8Exports, EntriesCheckTheirArguments) {
  uint8_t data[16] = {};
  EXPECT_EQ(qvp8td_bs(nullptr, data, 16, &dst, &stat), VORLEX_ERR_INVALID);
  EXPECT_EQ(qvp8td_bs(data, data, 16, &dst, &stat), VORLEX_ERR_INVALID);
  EXPECT_EQ(qvp8td_bs(context, nullptr, 16, &dst, &stat), VORLEX_ERR_INVALID);
  EXPECT_EQ(qvp8td_bs(context, data, 0, &dst, &stat), VORLEX_ERR_INVALID);
  EXPECT_EQ(qvp8td_bs(context, data, 16, nullptr, &stat), VORLEX_ERR_INVALID);
  EXPECT_EQ(qvp8td_bs(context, data, 16, &dst, nullptr), VORLEX_ERR_NO_RESULT);

  const vorlexd_bs in = {data, 0, 16}, empty = {data, 0, 0};
  vorlexd_opts opts = {};
  EXPECT_EQ(qvp8td_decode(data, &in, &opts, &dst, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(qvp8td_decode(context, &empty, &opts, &dst, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(qvp8td_decode(context, &in, nullptr, &dst, nullptr), VORLEX_ERR_INVALID);
}

TEST_F(Vp8Exports, ReadsTheModesOfAnIntraMacroblockInAnInterFrame) {
  ASSERT_EQ(decode({}), VORLEX_OK);
  // Leaves the context's reader right behind the frame header, where write_inter_record put the
  // record that the next call reads. The key frame has to come first, or this frame is refused.
  ASSERT_EQ(decode({.key_frame = false}), VORLEX_OK);
  qvp8td_mb_info mb = {};
  // Not zero, to show that reading an intra macroblock clears the vector.
  mb.motion_vector[1] = 5;
  qvp8td_read_mb_modes_intra(context, &mb);
  EXPECT_THAT(mb, FieldsAre(kBPred, kVPred, _, _, _, _, Each(vp8::kBTm), ElementsAre(0, 0)));
}

}  // namespace
}  // namespace vorlex::test
