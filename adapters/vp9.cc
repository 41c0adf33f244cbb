// VP9 through libvpx.
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "adapters/frame_adapter.h"
#include "vorlex/adapters.h"

namespace vorlex::adapters {
namespace {

class qvp9td_ctx : public Tagged<0x50395444> {
 public:
  // Also runs when open() has failed, on a context that is at least zeroed.
  ~qvp9td_ctx() { vpx_codec_destroy(&decoder_); }

  // Without a configuration the library starts no threads.
  bool open() { return vpx_codec_dec_init(&decoder_, vpx_codec_vp9_dx(), nullptr, 0) == VPX_CODEC_OK; }

  int32_t decode(Bytes frame, const Output& output) {
    if (vpx_codec_decode(&decoder_, frame.data(), frame.size(), nullptr, 0) != VPX_CODEC_OK) return VORLEX_ERR_DECODE;
    vpx_codec_iter_t iterator = nullptr;
    const vpx_image_t* image = vpx_codec_get_frame(&decoder_, &iterator);
    // Data that decodes but shows no picture is a failure too, as there is nothing to deliver.
    if (image == nullptr) return VORLEX_ERR_DECODE;

    // The flag says that samples are stored in 16-bit words. describe_image then insists on a
    // depth of 10, so 8-bit samples in words are refused as unsupported.
    const std::optional<qimgp_img> picture = describe_image(*image, image->fmt == VPX_IMG_FMT_I42016);
    if (!picture) return VORLEX_ERR_UNSUPPORTED;
    // Tone mapping depends on the stream alone: 10 bits together with BT.2020 colour. The transfer
    // is then taken to be PQ. A 10-bit picture in another colour space is merely cut to 8 bits,
    // and an 8-bit BT.2020 one is delivered as it is.
    const bool is_hdr = picture->cs == QIMGP_CS_YUV420P16 && image->cs == VPX_CS_BT_2020;
    return is_hdr ? deliver_tone_mapped(*picture, QIMGP_HDR_PQ, output) : deliver_plain(*picture, output);
  }

 private:
  vpx_codec_ctx_t decoder_ = {};
};

}  // namespace
}  // namespace vorlex::adapters

using namespace vorlex;
using namespace vorlex::adapters;

void* qvp9td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return create_frame_adapter<qvp9td_ctx>(stream_format, err);
}

int32_t qvp9td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  return decode_frame<qvp9td_ctx>(context, in, {opts, dst, info});
}

void qvp9td_delete(void* context) { delete_context<qvp9td_ctx>(context); }
