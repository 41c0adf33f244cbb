// Calls the picture operations on pictures of every format and of any shape their contracts allow, each plane in a
// buffer of exactly its size, with the source's pixels taken from the input.
#include <algorithm>
#include <memory>
#include <optional>

#include "fuzz/fuzzing.h"
#include "imgproc/picture.h"
#include "tests/support/heap.h"
#include "tests/support/picture.h"
#include "tests/support/thread.h"
#include "tests/support/tiled_picture.h"
#include "vorlex/qimgp_csc.h"

namespace vorlex::test {
namespace {

// The last bytes of an input say what is called.
struct Controls {
  uint8_t operation;
  uint8_t src_format;
  uint8_t dst_format;
  uint8_t src_width;
  uint8_t src_height;
  uint8_t dst_width;
  uint8_t dst_height;
  uint8_t padding;
  uint8_t index;      // The rotation index or the tone-mapping type.
  uint8_t standards;  // The source's in the low four bits.
  uint8_t switches;
  uint8_t failing_allocation;  // None when 0.
  uint8_t failing_threads;     // Bit n makes the nth start fail.
  uint8_t nits;                // In hundreds.
};

enum Switch { kLinear = 1, kPeak = 2, kOtherFormat = 4, kOtherHeap = 8, kWider = 16 };

enum Operation {
  kCopy,
  kResize,
  kRotate,
  kResizeRotate,
  kConvert,
  kDither,
  kConvertRotate,
  kResizeConvert,
  kToneMap,
  kFullRange601,
  kLimited709,
  kFullRange709,
  kOperations
};

constexpr int32_t kFormats[] = {QIMGP_CS_YUV400, QIMGP_CS_YUV420, QIMGP_CS_YUV422N, QIMGP_CS_YUV444, QIMGP_CS_YV12,
                                QIMGP_CS_YV16, QIMGP_CS_NV12, QIMGP_CS_NV21, QIMGP_CS_YUV422W, QIMGP_CS_UYVY,
                                QIMGP_CS_YUYV, QIMGP_CS_RGB565, QIMGP_CS_BGR565, QIMGP_CS_PIX16_A, QIMGP_CS_PIX16_B,
                                QIMGP_CS_RGB888, QIMGP_CS_BGR888, QIMGP_CS_RGBA8888, QIMGP_CS_BGRA8888,
                                QIMGP_CS_ARGB8888, QIMGP_CS_ABGR8888, QIMGP_CS_YUV420P16, QIMGP_CS_P010LE,
                                // Tiled pictures have no rows, so only the operations that know their tiles take them.
                                QIMGP_CS_T64X32, QIMGP_CS_T16X16, QIMGP_CS_T8X8, QIMGP_CS_T256X16};
constexpr size_t kUntiledFormats = std::size(kFormats) - 4;
constexpr int32_t kStandards[] = {QIMGP_STD_BT601, QIMGP_STD_BT601_FR, QIMGP_STD_BT709, QIMGP_STD_BT709_FR};

bool is_tiled(int32_t cs) { return cs >= QIMGP_CS_T64X32 && cs <= QIMGP_CS_T256X16; }

// A picture in rows, or the same pixels in tiles.
struct Canvas {
  Canvas(int32_t cs, int width, int height, int padding, Bytes content)
      : rows(is_tiled(cs) ? QIMGP_CS_NV12 : cs, width, height, padding) {
    for (int p = 0; p < rows.planes() && !content.empty(); ++p) {
      for (int y = 0; y < rows.height(p); ++y) {
        uint8_t* row = rows.at(p, 0, y);
        for (int x = 0; x < rows.width(p) * rows.pixel_bytes(p); ++x)
          row[x] = content[(x + y * 7 + p * 13) % content.size()];
      }
    }
    if (is_tiled(cs)) tiles.emplace(cs, rows);
  }

  qimgp_img* img() { return tiles ? tiles->img() : rows.img(); }

  bool operator==(const Canvas& other) const {
    return tiles ? *tiles == *other.tiles : rows.difference_from(other.rows).empty();
  }

  Picture rows;
  std::optional<TiledPicture> tiles;
};

bool turns(int operation, int index) {
  return (operation == kRotate || operation == kConvertRotate) && (index == QIMGP_ROT_90L || index == QIMGP_ROT_90R);
}

// A turned plane of chroma at half width is one at half height, where the picture is turned without scaling.
int32_t shape_of(const Controls& c, int operation, int32_t cs, int32_t index) {
  const bool unscaled = operation == kRotate ||
                        (operation == kResizeRotate && c.dst_width == c.src_height && c.dst_height == c.src_width);
  if (!unscaled || (index != QIMGP_ROT_90L && index != QIMGP_ROT_90R)) return cs;
  if (cs == QIMGP_CS_YUV422N || cs == QIMGP_CS_YV16) return QIMGP_CS_YUV422W;
  return cs == QIMGP_CS_YUV422W ? QIMGP_CS_YUV422N : cs;
}

int32_t call(int operation, qimgp_img* src, int32_t index, qimgp_img* dst) {
  switch (operation) {
    case kCopy: return qimgp_cpy(src, dst);
    case kResize: return qimgp_rsz(src, dst);
    case kRotate: return qimgp_rot(src, index, dst);
    case kResizeRotate: return qimgp_rsz_rot(src, index, dst);
    case kConvert: return qimgp_csc(src, dst);
    case kDither: return qimgp_csc_dither(src, dst);
    case kConvertRotate: return qimgp_csc_rot(src, index, dst);
    case kResizeConvert: return qimgp_rsz_csc(src, dst);
    case kToneMap: return qimgp_hdr_to_sdr(src, dst, index);
    case kFullRange601: return qimgp_csc_bt601_fr(src, dst);
    case kLimited709: return qimgp_csc_bt709(src, dst);
    default: return qimgp_csc_bt709_fr(src, dst);
  }
}

bool is_repeated(const Controls& c) { return (c.switches & kOtherHeap) != 0; }

struct Outcome {
  int32_t result;
  std::unique_ptr<Canvas> dst;

  bool operator==(const Outcome& other) const { return result == other.result && *dst == *other.dst; }
};

Outcome run(const Controls& c, Bytes content, uint8_t heap_fill) {
  const int operation = c.operation % kOperations;
  const bool takes_tiles = operation == kConvert || operation == kResizeConvert || operation == kResize;
  const size_t formats = takes_tiles ? std::size(kFormats) : kUntiledFormats;
  const int32_t src_cs = kFormats[c.src_format % formats];
  const bool same_format = operation <= kResizeRotate && (c.switches & kOtherFormat) == 0;
  int32_t dst_cs = same_format ? src_cs : kFormats[c.dst_format % formats];
  // The tone mapping prints a refusal of the other RGB formats on every call, which would drown the log.
  const bool is_refused_rgb = dst_cs != QIMGP_CS_RGB888 && dst_cs != QIMGP_CS_RGBA8888 && dst_cs != QIMGP_CS_ARGB8888;
  if (operation == kToneMap && is_rgb_family(dst_cs) && is_refused_rgb) dst_cs = QIMGP_CS_RGBA8888;
  const int32_t index = operation == kToneMap ? c.index % 6 : c.index % 7;

  // Operations that do not scale take the size of their destination from the source, or from the turned source.
  int width = c.dst_width, height = c.dst_height;
  if (operation != kResize && operation != kResizeRotate && operation != kResizeConvert) {
    const bool wider = (c.switches & kWider) != 0 && operation != kToneMap;
    width = c.src_width + (wider ? c.dst_width % 5 : 0);
    height = c.src_height + (wider ? c.dst_height % 5 : 0);
    if (turns(operation, index)) std::swap(width, height);
  }
  // The tone mapping writes rows without padding.
  const int dst_padding = operation == kToneMap ? 0 : c.padding >> 4;

  Canvas src(src_cs, c.src_width, c.src_height, c.padding & 15, content);
  // The rotation reads no format from its destination.
  const int32_t dst_layout = shape_of(c, operation, operation == kRotate ? src_cs : dst_cs, index);
  auto dst = std::make_unique<Canvas>(dst_layout, width, height, dst_padding, Bytes());
  dst->img()->cs = dst_cs;
  src.img()->std = kStandards[c.standards & 3];
  dst->img()->std = kStandards[c.standards >> 4 & 3];
  src.img()->option = (c.switches & kPeak) != 0 ? QIMGP_OPT_PEAK : 0;
  dst->img()->option = (c.switches & kLinear) != 0 ? QIMGP_OPT_MOD1 : 0;
  src.img()->nits = c.nits * 100;

  HeapWatch heap(heap_fill);
  heap.failing = c.failing_allocation;
  ThreadWatch threads;
  threads.failing = c.failing_threads;
  const int32_t result = call(operation, src.img(), index, dst->img());
  require(result == 0 || result == QIMGP_ERR_PARAM || result == QIMGP_ERR_UNSUPPORTED, "the result is documented");
  require(heap.live_bytes == 0, "the working memory is given back");
  if (result != 0 && operation == kConvert) {
    require(*dst == Canvas(dst_cs, width, height, dst_padding, Bytes()), "a refused conversion writes nothing");
  }
  return {result, std::move(dst)};
}

}  // namespace
}  // namespace vorlex::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorlex::test;
  return fuzz_one<Controls>(data, size, is_repeated, run);
}
