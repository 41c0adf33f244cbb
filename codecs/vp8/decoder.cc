// The entry points and the walk over the frames of a call.
#include "codecs/vp8/decoder.h"

#include <optional>

#include "codecs/shared/framing.h"
#include "codecs/vp8/headers.h"
#include "frontend/output/fit.h"
#include "vorlex/vp8.h"

static_assert(sizeof(qvp8td_stat) == 28);

namespace vorlex::vp8 {
namespace {

// An inter frame needs a key frame before it.
bool accept_frame(Bytes frame, bool has_key_frame, FrameHeader& header) {
  return get_frame_head(frame, header) && (header.key_frame || has_key_frame);
}

// Checks the frames up to the first that is shown. Only the last key frame among them can ever be seen, so it alone is
// handed back to be decoded: many tiny hidden frames do not cost a picture each.
int32_t find_shown_frame(Bytes input, bool has_key_frame, bool has_destination, std::optional<FrameHeader>& latest) {
  for (;;) {
    Bytes frame;
    if (const int32_t result = take_ivf_frame(input, frame); result != VORLEX_OK) return result;
    FrameHeader header;
    if (!has_destination || !accept_frame(frame, has_key_frame || latest, header)) return VORLEX_ERR_DECODE;
    if (header.key_frame) latest = header;
    if (header.show_frame) return VORLEX_OK;
  }
}

qvp8td_stat make_stat(const FrameHeader& header, Size size) {
  return {.shown = 1, .width = size.width, .height = size.height, .reserved = {}, .frame_type = !header.key_frame};
}

}  // namespace
}  // namespace vorlex::vp8

using namespace vorlex;
using namespace vorlex::vp8;

void* qvp8td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  if (stream_format != VORLEXD_SF_FRAMED) return refuse(err, VORLEX_ERR_INVALID);
  return create_context<qvp8td_ctx>(err);
}

int32_t qvp8td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  auto* ctx = find_context<qvp8td_ctx>(context);
  if (ctx == nullptr || !is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  KeyFrame& key_frame = ctx->key_frame;
  ctx->first_partition = {};

  std::optional<FrameHeader> latest;
  const int32_t result = find_shown_frame(bytes_of(*in), key_frame.exists(), dst != nullptr, latest);
  // Even when this call fails, a later one may show its key frame.
  if (latest && !key_frame.decode(*latest)) return VORLEX_ERR_DECODE;
  if (result != VORLEX_OK) return result;
  return deliver_picture(key_frame.frm_to_img(), key_frame.coded_size(), opts, dst, info);
}

void qvp8td_delete(void* context) { delete_context<qvp8td_ctx>(context); }

int32_t qvp8td_bs(void* context, const uint8_t* data, int32_t size, qimgp_img* dst, qvp8td_stat* stat) {
  auto* ctx = find_context<qvp8td_ctx>(context);
  if (ctx == nullptr || data == nullptr || size < 1 || dst == nullptr) return VORLEX_ERR_INVALID;
  if (stat == nullptr) return VORLEX_ERR_NO_RESULT;
  *stat = {};
  ctx->first_partition = {};

  FrameHeader header;
  if (!accept_frame({data, static_cast<size_t>(size)}, ctx->key_frame.exists(), header)) return VORLEX_ERR_DECODE;
  if (header.key_frame && !ctx->key_frame.decode(header)) return VORLEX_ERR_NOMEM;
  ctx->first_partition = header.first_partition;
  if (header.show_frame) *stat = make_stat(header, ctx->key_frame.size());
  return VORLEX_OK;
}
