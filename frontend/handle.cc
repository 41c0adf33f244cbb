/*
 * Pairs a codec's functions with the context they work on, and undoes both in reverse order.
 */
#include "frontend/handle.h"

#include "frontend/codec_table.h"

namespace vorlex {

vorlexd_handle* create_handle(const vorlexd_codec& codec, int32_t codec_id, int32_t stream_format, int32_t* err) {
  auto* handle = create_context<vorlexd_handle>(err);
  if (handle == nullptr) return nullptr;
  handle->codec_id = codec_id;
  handle->codec = codec;
  handle->context = codec.create(stream_format, err, handle->alloc, handle->release);
  if (handle->context == nullptr) {
    // There is no codec context to destroy yet, so only the handle goes. The codec's own error
    // stays in err.
    delete_context<vorlexd_handle>(handle);
    return nullptr;
  }
  report(err, VORLEX_OK);
  return handle;
}

}  // namespace vorlex

using namespace vorlex;

vorlexd_handle* vorlexd_create(int32_t codec_id, int32_t stream_format, int32_t* err) {
  const vorlexd_codec codec = find_codec(codec_id);
  if (codec.create == nullptr) return refuse(err, VORLEX_ERR_INVALID);
  return create_handle(codec, codec_id, stream_format, err);
}

void vorlexd_delete(vorlexd_handle* handle) {
  if (find_context<vorlexd_handle>(handle) == nullptr) return;
  // The codec goes first, since its context and its destroy function are both reached through the
  // handle.
  handle->codec.destroy(handle->context);
  delete_context<vorlexd_handle>(handle);
}
