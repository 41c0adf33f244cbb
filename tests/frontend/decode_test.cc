// The whole road from a codec's picture to the destination, with a codec that delivers a given picture.
#include <gmock/gmock.h>

#include <cstring>

#include "frontend/handle.h"
#include "frontend/output/fit.h"
#include "imgproc/picture.h"
#include "tests/support/failed_allocations.h"
#include "tests/support/log.h"
#include "tests/support/picture.h"
#include "tests/support/tiled_picture.h"

namespace vorlex::test {
namespace {

using testing::ElementsAre;

// Both keep the ratio: without the crop flag the picture shrinks and leaves bars, with it the
// source is cut to the destination's shape.
constexpr uint32_t kLetterbox = VORLEXD_FIT_KEEP_RATIO;
constexpr uint32_t kFill = VORLEXD_FIT_KEEP_RATIO | VORLEXD_FIT_CROP;

struct StubContext : Tagged<0x54455354> {};

// Its input is a picture descriptor; any other size of input is a damaged stream.
constexpr vorlexd_codec kStubCodec = {
    [](int32_t format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) -> void* {
      // Format 1 is refused so that the handle's test can make the codec's side of create_handle
      // fail.
      return format == 0 ? create_context<StubContext>(err) : refuse(err, VORLEX_ERR_INVALID);
    },
    [](void*, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) -> int32_t {
      if (in->size != sizeof(qimgp_img)) return VORLEX_ERR_DECODE;
      // Copies the descriptor out of the input, but its plane pointers still lead to the test's
      // picture, which has to live through the call.
      const auto picture = load_le<qimgp_img>(in->data);
      return deliver_picture(picture, size_of(picture), opts, dst, info);
    },
    delete_context<StubContext>};

class Decode : public testing::Test {
 protected:
  ~Decode() override {
    vorlexd_delete(handle_);
    EXPECT_EQ(heap_.live_bytes, 0);
  }

  int32_t decode(qimgp_img source, qimgp_img* dst, int32_t size = sizeof(qimgp_img)) {
    const vorlexd_bs in = {reinterpret_cast<uint8_t*>(&source), 0, size};
    // A field that the call leaves alone shows up as 0x77777777 in info().
    std::memset(&info_, 0x77, sizeof info_);
    return vorlexd_decode(handle_, &in, &opts_, dst, &info_);
  }

  std::array<int32_t, 7> info() const { return load_le<std::array<int32_t, 7>>(&info_); }

  // Declared before handle_, so that the watch already runs when the handle is created and the
  // destructor can check that everything was freed.
  HeapWatch heap_;
  vorlexd_handle* handle_ = create_handle(kStubCodec, 0, 0, nullptr);
  vorlexd_opts opts_ = {};
  vorlexd_info info_ = {};
};

// Scales and converts a part of the source by itself, and pastes that into a window of the destination.
void draw(const Picture& source, const Window& part, const Picture& dst, const Window& window,
          decltype(qimgp_csc)* convert = qimgp_csc) {
  const qimgp_img cropped = yuv420_window(*source.img(), part);
  Picture scaled(QIMGP_CS_YUV420, window.size.width, window.size.height);
  Picture converted(dst.img()->cs, window.size.width, window.size.height);
  // The scaled picture has to carry the option into the conversion, since converted is left with
  // its own.
  scaled.img()->option = dst.img()->option;
  ASSERT_EQ(qimgp_rsz(&cropped, scaled.img()), 0);
  ASSERT_EQ((dst.img()->cs == QIMGP_CS_YUV420 ? qimgp_cpy : convert)(scaled.img(), converted.img()), 0);
  for (int p = 0; p < dst.planes(); ++p) {
    // A plane as wide as the picture takes the offset as it is, a narrower one half of it. The two
    // directions are decided apart, because 4:2:2 halves x but not y.
    const int x = dst.width(p) == dst.width() ? window.x : window.x / 2;
    const int y = dst.height(p) == dst.height() ? window.y : window.y / 2;
    for (int row = 0; row < converted.height(p); ++row) {
      std::copy(converted.at(p, 0, row), converted.at(p, converted.width(p), row), dst.at(p, x, y + row));
    }
  }
}

TEST_F(Decode, FitsThePictureIntoEveryKindOfDestination) {
  constexpr Size kWide = {1920, 1080}, kTall = {720, 1280}, kFrame = {320, 240};
  // Fitted sides and offsets go down to even: 720 by 1280 at 240 rows is 135 wide, so 134, and
  // (320 - 134) / 2 = 93 becomes 92. A flag for the direction without bars does nothing, and left
  // and top win over right and bottom. VORLEXD_FIT_CROP takes effect when the ratio is kept: 1080
  // * 320 / 240 = 1440 columns remain of 1920, so 240 go on each side.
  const struct {
    Size source, frame;
    uint32_t flags;
    Window part, window;
  } cases[] = {
      {kWide, kFrame, VORLEXD_FIT_CROP, {0, 0, kWide}, {0, 0, kFrame}},
      {kWide, kFrame, kLetterbox | VORLEXD_FIT_LEFT, {0, 0, kWide}, {0, 30, {320, 180}}},
      {kWide, kFrame, kLetterbox | VORLEXD_FIT_BOTTOM, {0, 0, kWide}, {0, 60, {320, 180}}},
      {kWide, kFrame, kLetterbox | VORLEXD_FIT_BOTTOM | VORLEXD_FIT_TOP, {0, 0, kWide}, {0, 0, {320, 180}}},
      {kTall, kFrame, kLetterbox, {0, 0, kTall}, {92, 0, {134, 240}}},
      {kTall, kFrame, kLetterbox | VORLEXD_FIT_RIGHT, {0, 0, kTall}, {186, 0, {134, 240}}},
      {kTall, kFrame, kLetterbox | VORLEXD_FIT_RIGHT | VORLEXD_FIT_LEFT, {0, 0, kTall}, {0, 0, {134, 240}}},
      {{176, 144}, {100, 100}, kLetterbox, {0, 0, {176, 144}}, {0, 10, {100, 80}}},
      {{202, 150}, {101, 75}, kLetterbox, {0, 0, {202, 150}}, {0, 0, {100, 74}}},
      {{20, 10}, {81, 81}, kLetterbox, {0, 0, {20, 10}}, {0, 20, {80, 40}}},
      {kWide, kFrame, kFill | VORLEXD_FIT_PACK, {240, 0, {1440, 1080}}, {0, 0, kFrame}},
      {kTall, kFrame, kFill, {0, 370, {720, 540}}, {0, 0, kFrame}},
  };
  for (const auto& c : cases) {
    Picture source(QIMGP_CS_YUV420, c.source.width, c.source.height, 2);
    source.randomise();
    for (const int cs : {QIMGP_CS_YUV420, QIMGP_CS_RGBA8888, QIMGP_CS_BGR888, QIMGP_CS_RGB565, QIMGP_CS_YV12,
                         QIMGP_CS_NV21, QIMGP_CS_YUV422N}) {
      SCOPED_TRACE(testing::Message() << "case " << &c - cases << ", format " << cs);
      Picture dst(cs, c.frame.width, c.frame.height, 4), expected(cs, c.frame.width, c.frame.height, 4);
      dst.img()->option = expected.img()->option = QIMGP_OPT_MOD1;
      draw(source, c.part, expected, c.window);
      opts_.flags = c.flags;
      ASSERT_EQ(decode(*source.img(), dst.img()), VORLEX_OK);
      // Both pictures started with the same fill, so this also proves that the bars were left
      // alone.
      EXPECT_EQ(dst.difference_from(expected), "");
      EXPECT_THAT(info(), ElementsAre(c.source.width, c.source.height, 1, c.window.size.width, c.window.size.height,
                                      c.window.x, c.window.y));
      EXPECT_EQ(opts_.flags, c.flags);
    }
  }
}

// Codecs that round their chroma sides down leave the destination's last chroma column and row to the fit step.
TEST_F(Decode, RepeatsTheLastChromaOfAnOddPictureCopiedUnscaled) {
  Picture source(QIMGP_CS_YUV420, 9, 7), dst(QIMGP_CS_YUV420, 9, 7);
  source.randomise();
  for (const int p : {1, 2}) {
    // A destination of 9 by 7 needs 5 by 4 chroma samples. The source's memory still holds random
    // ones in the fifth column and fourth row, so reading those instead of repeating the last
    // valid ones would be noticed.
    source.img()->width[p] = 4;
    source.img()->height[p] = 3;
  }
  ASSERT_EQ(decode(*source.img(), dst.img()), VORLEX_OK);
  for (const int p : {1, 2}) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(*dst.at(p, x, y), *source.at(p, std::min(x, 3), std::min(y, 2))) << p << " " << x << " " << y;
      }
    }
  }
}

TEST_F(Decode, DithersSixteenBitRgbWithoutTouchingTheBars) {
  Picture source(QIMGP_CS_YUV420, 90, 160);
  source.randomise();
  opts_.flags = kLetterbox;
  opts_.dither = 1;
  for (const int cs : {QIMGP_CS_RGB565, QIMGP_CS_BGR565, QIMGP_CS_RGB888}) {
    Picture dst(cs, 100, 80), expected(cs, 100, 80);
    // At 80 rows the picture is 45 wide, so 44, with 28 columns on each side. RGB888 must match
    // the plain conversion although dither is set.
    draw(source, {0, 0, {90, 160}}, expected, {28, 0, {44, 80}}, is_rgb565(cs) ? qimgp_csc_dither : qimgp_csc);
    ASSERT_EQ(decode(*source.img(), dst.img()), VORLEX_OK);
    EXPECT_EQ(dst.difference_from(expected), "") << cs;
  }
}

TEST_F(Decode, KeepsToTheWindowOfTiledAndOddDestinations) {
  Picture source(QIMGP_CS_YUV420, 200, 50);
  source.randomise();
  for (const Size frame : {Size{160, 96}, Size{131, 65}, Size{75, 39}}) {
    for (const uint32_t flags : {0U, kLetterbox}) {
      Picture nv12(QIMGP_CS_NV12, frame.width, frame.height);
      // Tiles and nv12 start with the same random contents. nv12 is drawn on later and tiled again
      // for the comparison, so a write outside the window shows. Letterboxed into 160 by 96, the
      // source covers rows 28 to 67, which begin and end inside a 32-row tile.
      TiledPicture tiles(QIMGP_CS_T64X32, nv12.randomise(2));
      opts_.flags = flags;
      ASSERT_EQ(decode(*source.img(), tiles.img()), VORLEX_OK);
      const Window window = {info_.out_x, info_.out_y, {info_.out_width, info_.out_height}};
      draw(source, {0, 0, {200, 50}}, nv12, window);
      EXPECT_TRUE(tiles == TiledPicture(QIMGP_CS_T64X32, nv12)) << frame.width << ", " << flags;

      Picture dst(QIMGP_CS_YUV422N, frame.width, frame.height, 3);
      Picture expected(QIMGP_CS_YUV422N, frame.width, frame.height, 3);
      // Uses the window reported for the tiled destination, so equal sizes must be fitted alike in
      // both formats.
      draw(source, {0, 0, {200, 50}}, expected, window);
      ASSERT_EQ(decode(*source.img(), dst.img()), VORLEX_OK);
      EXPECT_EQ(dst.difference_from(expected), "") << frame.width << ", " << flags;
    }
  }
}

TEST_F(Decode, TrimsTheSourcePacksTheRowsAndLogsTheConversion) {
  Picture source(QIMGP_CS_YUV420, 176, 144), dst(QIMGP_CS_RGBA8888, 64, 48), expected(QIMGP_CS_RGBA8888, 32, 48);
  draw(source.randomise(), {0, 0, {100, 144}}, expected, {0, 0, {32, 48}});
  // The source is trimmed to 100 by 144, which at 48 rows is 33 wide, so 32.
  opts_ = {100, 144, kLetterbox | VORLEXD_FIT_PACK | VORLEXD_FIT_RIGHT, 0};
  const LogCapture log;
  ASSERT_EQ(decode(*source.img(), dst.img()), VORLEX_OK);
  EXPECT_EQ(opts_.flags, 0x4904U);
  // Packing puts the 32 pixel rows one behind another from the start of the buffer, even with
  // VORLEXD_FIT_RIGHT. They take 32 * 48 * 4 = 6144 bytes, half of the destination, and the other
  // half must stay as it was.
  std::vector<uint8_t> packed = expected.pixels();
  packed.resize(2 * packed.size(), Picture::kUntouched);
  EXPECT_EQ(dst.pixels(), packed);
  EXPECT_THAT(log.lines, ElementsAre("VORLEXD: vorlexd_decode: src cs[1], dst cs[500]"));
}

TEST_F(Decode, NeverShowsWhatTheHeapHeld) {
  Picture source(QIMGP_CS_YUV420, 17, 9), first(QIMGP_CS_RGBA8888, 17, 9), second(QIMGP_CS_RGBA8888, 17, 9);
  qimgp_img rounded_down = *source.img();
  for (const int p : {1, 2}) --rounded_down.width[p], --rounded_down.height[p];
  ASSERT_EQ(decode(rounded_down, first.img()), VORLEX_OK);
  {
    // The heap's contents differ from those of the first call, so a pixel made from samples that
    // were never written would differ too.
    HeapWatch zeros(0);
    ASSERT_EQ(decode(rounded_down, second.img()), VORLEX_OK);
  }
  EXPECT_EQ(first.difference_from(second), "");

  // Cropping this source to this shape leaves nothing of it.
  Picture sliver(QIMGP_CS_YUV420, 16, 2), planar(QIMGP_CS_YUV420, 8, 100), rgba(QIMGP_CS_RGBA8888, 8, 100);
  // The crop would be 2 * 8 / 100 columns wide, which is 0. The planar destination succeeds with
  // nothing drawn, while the conversion to RGBA reports an error.
  opts_.flags = kFill;
  EXPECT_EQ(decode(*sliver.img(), planar.img()), VORLEX_OK);
  EXPECT_EQ(decode(*sliver.img(), rgba.img()), VORLEX_ERR_CSC);
  EXPECT_TRUE(planar.is_untouched() && rgba.is_untouched());
}

TEST_F(Decode, ReportsFailuresWithTheInformationThatIsKnown) {
  Picture source(QIMGP_CS_YUV420, 100, 50), dst(QIMGP_CS_RGBA8888, 200, 100), narrow(QIMGP_CS_RGBA8888, 7, 20);
  // Without a destination the call still succeeds and tells the picture's size.
  EXPECT_EQ(decode(*source.img(), nullptr), VORLEX_OK);
  EXPECT_THAT(info(), ElementsAre(100, 50, 1, 0, 0, 0, 0));
  // One byte is no descriptor, so the codec fails, but the destination's size is reported all the
  // same.
  EXPECT_EQ(decode(*source.img(), dst.img(), 1), VORLEX_ERR_DECODE);
  EXPECT_THAT(info(), ElementsAre(0, 0, 0, 200, 100, 0, 0));
  EXPECT_EQ(decode(*source.img(), narrow.img()), VORLEX_ERR_CSC);
  EXPECT_THAT(info(), ElementsAre(100, 50, 1, 7, 20, 0, 0));
  EXPECT_EQ(vorlexd_decode(handle_, nullptr, &opts_, dst.img(), nullptr), VORLEX_ERR_INVALID);

  // Three planes of the temporary, then the scaler's scratch. The fixture's handle lives through every attempt.
  const int failed = for_each_failed_allocation([&](const HeapWatch& heap) {
    const int32_t result = decode(*source.img(), dst.img());
    // The run without a failure does write the picture, so it has to skip the checks below.
    if (!heap.has_failed()) return;
    EXPECT_EQ(result, VORLEX_ERR_NOMEM);
    EXPECT_TRUE(dst.is_untouched());
  });
  EXPECT_EQ(failed, 4);

  Picture line(QIMGP_CS_YUV420, 100, 1);
  // At one row the picture is 2 wide, and the row itself goes down to 0 because sides are even.
  // Such an empty window is no error; its x is (100 - 2) / 2 = 49, so 48.
  opts_.flags = kLetterbox;
  EXPECT_EQ(decode(*source.img(), line.img()), VORLEX_OK);
  EXPECT_THAT(info(), ElementsAre(100, 50, 1, 2, 0, 48, 0));
  line.img()->height[0] = INT32_MIN;
  EXPECT_EQ(decode(*source.img(), line.img()), VORLEX_ERR_NOMEM);
}

TEST(Handle, RefusesUnknownCodecsAndForeignPointers) {
  HeapWatch heap;
  int32_t err = 0;
  for (const int id : {INT32_MIN, 101, 108, 109, 112, 123}) {
    EXPECT_EQ(vorlexd_create(id, 0, &err), nullptr);
    // Resets err, so that a code from one round cannot pass for one that the next round failed to
    // set.
    EXPECT_EQ(std::exchange(err, 0), VORLEX_ERR_INVALID);
    EXPECT_EQ(vorlexd_create(id, 0, nullptr), nullptr);
  }
  EXPECT_EQ(create_handle(kStubCodec, 0, 1, &err), nullptr);
  EXPECT_EQ(err, VORLEX_ERR_INVALID);
  const int failed = for_each_failed_allocation([&](const HeapWatch& failing) {
    vorlexd_handle* handle = create_handle(kStubCodec, 0, 0, &err);
    if (!failing.has_failed()) {
      vorlexd_delete(handle);
      return;
    }
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(std::exchange(err, 0), VORLEX_ERR_NOMEM);
  });
  // One for the handle and one for the codec's context. When the second fails the first must be
  // released, which the check of live bytes covers.
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(heap.live_bytes, 0);

  // Lives on the stack, so vorlexd_delete must recognise it as foreign and not free it.
  StubContext other;
  for (auto* handle : {static_cast<vorlexd_handle*>(nullptr), reinterpret_cast<vorlexd_handle*>(&other)}) {
    const vorlexd_bs in = {};
    EXPECT_EQ(vorlexd_decode(handle, &in, nullptr, nullptr, nullptr), VORLEX_ERR_INVALID);
    vorlexd_delete(handle);
  }
}

}  // namespace
}  // namespace vorlex::test
