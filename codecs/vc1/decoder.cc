// The entry points, and the two forms of a stream: RCV frames, and the start-code units of the advanced profile.
#include <optional>

#include "codecs/shared/framing.h"
#include "codecs/vc1/headers.h"
#include "codecs/vc1/picture.h"
#include "common/context.h"
#include "frontend/output/fit.h"
#include "vorlex/vc1.h"

namespace vorlex::vc1 {
namespace {

// SMPTE 421M Annex E.
enum UnitType : uint8_t {
  kEndOfSequence = 0x0A,
  kSlice = 0x0B,
  kFrame = 0x0D,
  kEntryPoint = 0x0E,
  kSequenceHeader = 0x0F,
  kFirstUserData = 0x1B,
  kLastUserData = 0x1F,
};

constexpr size_t kUnitHeaderBytes = kStartCodeBytes + 1;

// The result of the decode call, or nothing where the next unit is wanted.
using Outcome = std::optional<int32_t>;

// Up to the next start code after the first byte.
Bytes take_unit(Bytes& input) {
  const Bytes unit = input.first(find_start_code(input, 1));
  input = input.subspan(unit.size());
  return unit;
}

bool starts_with_sequence_header(Bytes input) {
  return input.size() >= kUnitHeaderBytes && load_be<uint32_t>(input.data()) == (0x100 | kSequenceHeader);
}

class qvc1td_ctx : public Tagged<0x43315444> {
 public:
  // VORLEX_OK when picture() is complete.
  int32_t decode(Bytes input) {
    if (form_ == Form::kUnknown) {
      const int32_t result = recognise(input);
      if (result != VORLEX_OK) return result;
    }
    if (form_ == Form::kRefused) return VORLEX_ERR_NEED_DATA;
    return form_ == Form::kAdvanced ? qvc1td_bs_ap(input) : qvc1td_bs(input);
  }

  const Picture& picture() const { return picture_; }

 private:
  enum class Form : uint8_t { kUnknown, kRcv, kAdvanced, kRefused };

  int32_t recognise(Bytes& input);
  int32_t start_advanced(Bytes input);
  int32_t qvc1td_bs(Bytes input);
  int32_t qvc1td_bs_ap(Bytes input);
  std::optional<BitReader> open_unit(Bytes unit);
  Outcome decode_unit(int type, BitReader& reader);
  Outcome decode_frame(BitReader& reader);
  Outcome qvc1td_dec_slice(BitReader& reader);
  PictureKind read_picture_header(BitReader& reader);
  Outcome decode_rows(BitReader& reader, int first_filtered_row);

  Form form_ = Form::kUnknown;
  qvc1td_slm rcv_;
  qvc1td_slh sequence_;
  qvc1td_elh entry_;
  PictureKind last_kind_ = PictureKind::kIntra;
  Picture picture_;
  Buffer<uint8_t> unescaped_;
};

// Takes an RCV header off the input.
int32_t qvc1td_ctx::recognise(Bytes& input) {
  if (starts_with_sequence_header(input)) return start_advanced(input);
  if (!is_rcv_header(input)) return VORLEX_ERR_NEED_DATA;
  if (!parse_slm(input, rcv_)) return VORLEX_ERR_UNSUPPORTED;
  if (rcv_.complex_profile) {
    form_ = Form::kRefused;
    return VORLEX_ERR_INVALID;
  }
  if (!picture_.init_frm_memory(rcv_.size)) return VORLEX_ERR_NOMEM;
  form_ = Form::kRcv;
  input = input.subspan(qvc1td_slm::kBytes);
  return VORLEX_OK;
}

int32_t qvc1td_ctx::start_advanced(Bytes input) {
  std::optional<BitReader> reader = open_unit(take_unit(input));
  if (!reader) return VORLEX_ERR_NOMEM;
  const int32_t result = qvc1td_vld_slh(*reader, sequence_);
  if (result != VORLEX_OK) return result;
  if (!picture_.init_frm_memory(sequence_.max_size)) return VORLEX_ERR_NOMEM;
  form_ = Form::kAdvanced;
  return VORLEX_OK;
}

// The first frame settles the call: it is a whole I picture or a failure.
int32_t qvc1td_ctx::qvc1td_bs(Bytes input) {
  constexpr size_t kFrameHeaderBytes = 8;  // A 24-bit size, flags and a time stamp.
  if (input.size() < kFrameHeaderBytes) return VORLEX_ERR_NEED_DATA;
  const size_t size = load_le<uint32_t>(input.data()) & 0xFFFFFF;
  if (size > input.size() - kFrameHeaderBytes) return VORLEX_ERR_NEED_DATA;

  BitReader reader(input.subspan(kFrameHeaderBytes, size));
  if (qvc1td_vld_plh(reader, rcv_, picture_.header) != PictureKind::kIntra) return VORLEX_ERR_DECODE;
  picture_.prepare_new_frm(rcv_.size);
  return picture_.qvc1td_dec_frm(reader) ? VORLEX_OK : VORLEX_ERR_DECODE;
}

int32_t qvc1td_ctx::qvc1td_bs_ap(Bytes input) {
  take_unit(input);  // On the first call this is the sequence header, which has been read.
  while (!input.empty()) {
    const Bytes unit = take_unit(input);
    if (unit.size() < kUnitHeaderBytes) break;
    const int type = unit[kStartCodeBytes];
    if (type == kEndOfSequence || (type >= kFirstUserData && type <= kLastUserData)) continue;
    std::optional<BitReader> reader = open_unit(unit);
    if (!reader) return VORLEX_ERR_NOMEM;
    if (const Outcome outcome = decode_unit(type, *reader)) return *outcome;
  }
  return VORLEX_ERR_DECODE;
}

// A reader of the unit's payload without emulation prevention and stuffing, or nothing when memory runs out.
std::optional<BitReader> qvc1td_ctx::open_unit(Bytes unit) {
  Bytes payload = unit.subspan(kUnitHeaderBytes);
  if (!unescape(unescaped_, payload)) return {};
  return BitReader(payload);
}

// A header that is refused leaves the one before it in force.
Outcome qvc1td_ctx::decode_unit(int type, BitReader& reader) {
  switch (type) {
    case kSequenceHeader: {
      qvc1td_slh sequence;
      if (qvc1td_vld_slh(reader, sequence) != VORLEX_OK) return VORLEX_ERR_DECODE;
      if (macroblocks_of(sequence.max_size) != macroblocks_of(sequence_.max_size)) return VORLEX_ERR_DECODE;
      sequence_ = sequence;
      return {};
    }
    case kEntryPoint: {
      qvc1td_elh entry;
      if (!qvc1td_vld_elh(reader, sequence_, entry)) return VORLEX_ERR_DECODE;
      entry_ = entry;
      return {};
    }
    case kFrame: return decode_frame(reader);
    case kSlice: return qvc1td_dec_slice(reader);
    default: return VORLEX_ERR_DECODE;
  }
}

Outcome qvc1td_ctx::decode_frame(BitReader& reader) {
  picture_.prepare_new_frm(entry_.coded_size.empty() ? sequence_.max_size : entry_.coded_size);
  switch (read_picture_header(reader)) {
    case PictureKind::kIntra: return decode_rows(reader, 0);
    case PictureKind::kOther: return VORLEX_ERR_NEED_DATA;
    default: return VORLEX_ERR_DECODE;
  }
}

// A slice goes on where the last unit stopped, whatever its address says.
Outcome qvc1td_ctx::qvc1td_dec_slice(BitReader& reader) {
  if (last_kind_ == PictureKind::kOther) return VORLEX_ERR_NEED_DATA;
  if (!picture_.is_open()) return VORLEX_ERR_DECODE;
  const int address = reader.read(9);
  switch (reader.read_flag() ? read_picture_header(reader) : PictureKind::kIntra) {
    case PictureKind::kIntra: return decode_rows(reader, address);
    case PictureKind::kOther: return {};
    default: return VORLEX_ERR_DECODE;
  }
}

PictureKind qvc1td_ctx::read_picture_header(BitReader& reader) {
  last_kind_ = qvc1td_vld_plh_ap(reader, sequence_, entry_, picture_.macroblocks(), picture_.header);
  if (last_kind_ != PictureKind::kIntra) picture_.abandon();
  return last_kind_;
}

Outcome qvc1td_ctx::decode_rows(BitReader& reader, int first_filtered_row) {
  if (!picture_.qvc1td_dec_frm(reader, first_filtered_row)) return VORLEX_ERR_DECODE;
  return picture_.is_open() ? Outcome() : VORLEX_OK;
}

}  // namespace
}  // namespace vorlex::vc1

using vorlex::vc1::qvc1td_ctx;

void* qvc1td_create(int32_t /*stream_format*/, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return vorlex::create_context<qvc1td_ctx>(err);
}

int32_t qvc1td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  auto* decoder = vorlex::find_context<qvc1td_ctx>(context);
  if (decoder == nullptr || !vorlex::is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  const int32_t result = decoder->decode(vorlex::bytes_of(*in));
  if (result != VORLEX_OK) return result;
  return vorlex::deliver_picture(decoder->picture().frm_to_img(), decoder->picture().size(), opts, dst, info);
}

void qvc1td_delete(void* context) { vorlex::delete_context<qvc1td_ctx>(context); }
