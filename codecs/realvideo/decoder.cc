/*
 * Decodes a framed RealVideo stream behind a set of C entry points. Input is cut into records: the
 * first that a context gets sets its format, and each later one holds a picture, which is decoded
 * into the context's own frame and delivered from there. P pictures are refused, and B pictures
 * are passed over once two others have come before them. A picture can also be prepared for
 * decoding in steps, which shares the same start and the same picture object.
 */
#include "codecs/realvideo/decoder.h"

#include <memory>

#include "codecs/mpeg4part2/units.h"
#include "frontend/output/fit.h"

// Callers of qrvxxtd_bs pass this struct in, so its size is part of the binary interface.
static_assert(sizeof(qrvxxtd_stat) == 28);

namespace vorlex::realvideo {
namespace {

constexpr int kReferencesOfB = 2;

// A record's length counts its own four bytes.
int32_t take_record(Bytes& input, Bytes& record) {
  // The record keeps its length field: a length of 12 means four bytes of length and eight of
  // content. A length beyond the input is a format error, not a request for more data.
  if (input.size() < kMinInputBytes) return VORLEX_ERR_NEED_DATA;
  const size_t length = load_be<uint32_t>(input.data());
  if (length == 0 || length > input.size()) return VORLEX_ERR_FORMAT;
  record = input.first(length);
  input = input.subspan(length);
  return VORLEX_OK;
}

}  // namespace

// An unfinished picture reports only the bytes consumed; done keeps the zero that the caller's
// reset gave it.
void qrvxxtd_ctx::end_frm(qrvxxtd_stat& status) {
  with_picture([&](const auto& picture) {
    status.consumed = mpeg4part2::consumed_bytes(picture.reader());
    if (!picture.is_complete()) return;
    status.done = 1;
    status.width = picture.size().width;
    status.height = picture.size().height;
    status.picture_number = static_cast<int32_t>(pictures_++);
    status.picture_type = static_cast<int32_t>(picture.type());
  });
}

// Of a B picture that may be passed over it reads only the header.
template <class Picture>
int32_t qrvxxtd_ctx::start_picture(Picture& picture, const qrvxxtd_frm_rec& record) {
  // Steps still under way use the same picture object, so they must end before a new header is
  // read into it.
  end_steps();
  if (!picture.vld_ph(record)) return kRefused;
  if (picture.type() == PictureType::kB) return references_ < kReferencesOfB ? VORLEX_ERR_DECODE : VORLEX_OK;
  // Counted before the refusals below, so a P picture that is not decoded still counts towards the
  // two that a B picture needs.
  references_ = std::min(references_ + 1, kReferencesOfB);
  if (picture.type() == PictureType::kP || !mpeg4part2::can_hold(picture.size())) return VORLEX_ERR_DECODE;
  if (!picture.init_frm_memory(macroblocks_of(picture.size()))) return VORLEX_ERR_NOMEM;
  picture.prepare_new_frm();
  return VORLEX_OK;
}

template <class Picture>
int32_t qrvxxtd_ctx::decode_into(Picture& picture, const qrvxxtd_frm_rec& record, qrvxxtd_stat& status) {
  // Taken first, because start_picture may replace the frame memory.
  const Size old_size = picture.frame().size();
  if (const int32_t result = start_picture(picture, record); result != VORLEX_OK) return result;
  if (picture.type() == PictureType::kB) {
    // A passed-over B picture uses up all its data and takes a picture number, but done stays 0.
    status.consumed = static_cast<int32_t>(record.picture().size());
    ++pictures_;
    return VORLEX_OK;
  }
  if (!picture.decode(record)) return VORLEX_ERR_DECODE;
  end_frm(status);
  // Versions 1 and 2 tell of new frame memory only while their picture is unfinished.
  return picture.frame().size() != old_size && !(is_h263_based() && picture.is_complete()) ? QRVXXTD_RESIZED : 0;
}

int32_t qrvxxtd_ctx::start_steps(Bytes data) {
  if (!can_decode()) return VORLEX_ERR_DECODE;
  return with_picture([&](auto& picture) -> int32_t {
    const qrvxxtd_frm_rec record(data);
    if (const int32_t result = start_picture(picture, record); result != VORLEX_OK) return result;
    // start_picture also accepts a B picture, which has no frame prepared to step through.
    if (picture.type() != PictureType::kIntra) return VORLEX_ERR_DECODE;
    const Size macroblocks = picture.frame().macroblocks();
    // Macroblocks that the steps have not reached yet show as grey.
    picture.frame().fill_grey(0, macroblocks.width * macroblocks.height);
    if (is_h263_based()) rv12_.defer_deblocking();
    // Set last, so a failed start leaves no steps pending.
    steps_ = record;
    return VORLEX_OK;
  });
}

// Rebuilding the object in place from the stored format drops its frames, while the context can go
// on without a new format record.
void qrvxxtd_ctx::release_pictures() {
  end_steps();
  with_picture([this](auto& picture) {
    std::destroy_at(&picture);
    std::construct_at(&picture, format_);
  });
}

int32_t qrvxxtd_ctx::decode_picture(const qrvxxtd_frm_rec& record, const qimgp_img* dst, qrvxxtd_stat& status) {
  if (!can_decode()) return VORLEX_ERR_DECODE;
  // The destination is only tested for null here; decoding goes to the context's own frame.
  if (record.picture().empty() || dst == nullptr) return is_h263_based() ? kRefused : VORLEX_ERR_INVALID;
  status = {};
  return with_picture([&](auto& picture) { return decode_into(picture, record, status); });
}

int32_t qrvxxtd_ctx::decode_record(Bytes record, const qimgp_img* dst, qrvxxtd_stat& status) {
  status = {};
  // The flag is set even if the format turns out unreadable, so the next record is taken as a
  // picture either way.
  if (!std::exchange(has_format_, true)) {
    const int32_t size = get_format(record, format_);
    if (size < 0) return kRefused;
    is_installed_ = true;
    status.consumed = size;
    return VORLEX_OK;
  }
  qrvxxtd_frm_rec frame;
  if (!frame.get_frame(record)) return VORLEX_ERR_DECODE;
  const int32_t result = decode_picture(frame, dst, status);
  // Adds the record's bytes outside the picture, after decode_picture has reset the status. If 80
  // of 100 bytes are picture and 75 of them were used, the total is 95. This also happens on an
  // error.
  status.consumed += static_cast<int32_t>(record.size() - frame.picture().size());
  return result;
}

int32_t qrvxxtd_ctx::decode(Bytes input, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  const int32_t result = mpeg4part2::decode_until_picture<qrvxxtd_stat>(
      input, take_record, [&](Bytes record, qrvxxtd_stat& status) { return decode_record(record, dst, status); });
  if (result != VORLEX_OK) return result;
  // Delivery waits for a result of VORLEX_OK, so a failed call does not reach it.
  return with_picture([&](const auto& picture) {
    return deliver_picture(picture.frame().to_picture(picture.size()), picture.frame().size(), opts, dst, info);
  });
}

}  // namespace vorlex::realvideo

using namespace vorlex;
using realvideo::qrvxxtd_ctx;

// Only framed streams are taken, as take_record relies on length fields. The two buffer callbacks
// are ignored.
void* qrvxxtd_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return stream_format == VORLEXD_SF_FRAMED ? create_context<qrvxxtd_ctx>(err) : refuse(err, VORLEX_ERR_INVALID);
}

int32_t qrvxxtd_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  auto* decoder = find_context<qrvxxtd_ctx>(context);
  if (decoder == nullptr || !is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  return decoder->decode(bytes_of(*in), opts, dst, info);
}

void qrvxxtd_delete(void* context) { delete_context<qrvxxtd_ctx>(context); }

// Takes one record per call, the format first, and reports through the status without delivering a
// picture. The size is checked before the cast, which would turn a negative one into a huge
// length.
int32_t qrvxxtd_bs(void* context, const uint8_t* record, int32_t size, qimgp_img* dst, qrvxxtd_stat* status) {
  auto* decoder = find_context<qrvxxtd_ctx>(context);
  if (decoder == nullptr || record == nullptr || size < 1) return VORLEX_ERR_INVALID;
  if (status == nullptr) return VORLEX_ERR_NO_RESULT;
  return decoder->decode_record({record, static_cast<size_t>(size)}, dst, *status);
}
