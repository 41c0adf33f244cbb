// The H.263 and Sorenson decoder: its context, its entry points and the walk over units and start codes.
#include "codecs/mpeg4part2/h263/headers.h"
#include "codecs/mpeg4part2/h263/picture.h"
#include "codecs/mpeg4part2/units.h"
#include "common/context.h"
#include "frontend/output/fit.h"
#include "vorlex/h263.h"

static_assert(sizeof(q263td_stat) == 28);

namespace vorlex::h263 {
namespace {

using mpeg4part2::check_more_data;

// The five bits after a start code.
enum StartCode : int16_t {
  kNoneLeft = -1,
  kPicture = 0,
  kSorensonPicture = 1,  // Also GOB 1.
  kFirstSlice = 16,
  kLastSlice = 29,
  kEndOfSequence = 31,
  kTooShort = 255,  // The rest of the unit can only be macroblocks.
};

// The offset of the next byte-aligned start code that begins no later than `last`, or the size of the data.
size_t find_header(Bytes data, size_t from, size_t last) {
  for (size_t at = find_zero_pair(data, from); at <= last; at = find_zero_pair(data, at + 1)) {
    if (data[at + 2] >= 0x80) return at;
  }
  return data.size();
}

// For the third byte of a start code.
constexpr int type_of(uint8_t byte) { return byte >= 0x80 ? byte >> 2 & 31 : kNoneLeft; }

// Moves a byte-aligned reader to the next start code.
int get_bs_type(BitReader& reader) {
  const Bytes rest = reader.remaining_bytes();
  const size_t at = rest.size() < kStartCodeBytes ? rest.size() : find_header(rest, 0, rest.size() - kStartCodeBytes);
  if (at == rest.size()) return rest.size() <= kStartCodeBytes ? kTooShort : kNoneLeft;
  reader.skip_long(int64_t{8} * at);
  return type_of(rest[at + 2]);
}

class q263td_ctx : public Tagged<0x36335444> {
 public:
  explicit q263td_ctx(int32_t stream_format) : stream_format_(stream_format) {}

  int32_t decode(Bytes input, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info);
  int32_t decode_unit(Bytes unit, q263td_stat& status);

 private:
  bool is_sorenson(int type) const { return type == kSorensonPicture && !has_h263_picture_; }

  size_t get_a_bs(Bytes input) const;
  int32_t take_unit(Bytes& input, Bytes& unit) const;
  int32_t read_header(BitReader& reader, int type);
  int32_t start_picture();
  int32_t start_slice(BitReader& reader);
  bool q263td_dec_frm(BitReader& reader);
  q263td_stat make_stat(const BitReader& reader, bool done, int type) const;

  Picture picture_;
  PictureHeader header_;
  Size visible_;  // This and the next belong to the current picture; a refused header may have changed header_ since.
  bool has_slices_ = false;
  bool has_h263_picture_ = false;  // From then on the Sorenson start code is that of GOB 1.
  bool has_sorenson_picture_ = false;
  int32_t stream_format_;
};

// The length of the unit that the input begins with.
size_t q263td_ctx::get_a_bs(Bytes input) const {
  const int type = type_of(input[2]);
  // The levels of a Sorenson picture can look like a start code.
  if (input[0] == 0 && input[1] == 0 && is_sorenson(type)) return input.size();

  constexpr uint8_t kExtendedType = 0x1C;
  const bool is_baseline_picture = type == kPicture && (input[4] & kExtendedType) != kExtendedType;
  size_t end = 0;
  for (size_t from = kStartCodeBytes;; from = end + 1) {
    end = find_header(input, from, input.size() - kMinInputBytes);
    if (end == input.size() || !is_baseline_picture || type_of(input[end + 2]) == kPicture) return end;
  }
}

int32_t q263td_ctx::take_unit(Bytes& input, Bytes& unit) const {
  if (stream_format_ == VORLEXD_SF_LENGTH) return take_length_prefixed(input, unit);
  if (input.size() < kMinInputBytes) return VORLEX_ERR_NEED_DATA;
  unit = input.first(get_a_bs(input));
  input = input.subspan(unit.size());
  return VORLEX_OK;
}

int32_t q263td_ctx::start_picture() {
  picture_.abandon();
  if (!header_.is_intra) return VORLEX_ERR_DECODE;
  if (!picture_.init_frm_memory(macroblocks_of(header_.size))) return VORLEX_ERR_NOMEM;
  Tools tools = header_.tools;
  tools.sorenson_escape = has_sorenson_picture_;
  picture_.prepare_new_frm(tools, header_.quant);
  visible_ = header_.size;
  has_slices_ = header_.has_slices;
  return VORLEX_OK;
}

int32_t q263td_ctx::start_slice(BitReader& reader) {
  SliceHeader slice;
  if (!q263td_vld_head_slice(reader, header_, false, slice)) return VORLEX_ERR_DECODE;
  if (!picture_.is_started()) return VORLEX_ERR_INVALID;
  if (slice.address != picture_.index()) return VORLEX_ERR_FORMAT;
  picture_.start_segment();
  picture_.set_quant(slice.quant);
  return VORLEX_OK;
}

// GOB headers are left to the macroblock loop.
int32_t q263td_ctx::read_header(BitReader& reader, int type) {
  if (type == kNoneLeft) return VORLEX_ERR_DECODE;
  if (type == kPicture) {
    SliceHeader slice;
    if (!q263td_vld_head_pic(reader, header_)) return VORLEX_ERR_DECODE;
    if (header_.has_slices && !q263td_vld_head_slice(reader, header_, true, slice)) return VORLEX_ERR_DECODE;
    has_h263_picture_ = true;
    return start_picture();
  }
  if (is_sorenson(type)) {
    if (!q263td_vld_head_pic_sorrenson(reader, header_)) return VORLEX_ERR_DECODE;
    has_sorenson_picture_ = true;
    return start_picture();
  }
  const bool is_slice = type >= kFirstSlice && type <= kLastSlice && header_.has_slices && header_.is_intra;
  return is_slice ? start_slice(reader) : VORLEX_OK;
}

// Decodes macroblocks, at least one, up to the end of the picture, of the slice or of the data.
bool q263td_ctx::q263td_dec_frm(BitReader& reader) {
  const bool has_gobs = has_h263_picture_ && !has_slices_;
  do {
    if (has_gobs && picture_.column() == 0) {
      if (const std::optional<int> quant = q263td_vld_head_gob(reader)) {
        picture_.start_segment();
        picture_.set_quant(*quant);
      }
    }
    if (!picture_.q263td_vld_mb(reader)) return false;
  } while (!picture_.is_complete() && check_more_data(reader) && !(has_slices_ && is_at_aligned_start_code(reader)));
  return true;
}

q263td_stat q263td_ctx::make_stat(const BitReader& reader, bool done, int type) const {
  q263td_stat status = {};
  status.done = done ? 1 : 0;
  status.width = header_.size.width;
  status.height = header_.size.height;
  status.consumed = mpeg4part2::consumed_bytes(reader);
  status.start_code = type;
  return status;
}

int32_t q263td_ctx::decode_unit(Bytes unit, q263td_stat& status) {
  status = {};
  BitReader reader(unit);
  do {
    const int type = get_bs_type(reader);
    if (type == kEndOfSequence) {
      reader.skip(kStartCodeBits + kTypeBits);
      status = make_stat(reader, false, type);
      return VORLEX_OK;
    }
    if (const int32_t result = read_header(reader, type); result != VORLEX_OK) return result;
    if (!q263td_dec_frm(reader)) return VORLEX_ERR_DECODE;
    reader.align();
  } while (!picture_.is_complete() && reader.bits_left() > 0);
  status = make_stat(reader, picture_.is_complete(), 0);
  return VORLEX_OK;
}

int32_t q263td_ctx::decode(Bytes input, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  const int32_t result = mpeg4part2::decode_until_picture<q263td_stat>(
      input, [this](Bytes& rest, Bytes& unit) { return take_unit(rest, unit); },
      [this](Bytes unit, q263td_stat& status) { return decode_unit(unit, status); });
  if (result != VORLEX_OK) return result;
  return deliver_picture(picture_.frame().to_picture(visible_), picture_.frame().size(), opts, dst, info);
}

}  // namespace
}  // namespace vorlex::h263

using namespace vorlex;
using h263::q263td_ctx;

void* q263td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  if (stream_format != VORLEXD_SF_START_CODE && stream_format != VORLEXD_SF_LENGTH) {
    return refuse(err, VORLEX_ERR_INVALID);
  }
  return create_context<q263td_ctx>(err, stream_format);
}

int32_t q263td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  auto* decoder = find_context<q263td_ctx>(context);
  if (decoder == nullptr || !is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  return decoder->decode(bytes_of(*in), opts, dst, info);
}

void q263td_delete(void* context) { delete_context<q263td_ctx>(context); }

int32_t q263td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t /*unused*/, q263td_stat* status) {
  auto* decoder = find_context<q263td_ctx>(context);
  if (decoder == nullptr || unit == nullptr || size < 1) return VORLEX_ERR_INVALID;
  if (status == nullptr) return VORLEX_ERR_NO_RESULT;
  return decoder->decode_unit({unit, static_cast<size_t>(size)}, *status);
}
