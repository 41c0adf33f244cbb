// The WMV8 decoder: its context and its entry points.
#include <optional>

#include "codecs/mpeg4part2/windows_media/entry_points.h"
#include "codecs/mpeg4part2/wmv8/headers.h"
#include "codecs/mpeg4part2/wmv8/loop_filter.h"
#include "codecs/mpeg4part2/wmv8/x8/picture.h"
#include "vorlex/wmv8.h"

namespace vorlex::wmv8 {
namespace {

static_assert(sizeof(qwmv8td_stat) == 6 * sizeof(int32_t));

// A new context holds no sequence header, so decode_unit reads the first unit as one and those
// after it as pictures. start drops the header to bring that state back.
class qwmv8td_ctx : public Tagged<0x57563844> {
 public:
  using Status = qwmv8td_stat;
  static constexpr int32_t kStreamFormat = VORLEXD_SF_SIZED_SEQ;
  // Eight bytes: the size, then the sequence header. A size of 00 B0 00 90 is 176 by 144.
  static constexpr size_t kPrefixBytes = windows_media::kSizePrefixBytes + kSequenceHeaderBytes;

  int32_t start(Bytes prefix) {
    const Size size = windows_media::read_size_prefix(prefix);
    if (const int32_t result = picture.ready(size); result != VORLEX_OK) {
      return size.empty() ? VORLEX_ERR_NOMEM : result;  // Here an empty frame counts as a failed allocation.
    }
    // Without a header, decode_unit takes these four bytes as one and returns before it looks at
    // the null status. Where ready has failed, an older header stays, but pictures are then
    // refused for want of a size.
    sequence_.reset();
    return decode_unit(prefix.last(kSequenceHeaderBytes), nullptr);
  }

  int32_t decode_unit(Bytes unit, Status* status) {
    BitReader reader(unit);
    if (!sequence_) {
      sequence_ = qwmv8td_vld_slh(reader);
      return VORLEX_OK;
    }
    // Tested before any bit of the picture is read, so the frame keeps its contents.
    if (status == nullptr) return VORLEX_ERR_NO_RESULT;
    if (!picture.is_ready() || !decode_picture(reader, *sequence_)) return VORLEX_ERR_DECODE;
    windows_media::make_stat(picture, reader, pictures_, *status);
    return VORLEX_OK;
  }

  windows_media::Picture picture;

 private:
  bool decode_picture(BitReader& reader, const SequenceHeader& sequence) {
    PictureHeader header;
    if (!qwmv8td_vld_plh(reader, sequence, header)) return false;
    const int quantiser = header.coding.quantiser;
    if (header.is_x8) return x8::qwmv8td_dec_frm_x8(reader, quantiser, sequence.has_loop_filter, picture.frame());
    if (!picture.dec_frm(reader, header.coding)) return false;
    // This has to wait for the whole frame, because it filters across the edges to the macroblocks
    // on the right and below. Grey macroblocks are filtered too. X8 pictures have returned above,
    // with the flag handed to their own decoder.
    if (sequence.has_loop_filter) qwmv8td_df(picture.frame(), quantiser);
    return true;
  }

  std::optional<SequenceHeader> sequence_;
  // start does not reset this, so it carries over from one sequence header to the next.
  uint32_t pictures_ = 0;
};

}  // namespace
}  // namespace vorlex::wmv8

using namespace vorlex;
using wmv8::qwmv8td_ctx;

// The two buffer callbacks are not used; the picture allocates its own memory.
void* qwmv8td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return windows_media::create<qwmv8td_ctx>(stream_format, err);
}

int32_t qwmv8td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  return windows_media::decode<qwmv8td_ctx>(context, in, opts, dst, info);
}

int32_t qwmv8td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t, qwmv8td_stat* status) {
  return windows_media::decode_unit<qwmv8td_ctx>(context, unit, size, status);
}

void qwmv8td_delete(void* context) { delete_context<qwmv8td_ctx>(context); }
