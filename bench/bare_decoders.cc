/*
 * Builds jobs that run an outside decoder on one stream and report only whether a picture came
 * out, without scaling or converting it.
 */
#include "bench/bare_decoders.h"

#include <aom/aom_decoder.h>
#include <aom/aomdx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "bench/libavcodec.h"
#include "codecs/shared/framing.h"

namespace vorlex::bench {
namespace {

bool decode_vp9(Bytes input) {
  Bytes frame;
  vpx_codec_ctx_t decoder;
  vpx_codec_iter_t iterator = nullptr;
  // The framing is checked first, so a bad stream returns before a decoder exists that would need
  // destroying.
  if (take_ivf_frame(input, frame) != 0 || vpx_codec_dec_init(&decoder, vpx_codec_vp9_dx(), nullptr, 0) != 0)
    return false;
  // The result is not examined, because success is judged by whether a picture can be fetched.
  vpx_codec_decode(&decoder, frame.data(), frame.size(), nullptr, 0);
  const bool decoded = vpx_codec_get_frame(&decoder, &iterator) != nullptr;
  vpx_codec_destroy(&decoder);
  return decoded;
}

bool decode_av1(Bytes input) {
  Bytes frame;
  aom_codec_ctx_t decoder;
  aom_codec_iter_t iterator = nullptr;
  if (take_ivf_frame(input, frame) != 0 || aom_codec_dec_init(&decoder, aom_codec_av1_dx(), nullptr, 0) != 0)
    return false;
  aom_codec_decode(&decoder, frame.data(), frame.size(), nullptr);
  const bool decoded = aom_codec_get_frame(&decoder, &iterator) != nullptr;
  aom_codec_destroy(&decoder);
  return decoded;
}

}  // namespace

// The lambdas capture the stream by value, so a job stays valid after this function returns and
// can run repeatedly. For HEVC the yardstick is libavcodec, not the library behind the adapter.
std::optional<BareDecode> bare_decode(const test::Case& c) {
  const test::Stream stream = c.stream();
  switch (c.codec_id) {
    case VORLEXD_CODEC_VP9: return {{"libvpx", [=] { return decode_vp9(stream); }}};
    case VORLEXD_CODEC_AV1: return {{"libaom", [=] { return decode_av1(stream); }}};
    case VORLEXD_CODEC_HEVC: return {{"decode only", libavcodec_decode(c)}};
    default: return std::nullopt;
  }
}

}  // namespace vorlex::bench
