// Creating and decoding over a library that takes one frame and gives one picture. Its context has
//
//   bool open();
//   int32_t decode(Bytes frame, const Output& output);
#pragma once

#include <optional>

#include "adapters/picture.h"
#include "codecs/shared/framing.h"
#include "common/context.h"

namespace vorlex::adapters {

template <class Context>
void* create_frame_adapter(int32_t stream_format, int32_t* err) {
  if (stream_format != VORLEXD_SF_FRAMED) return refuse(err, VORLEX_ERR_INVALID);
  auto* context = create_context<Context>(err);
  if (context == nullptr || context->open()) return context;
  delete_context<Context>(context);
  return refuse(err, VORLEX_ERR_INVALID);
}

template <class Context>
int32_t decode_frame(void* pointer, const vorlexd_bs* in, const Output& output) {
  auto* context = find_context<Context>(pointer);
  if (context == nullptr || !is_valid_call(in, output.opts)) return VORLEX_ERR_INVALID;
  Bytes input = bytes_of(*in);
  Bytes frame;
  const int32_t result = take_ivf_frame(input, frame);
  return result == VORLEX_OK ? context->decode(frame, output) : result;
}

// A picture record of libvpx or libaom, which name their fields alike; nothing unless it is 4:2:0 of 8 or 10 bits.
template <class Image>
std::optional<qimgp_img> describe_image(const Image& image, bool in_words) {
  if (image.x_chroma_shift != 1 || image.y_chroma_shift != 1 || image.bit_depth != (in_words ? 10 : 8)) return {};
  const Size size = {static_cast<int>(image.d_w), static_cast<int>(image.d_h)};
  return describe(in_words ? QIMGP_CS_YUV420P16 : QIMGP_CS_YUV420, size, image.planes, image.stride);
}

}  // namespace vorlex::adapters
