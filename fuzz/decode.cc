// Decodes arbitrary bytes through vorlexd_decode, with the codec ids in VORLEX_FUZZED_CODECS.
#include <algorithm>

#include "fuzz/fuzzing.h"
#include "tests/support/decoder.h"
#include "tests/support/heap.h"

namespace vorlex::test {
namespace {

// The last bytes of an input say how the rest is decoded.
struct Controls {
  uint8_t codec;  // Which of the ids, by its remainder.
  uint8_t stream_format;
  uint8_t colour_format;
  uint8_t width;
  uint8_t height;
  uint8_t switches;
  uint8_t max_side;
  uint8_t failing_allocation;  // None when 0.
  uint16_t flags;
  uint16_t split;  // Where the input is cut into two calls.
};

enum Switch { kDither = 1, kLinear = 2, kToneMap = 4, kNoDestination = 8, kAgain = 16, kOtherHeap = 32 };

constexpr int32_t kCodecs[] = {VORLEX_FUZZED_CODECS};
constexpr int32_t kColourFormats[] = {QIMGP_CS_YUV420,  QIMGP_CS_RGBA8888, QIMGP_CS_RGB565, QIMGP_CS_BGR888,
                                      QIMGP_CS_YUV422N, QIMGP_CS_YV12,     QIMGP_CS_NV21,   QIMGP_CS_YUV444};

// Larger pictures end in VORLEX_ERR_NOMEM, which keeps the runs short.
constexpr size_t kLargestBlock = 4 << 20;

bool is_documented(int32_t result, int32_t codec_id) {
  constexpr int32_t kResults[] = {VORLEX_OK,         VORLEX_ERR_NOMEM,     VORLEX_ERR_UNSUPPORTED, VORLEX_ERR_INVALID,
                                  VORLEX_ERR_DECODE, VORLEX_ERR_NEED_DATA, VORLEX_ERR_CSC,         VORLEX_ERR_FORMAT};
  return std::count(std::begin(kResults), std::end(kResults), result) > 0 ||
         (result == -1 && codec_id == VORLEXD_CODEC_MPEG4);
}

int32_t codec_of(const Controls& controls) { return kCodecs[controls.codec % std::size(kCodecs)]; }

bool is_repeated(const Controls& controls) { return (controls.switches & kOtherHeap) != 0; }

// Makes the calls on one handle; returns their results and pixels.
Stream run(const Controls& controls, Bytes stream, uint8_t heap_fill) {
  const auto is_on = [&](Switch which) { return (controls.switches & which) != 0; };
  Picture picture(kColourFormats[controls.colour_format % std::size(kColourFormats)], controls.width, controls.height);
  picture.img()->option = is_on(kLinear) ? QIMGP_OPT_MOD1 : 0;
  picture.img()->tonemap = is_on(kToneMap);

  HeapWatch heap(heap_fill);
  heap.limit = kLargestBlock;
  heap.failing = controls.failing_allocation;
  Stream outcome;
  {
    const int32_t codec_id = codec_of(controls);
    Decoder decoder(codec_id, controls.stream_format % 5);
    const size_t split = std::min<size_t>(controls.split, stream.size());
    for (const Bytes input : {stream.first(split), stream.subspan(split), is_on(kAgain) ? stream : Bytes()}) {
      if (input.empty()) continue;
      decoder.opts = {controls.max_side, controls.max_side / 2, controls.flags, is_on(kDither)};
      const int32_t result = decoder.decode(input, is_on(kNoDestination) ? nullptr : picture.img());
      require(is_documented(result, codec_id), "the result is a documented one");
      outcome = outcome + Stream{static_cast<uint8_t>(result)} + picture.pixels();
    }
  }
  require(heap.live_bytes == 0, "the handle gave back its memory");
  return outcome;
}

}  // namespace
}  // namespace vorlex::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorlex::test;
  return fuzz_one<Controls>(data, size, is_repeated, run);
}
