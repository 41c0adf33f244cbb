// The entry points of the three decoders, over a context that has
//
//   kStreamFormat, kPrefixBytes    its packaging, and what comes before the first picture
//   Status                         its status record
//   picture                        a Picture
//   start(prefix)                  prepares for the pictures of one input, and returns a result code
//   decode_unit(unit, status)      decodes a unit, and returns a result code; `status` is cleared, or null
#pragma once

#include "codecs/mpeg4part2/units.h"
#include "codecs/mpeg4part2/windows_media/picture.h"
#include "common/context.h"

namespace vorlex::windows_media {

template <class Context>
void* create(int32_t stream_format, int32_t* err) {
  if (stream_format != Context::kStreamFormat) return refuse(err, VORLEX_ERR_INVALID);
  return create_context<Context>(err);
}

template <class Context>
int32_t decode(void* pointer, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  using Status = typename Context::Status;
  auto* context = find_context<Context>(pointer);
  if (context == nullptr || !is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  const Bytes input = bytes_of(*in);
  if (input.size() < Context::kPrefixBytes) return VORLEX_ERR_NEED_DATA;
  if (const int32_t result = context->start(input.first(Context::kPrefixBytes)); result != VORLEX_OK) return result;

  const int32_t result = mpeg4part2::decode_until_picture<Status>(
      input.subspan(Context::kPrefixBytes), take_length_prefixed,
      [context](Bytes unit, Status& status) { return context->decode_unit(unit, &status); });
  return result != VORLEX_OK ? result : context->picture.deliver(opts, dst, info);
}

template <class Context>
int32_t decode_unit(void* pointer, const uint8_t* unit, int32_t size, typename Context::Status* status) {
  auto* context = find_context<Context>(pointer);
  if (context == nullptr || unit == nullptr || size < 1) return VORLEX_ERR_INVALID;
  if (status != nullptr) *status = {};
  return context->decode_unit({unit, static_cast<size_t>(size)}, status);
}

// Reports a picture, and counts it.
template <class Status>
void make_stat(const Picture& picture, const BitReader& reader, uint32_t& pictures, Status& status) {
  status.done = 1;
  status.width = picture.size().width;
  status.height = picture.size().height;
  status.consumed = mpeg4part2::consumed_bytes(reader);
  status.picture_count = static_cast<int32_t>(pictures++);
}

// The context of MS-MPEG4 v3 and of WMV7, whose inputs are alike. `kDecodePicture` reads a header and what follows.
template <uint32_t kTagValue, class StatusRecord, bool (*kDecodePicture)(BitReader&, Picture&)>
struct SizedContext : Tagged<kTagValue> {
  using Status = StatusRecord;
  static constexpr int32_t kStreamFormat = VORLEXD_SF_SIZED;
  static constexpr size_t kPrefixBytes = kSizePrefixBytes;

  int32_t start(Bytes prefix) {
    pictures = 0;
    return picture.ready(read_size_prefix(prefix));
  }

  int32_t decode_unit(Bytes unit, Status* status) {
    if (status == nullptr) return VORLEX_ERR_NO_RESULT;
    BitReader reader(unit);
    if (!picture.is_ready() || !kDecodePicture(reader, picture)) return VORLEX_ERR_DECODE;
    make_stat(picture, reader, pictures, *status);
    return VORLEX_OK;
  }

  Picture picture;
  uint32_t pictures = 0;
};

}  // namespace vorlex::windows_media
