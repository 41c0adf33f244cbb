// AV1 through libaom.
#include <aom/aom_decoder.h>
#include <aom/aomdx.h>

#include <algorithm>

#include "adapters/frame_adapter.h"
#include "platform/heap/buffer.h"
#include "vorlex/adapters.h"

namespace vorlex::adapters {
namespace {

// The library promises nothing of a monochrome picture's chroma planes; one neutral row stands in for all their rows.
int32_t deliver_monochrome(qimgp_img picture, const Output& output) {
  // The size is in 16-bit samples, twice the bytes that an 8-bit row needs. The buffer has to
  // outlive the delivery below, because both chroma planes point into it.
  Buffer<uint16_t> neutral;
  if (!neutral.allocate(picture.width[1])) return VORLEX_ERR_NOMEM;
  // Multiplying by 0x0101 puts the grey into both bytes of a word, so a reader of single bytes
  // finds it at each position: a kMidGrey of 128 gives 0x8080. For 10-bit samples it is scaled by
  // four instead, 128 to 512.
  std::fill_n(neutral.data(), neutral.size(), picture.cs == QIMGP_CS_YUV420 ? kMidGrey * 0x0101 : kMidGrey << 2);
  for (const int p : {1, 2}) {
    picture.plane[p] = reinterpret_cast<uint8_t*>(neutral.data());
    picture.stride[p] = 0;
  }
  return deliver_plain(picture, output);
}

class qav1td_ctx : public Tagged<0x50405444> {
 public:
  // Also runs after a failed open(), because create_frame_adapter then deletes the context.
  ~qav1td_ctx() { aom_codec_destroy(&decoder_); }

  // Without a configuration the library starts no threads.
  bool open() { return aom_codec_dec_init(&decoder_, aom_codec_av1_dx(), nullptr, 0) == AOM_CODEC_OK; }

  int32_t decode(Bytes frame, const Output& output) {
    if (aom_codec_decode(&decoder_, frame.data(), frame.size(), nullptr) != AOM_CODEC_OK) return VORLEX_ERR_DECODE;
    aom_codec_iter_t iterator = nullptr;
    const aom_image_t* image = aom_codec_get_frame(&decoder_, &iterator);
    // Data can decode without an error and still yield no picture; the call has nothing to deliver
    // then and fails.
    if (image == nullptr) return VORLEX_ERR_DECODE;

    // The description borrows the library's planes, so delivery finishes inside this call, before
    // another decode or the destructor can take them away.
    const std::optional<qimgp_img> picture = describe_image(*image, image->fmt == AOM_IMG_FMT_I42016);
    if (!picture) return VORLEX_ERR_UNSUPPORTED;
    return image->monochrome != 0 ? deliver_monochrome(*picture, output) : deliver_plain(*picture, output);
  }

 private:
  aom_codec_ctx_t decoder_ = {};
};

}  // namespace
}  // namespace vorlex::adapters

using namespace vorlex;
using namespace vorlex::adapters;

void* qav1td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return create_frame_adapter<qav1td_ctx>(stream_format, err);
}

int32_t qav1td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  return decode_frame<qav1td_ctx>(context, in, {opts, dst, info});
}

void qav1td_delete(void* context) { delete_context<qav1td_ctx>(context); }
