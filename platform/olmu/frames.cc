/*
 * Supplies libavcodec with picture memory. One aligned block holds three planes in a row, sized
 * from the dimensions that the codec needs, and is filled with mid-grey before the decoder sees
 * it. An AVBuffer then owns the block and frees it through free_block when its last reference
 * goes. A format that is not planar with three planes gives EINVAL, and a failed allocation
 * ENOMEM.
 */
#include "platform/olmu/frames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace olmu {
namespace {

constexpr size_t kAlignment = 64;
// The vector code may read a little past the last row of a plane.
constexpr size_t kPadding = 64;

size_t aligned(size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

// Rounds up, so that an odd side keeps its last chroma sample: side 5 with shift 1 gives 3.
size_t reduced(int side, int shift) { return (static_cast<size_t>(side) + (1U << shift) - 1) >> shift; }

void free_block(void* /*opaque*/, uint8_t* block) { std::free(block); }

// Samples of more than 8 bits are 16-bit words with the value in the low bits.
void fill_grey(uint8_t* block, size_t bytes, int depth) {
  if (depth <= 8) {
    std::memset(block, 0x80, bytes);
    return;
  }
  // Half of the range: 512 for 10 bits.
  const auto grey = static_cast<uint16_t>(1 << (depth - 1));
  std::fill_n(reinterpret_cast<uint16_t*>(block), bytes / 2, grey);
}

}  // namespace

int get_grey_buffer(AVCodecContext* context, AVFrame* frame, int /*flags*/) {
  constexpr int kPlanes = 3;
  const auto pixel_format = static_cast<AVPixelFormat>(frame->format);
  const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(pixel_format);
  if (format == nullptr || (format->flags & AV_PIX_FMT_FLAG_PLANAR) == 0 ||
      av_pix_fmt_count_planes(pixel_format) != kPlanes)
    return AVERROR(EINVAL);

  int width = frame->width;
  int height = frame->height;
  int stride_alignment[AV_NUM_DATA_POINTERS];
  // Enlarges both sides to what the codec may write, which can exceed the visible picture, and
  // gives the stride alignment it needs.
  avcodec_align_dimensions2(context, &width, &height, stride_alignment);
  const int depth = format->comp[0].depth;
  const size_t sample_bytes = depth > 8 ? 2 : 1;
  size_t offsets[kPlanes] = {};
  size_t bytes = 0;
  for (int p = 0; p < kPlanes; ++p) {
    const int shift_x = p == 0 ? 0 : format->log2_chroma_w;
    const int shift_y = p == 0 ? 0 : format->log2_chroma_h;
    const size_t stride = aligned(reduced(width, shift_x) * sample_bytes);
    // The stride is a multiple of 64 only, so a codec that needs a stricter alignment is refused.
    if (stride % std::max(stride_alignment[p], 1) != 0) return AVERROR(EINVAL);
    frame->linesize[p] = static_cast<int>(stride);
    offsets[p] = bytes;
    bytes += stride * reduced(height, shift_y);
  }

  // The size is rounded up as well because aligned_alloc expects a multiple of the alignment.
  auto* block = static_cast<uint8_t*>(std::aligned_alloc(kAlignment, aligned(bytes + kPadding)));
  if (block == nullptr) return AVERROR(ENOMEM);
  fill_grey(block, bytes + kPadding, depth);
  frame->buf[0] = av_buffer_create(block, static_cast<int>(bytes), free_block, nullptr, 0);
  if (frame->buf[0] == nullptr) {
    // Without an AVBuffer nothing owns the block yet, so it is freed by hand.
    std::free(block);
    return AVERROR(ENOMEM);
  }
  for (int p = 0; p < kPlanes; ++p) frame->data[p] = block + offsets[p];
  frame->extended_data = frame->data;
  return 0;
}

}  // namespace olmu
