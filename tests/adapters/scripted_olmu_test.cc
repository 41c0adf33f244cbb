// The HEVC adapter over an olmu that does as each test says and notes what it is asked.
#include <gmock/gmock.h>

#include <map>

#include "platform/olmu/olmu.h"
#include "tests/support/decoder.h"
#include "tests/support/heap.h"

namespace {

// One global script drives the olmu functions below: the tests set it, the functions read it and
// write back what they saw. The defaults describe an 8-bit SDR stream whose picture is ready after
// the first unit.
struct Script {
  int32_t init_result = 0;
  bool creates = true;
  int32_t decode_result = 0;
  int32_t consumed = 6;
  // Counts down by one in each olmud_decode, and a picture can be pulled once it is 0 or less.
  int units_before_picture = 1;
  std::map<int32_t, int32_t> properties = {
      {kOlmuIsHdr, 0}, {kOlmuBitDepth, 8}, {kOlmuMasteringNits, 0}, {kOlmuTransfer, 1}};
  int32_t format = kOlmuYuv420;
  bool obeys_eight_bits = false;   // Gives the format that 2420 asks for rather than `format`.
  bool ends_with_picture = false;  // The picture comes out only when the input is said to have ended.
  bool has_ended = false;

  std::string calls;
  std::vector<vorlex::test::Stream> units;
} script;

void note(const std::string& call) { script.calls += call + " "; }

}  // namespace

int32_t olmu_init() { return note("init"), script.init_result; }
void olmu_deinit() { note("deinit"); }
void olmud_delete(olmud*) { note("delete"); }

olmud* olmud_create(const olmud_create_params*, int32_t* err) {
  note("create");
  *err = 77;
  // The handle is only an address that is not null; no function here looks behind it. The error
  // word says 77 on success too, so the caller has to go by the pointer.
  return script.creates ? reinterpret_cast<olmud*>(&script) : nullptr;
}

int32_t olmud_decode(olmud*, const olmud_unit* unit, olmud_status* status) {
  script.units.emplace_back(unit->data, unit->data + unit->size);
  *status = {script.consumed, --script.units_before_picture <= 0 ? 0 : -1};
  return script.decode_result;
}

int32_t olmud_config(olmud*, int32_t id, int32_t* value, int32_t* size) {
  // The caller has to set the size to 4 before each call, because it is put to 0 here.
  EXPECT_EQ(std::exchange(*size, 0), 4);
  // An id with an entry in `properties` is a read and is noted as a bare number. Another id is a
  // write, noted with its value, such as 2420=1.
  const bool is_read = script.properties.contains(id);
  note(std::to_string(id) + (is_read ? "" : '=' + std::to_string(*value)));
  if (is_read) *value = script.properties[id];
  script.has_ended |= id == kOlmuEndOfInput;
  if (id == kOlmuEightBits && script.obeys_eight_bits) script.format = *value != 0 ? kOlmuYuv420 : kOlmuYuv420P16;
  // The result is -1 even when the value was handed over, so the tests pass only if the caller
  // does not depend on it.
  return -1;
}

int32_t olmud_pull(olmud*, olmud_picture** slot) {
  // Three rows of 10 bytes, enough for 5x3 samples of two bytes. The three planes point at the
  // same zeros, and both objects are static since the caller uses them after the return.
  static uint8_t samples[2 * 5 * 3];
  static olmud_picture picture;
  picture = {{},
             [](olmud_picture*) { note("release"); },
             5,
             3,
             {},
             script.format,
             {10, 6, 6},
             {},
             {samples, samples, samples}};
  note("pull");
  *slot = script.units_before_picture <= 0 || (script.ends_with_picture && script.has_ended) ? &picture : nullptr;
  return 0;
}

namespace vorlex::test {
namespace {

using testing::ElementsAre;

const Stream kTwoUnits = length_prefixed({7, 8}) + length_prefixed({9, 10});

class ScriptedOlmu : public testing::Test {
 protected:
  ScriptedOlmu() { script = {}; }
  ~ScriptedOlmu() override { EXPECT_EQ(heap_.live_bytes, 0); }

  HeapWatch heap_;
  Picture picture_{QIMGP_CS_YUV420, 5, 3};
};

TEST_F(ScriptedOlmu, UndoesAStartThatFails) {
  script.init_result = 1;
  EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, 0).create_result, VORLEX_ERR_FORMAT);
  EXPECT_EQ(script.calls, "init ");
  script = {};
  script.creates = false;
  EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, 0).create_result, VORLEX_ERR_FORMAT);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, -1).create_result, VORLEX_ERR_INVALID);
  // Neither the bad stream format nor the failed allocation gets as far as olmu_init, which is why
  // the calls below are only those of the decoder that could not be created.
  heap_.fail_allocation(2);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, 0).create_result, VORLEX_ERR_NOMEM);
  EXPECT_EQ(script.calls, "init create deinit ");
}

TEST_F(ScriptedOlmu, FeedsUnitsUntilThereIsAPicture) {
  script.units_before_picture = 2;
  {
    Decoder decoder(VORLEXD_CODEC_HEVC, VORLEXD_SF_LENGTH);
    EXPECT_EQ(decoder.create_result, VORLEX_OK);
    EXPECT_EQ(decoder.decode(kTwoUnits + kTwoUnits, picture_), VORLEX_OK);
    EXPECT_THAT((std::array{decoder.info.width, decoder.info.height, decoder.info.produced}), ElementsAre(5, 3, 1));
  }
  EXPECT_THAT(script.units, ElementsAre(Stream{0, 0, 0, 1, 7, 8}, Stream{0, 0, 0, 1, 9, 10}));
  // The properties are read once, after the second unit has given a picture, and not once per
  // unit. The picture is released within decode; delete and deinit follow when the decoder leaves
  // its scope.
  EXPECT_EQ(script.calls, "init create 416 419 417 2420=1 2202=1 pull release delete deinit ");

  script = {};
  script.units_before_picture = 2;
  // With start codes the whole rest of the input goes in and `consumed` says where to go on: 12
  // bytes first, then the last 6.
  EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, VORLEXD_SF_START_CODE).decode(kTwoUnits, nullptr), VORLEX_OK);
  EXPECT_THAT(script.units, ElementsAre(kTwoUnits, length_prefixed({9, 10})));
}

TEST_F(ScriptedOlmu, SaysOnceThatTheInputHasEndedAndPullsALastTime) {
  for (const bool ends_with_picture : {true, false}) {
    script = {};
    // Two units leave the count at 7, so a picture can only come by way of has_ended.
    script.units_before_picture = 9;
    script.ends_with_picture = ends_with_picture;
    Picture picture(QIMGP_CS_YUV420, 5, 3);
    Decoder decoder(VORLEXD_CODEC_HEVC, VORLEXD_SF_LENGTH);
    script.calls.clear();
    EXPECT_EQ(decoder.decode(kTwoUnits, picture), ends_with_picture ? VORLEX_OK : VORLEX_ERR_NEED_DATA);
    EXPECT_EQ(script.calls, ends_with_picture ? "9000=1 416 419 417 2420=1 2202=1 pull release "
                                              : "9000=1 416 419 417 2420=1 2202=1 pull ");
    EXPECT_EQ(picture.is_untouched(), !ends_with_picture);
  }
}

TEST_F(ScriptedOlmu, TakesTheToneMappingWordThroughAConversion) {
  script.properties[kOlmuIsHdr] = 1;
  script.properties[kOlmuBitDepth] = 10;
  script.obeys_eight_bits = true;
  for (const int tonemap : {1, 0}) {
    // Neither the layout nor the size is that of the 5x3 picture, so the word has to survive a
    // conversion. With tone mapping the adapter asks for the full depth by 2420=0, otherwise for 8
    // bits.
    Picture rgba(QIMGP_CS_RGBA8888, 8, 8);
    rgba.img()->tonemap = tonemap;
    script.calls.clear();
    EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, VORLEXD_SF_LENGTH).decode(kTwoUnits, rgba), VORLEX_OK);
    EXPECT_NE(script.calls.find(tonemap != 0 ? "2420=0" : "2420=1"), std::string::npos) << script.calls;
  }
}

TEST_F(ScriptedOlmu, ToneMapsAPictureOfAnySize) {
  script.properties[kOlmuIsHdr] = 1;
  script.properties[kOlmuBitDepth] = 10;
  script.format = kOlmuYuv420P16;
  picture_.img()->tonemap = 1;
  Decoder decoder(VORLEXD_CODEC_HEVC, VORLEXD_SF_LENGTH);
  script.calls.clear();
  heap_.fail_allocation(1);
  EXPECT_EQ(decoder.decode(kTwoUnits, picture_), VORLEX_ERR_NOMEM);
  // The allocation fails after the pull, and the picture must be released all the same.
  EXPECT_EQ(script.calls, "416 419 417 2420=0 2202=1 pull 418 release ");
  EXPECT_EQ(decoder.decode(kTwoUnits, picture_), VORLEX_OK);
  EXPECT_THAT(picture_.pixels(),
              testing::Each(testing::Not(testing::AnyOf(HeapWatch::kDefaultFill, Picture::kUntouched))));
}

TEST_F(ScriptedOlmu, FailsWithoutDrawing) {
  const struct {
    void (*prepare)();
    int stream_format;
    Stream stream;
    int result;
  } cases[] = {
      {[] { script.units_before_picture = 9; }, 1, kTwoUnits + Stream(4), VORLEX_ERR_NEED_DATA},
      {[] { script.units_before_picture = 99, script.consumed = 0; }, 0, kTwoUnits, VORLEX_ERR_NEED_DATA},
      {[] { script.units_before_picture = 9, script.consumed = 999; }, 0, kTwoUnits, VORLEX_ERR_NEED_DATA},
      {[] {}, 1, {0, 0, 0, 0, 1}, VORLEX_ERR_FORMAT},
      {[] {}, 2, {0, 0, 0, 2, 1}, VORLEX_ERR_FORMAT},
      {[] { script.decode_result = -1; }, 0, kTwoUnits, VORLEX_ERR_DECODE},
      {[] { script.format = kOlmuYuv420P16; }, 0, kTwoUnits, VORLEX_ERR_DECODE},
      {[] { script.properties[kOlmuIsHdr] = 1, script.properties[kOlmuBitDepth] = 10; }, 0, kTwoUnits,
       VORLEX_ERR_DECODE},
      {[] {}, 0, {}, VORLEX_ERR_INVALID},
  };
  // With the word set, a 10-bit HDR picture is expected as kOlmuYuv420P16 and the default one as
  // kOlmuYuv420; two cases deliver the opposite. A `consumed` of 0 or 999 must neither hold the
  // loop up nor carry it past the input.
  picture_.img()->tonemap = 1;
  for (const auto& c : cases) {
    script = {};
    c.prepare();
    EXPECT_EQ(Decoder(VORLEXD_CODEC_HEVC, c.stream_format).decode(c.stream, picture_), c.result) << &c - cases;
    EXPECT_TRUE(picture_.is_untouched());
    // A picture that came out is released even where decode reported an error or the format was
    // wrong, and release is not called when none came.
    EXPECT_EQ(script.calls.find("release") != std::string::npos, script.units_before_picture <= 0) << &c - cases;
  }
}

}  // namespace
}  // namespace vorlex::test
