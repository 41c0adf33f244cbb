// HEVC through libolmu.so: units go in until a picture comes out.
#include <algorithm>
#include <memory>

#include "adapters/picture.h"
#include "codecs/shared/framing.h"
#include "common/context.h"
#include "platform/log/log.h"
#include "platform/olmu/olmu.h"
#include "vorlex/adapters.h"

namespace vorlex::adapters {
namespace {

constexpr char kLogTag[] = "vorlex_h265";

// Gives a picture back through its own callback. A picture without a callback needs nothing, and
// unique_ptr does not call this for a null picture.
struct Release {
  void operator()(olmud_picture* picture) const {
    if (picture->release != nullptr) picture->release(picture);
  }
};

// What a pull gives, with the properties of the stream at that time.
struct Pulled {
  std::unique_ptr<olmud_picture, Release> picture;
  bool tone_mapped = false;
  int32_t transfer = 0;
};

// Each decode() alternates feed_unit() and pull() until a picture appears, then passes it to
// deliver(). `unit_` and `status_` hold the input and outcome of the latest olmud_decode, so
// `status_` is meaningful only after a successful feed.
class q265td_ctx : public Tagged<0x36355444> {
 public:
  explicit q265td_ctx(int32_t stream_format) : has_lengths_(stream_format != VORLEXD_SF_START_CODE) {}
  ~q265td_ctx() {
    // A null decoder means that open() failed or never ran. It has then left no olmu_init() to
    // balance, and a deinit here would be one too many.
    if (decoder_ == nullptr) return;
    olmud_delete(decoder_);
    olmu_deinit();
  }

  // On success one olmu_init() stays outstanding, which the destructor undoes. On failure nothing
  // does, so the caller needs only to delete the context.
  bool open(int32_t* err) {
    if (olmu_init() != 0) return false;
    decoder_ = olmud_create(&params_, err);
    if (decoder_ == nullptr) olmu_deinit();
    return decoder_ != nullptr;
  }

  int32_t decode(Bytes input, const Output& output);

 private:
  // Reads a value or writes one, as the id says.
  int32_t configure(OlmuSetting id, int32_t value = 0) {
    // The library gets a pointer both ways, so a read returns what it stored there, or the default
    // 0 if it stored nothing.
    int32_t size = sizeof value;
    olmud_config(decoder_, id, &value, &size);
    return value;
  }

  int32_t feed_unit(Bytes& input);
  Pulled pull(bool wants_tone_mapping);
  int32_t deliver(const Pulled& pulled, const Output& output);

  olmud* decoder_ = nullptr;
  olmud_create_params params_;
  olmud_unit unit_;
  olmud_status status_ = {};
  bool has_lengths_;
};

// Gives the library the next unit, or in start-code form as much as it takes, and removes that from `input`.
int32_t q265td_ctx::feed_unit(Bytes& input) {
  // This is also how decode()'s loop ends normally: once too little input is left, it reports a
  // need for data.
  if (input.size() < kMinInputBytes) return VORLEX_ERR_NEED_DATA;
  Bytes unit = input;
  if (has_lengths_) {
    if (const int32_t result = take_as_byte_stream(input, unit); result != VORLEX_OK) return result;
  }
  unit_.data = unit.data();
  unit_.size = static_cast<int32_t>(unit.size());
  if (olmud_decode(decoder_, &unit_, &status_) < 0) return VORLEX_ERR_DECODE;
  // At least one byte goes, so the loop advances even when the library reports none consumed, and
  // at most the whole unit, so subspan stays in range. Of 100 bytes, a report of 0 leaves 99 and a
  // report of 150 leaves none. With lengths, take_as_byte_stream has already shortened the input.
  if (!has_lengths_) input = input.subspan(std::clamp(status_.consumed, 1, unit_.size));
  return VORLEX_OK;
}

Pulled q265td_ctx::pull(bool wants_tone_mapping) {
  // The depth is kept only for an HDR stream whose caller asked for tone mapping; otherwise 8-bit
  // output is requested. These settings go in before olmud_pull because they concern the picture
  // that it gives.
  const bool keeps_depth = configure(kOlmuIsHdr) == 1 && wants_tone_mapping;
  const int32_t transfer = configure(kOlmuTransfer);
  const int32_t depth = configure(kOlmuBitDepth);
  configure(kOlmuEightBits, keeps_depth ? 0 : 1);
  configure(kOlmuPrepareOutput, 1);
  olmud_picture* picture = nullptr;
  olmud_pull(decoder_, &picture);
  return {{picture, Release()}, keeps_depth && depth == 10, transfer};
}

int32_t q265td_ctx::deliver(const Pulled& pulled, const Output& output) {
  const olmud_picture& from = *pulled.picture;
  qimgp_img picture = describe(QIMGP_CS_YUV420, {from.width, from.height}, from.plane, from.stride);
  if (!pulled.tone_mapped) {
    VORLEX_LOG_INFO(kLogTag, "Start SDR thumbnail extraction");
    // The description above assumes 8-bit planar 4:2:0, so a picture in another format is refused
    // rather than misread.
    return from.format == kOlmuYuv420 ? deliver_plain(picture, output) : VORLEX_ERR_DECODE;
  }

  VORLEX_LOG_INFO(kLogTag, "Start converting HDR10 thumbnail extraction");
  picture.cs = QIMGP_CS_YUV420P16;
  picture.option = QIMGP_OPT_PEAK;
  // Read from the decoder now and carried in the source picture, which is what the tone mapping
  // receives.
  picture.nits = configure(kOlmuMasteringNits);
  VORLEX_LOG_INFO(kLogTag, "owner = %d, mastering lumi = %d", picture.option, picture.nits);
  if (from.format != kOlmuYuv420P16) return VORLEX_ERR_DECODE;
  // Any transfer other than HLG is treated as PQ.
  return deliver_tone_mapped(picture, pulled.transfer == kTransferHlg ? QIMGP_HDR_HLG : QIMGP_HDR_PQ, output);
}

int32_t q265td_ctx::decode(Bytes input, const Output& output) {
  const bool wants_tone_mapping = output.dst != nullptr && output.dst->tonemap != 0;
  int32_t result = VORLEX_OK;
  while ((result = feed_unit(input)) == VORLEX_OK) {
    if (status_.ready < 0) continue;
    // `pulled` lives until deliver() has returned, so the planes are released only after they have
    // been read. An empty pull just leads to the next unit.
    if (const Pulled pulled = pull(wants_tone_mapping); pulled.picture != nullptr) return deliver(pulled, output);
  }

  // The library may be waiting for more of a picture. After a failure that picture is pulled only to be rid of it.
  configure(kOlmuEndOfInput, 1);
  const Pulled last = pull(wants_tone_mapping);
  // Only input that ran out may end in a picture here. If the last pull is empty too, the caller
  // gets VORLEX_ERR_NEED_DATA; a decoding or framing error is returned unchanged.
  return result == VORLEX_ERR_NEED_DATA && last.picture != nullptr ? deliver(last, output) : result;
}

}  // namespace
}  // namespace vorlex::adapters

using namespace vorlex;
using namespace vorlex::adapters;

void* q265td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  // The range check relies on the stream formats being consecutive values from start code to
  // framed.
  if (stream_format < VORLEXD_SF_START_CODE || stream_format > VORLEXD_SF_FRAMED)
    return refuse(err, VORLEX_ERR_INVALID);
  auto* ctx = create_context<q265td_ctx>(err, stream_format);
  if (ctx == nullptr) return nullptr;
  if (!ctx->open(err)) {
    delete_context<q265td_ctx>(ctx);
    return refuse(err, VORLEX_ERR_FORMAT);
  }
  // Written last, because open() handed the same pointer to olmud_create, which may have stored
  // something in it.
  report(err, VORLEX_OK);
  return ctx;
}

int32_t q265td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  auto* ctx = find_context<q265td_ctx>(context);
  if (ctx == nullptr || !is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  return ctx->decode(bytes_of(*in), {opts, dst, info});
}

void q265td_delete(void* context) { delete_context<q265td_ctx>(context); }
