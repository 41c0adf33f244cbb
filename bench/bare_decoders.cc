#include "bench/bare_decoders.h"

#include <aom/aom_decoder.h>
#include <aom/aomdx.h>
#include <libde265/de265.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "codecs/shared/framing.h"

namespace vorlex::bench {
namespace {

bool decode_vp9(Bytes input) {
  Bytes frame;
  vpx_codec_ctx_t decoder;
  vpx_codec_iter_t iterator = nullptr;
  if (take_ivf_frame(input, frame) != 0 || vpx_codec_dec_init(&decoder, vpx_codec_vp9_dx(), nullptr, 0) != 0)
    return false;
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

bool decode_hevc(Bytes input, bool has_start_codes) {
  de265_decoder_context* decoder = de265_new_decoder();
  if (has_start_codes) de265_push_data(decoder, input.data(), static_cast<int>(input.size()), 0, nullptr);
  for (Bytes unit; !has_start_codes && take_length_prefixed(input, unit) == 0;) {
    de265_push_NAL(decoder, unit.data(), static_cast<int>(unit.size()), 0, nullptr);
  }
  de265_flush_data(decoder);
  for (int more = 1; more != 0 && de265_peek_next_picture(decoder) == nullptr;) de265_decode(decoder, &more);
  const bool decoded = de265_peek_next_picture(decoder) != nullptr;
  de265_free_decoder(decoder);
  return decoded;
}

}  // namespace

std::optional<BareDecode> bare_decode(const test::Case& c) {
  const test::Stream stream = c.stream();
  const bool has_start_codes = c.stream_format == VORLEXD_SF_START_CODE;
  switch (c.codec_id) {
    case VORLEXD_CODEC_VP9: return {{"libvpx", [=] { return decode_vp9(stream); }}};
    case VORLEXD_CODEC_AV1: return {{"libaom", [=] { return decode_av1(stream); }}};
    case VORLEXD_CODEC_HEVC: return {{"libde265", [=] { return decode_hevc(stream, has_start_codes); }}};
    default: return std::nullopt;
  }
}

}  // namespace vorlex::bench
