// The MPEG-4 Visual decoder: its entry points, the walk over start codes and the loop over a picture.
#include "codecs/mpeg4part2/mpeg4v/decoder.h"

#include "codecs/mpeg4part2/mpeg4v/quantiser.h"
#include "codecs/mpeg4part2/transform.h"
#include "codecs/mpeg4part2/units.h"
#include "frontend/output/fit.h"
#include "vorlex/mpeg4v.h"

namespace vorlex::mpeg4v {
namespace {

// The byte after 00 00 01 (ISO/IEC 14496-2 table 6-3).
enum StartCode : uint8_t {
  // The two kLast values are the upper ends of ranges: 00 to 1F passes with nothing more read, and
  // 20 to 2F goes to read_layer.
  kLastVideoObject = 0x1F,
  kLastLayer = 0x2F,
  kShortHeader = 0x80,  // Reserved. It is refused, not skipped.
  kSequence = 0xB0,
  kSequenceEnd = 0xB1,
  kUserData = 0xB2,
  kGroupOfVops = 0xB3,
  kVisualObject = 0xB5,
  kVop = 0xB6,
};

// Moves to the next start code, or to the end, and returns the bytes from there on.
size_t skip_to_start_code(BitReader& reader) {
  const Bytes rest = reader.remaining_bytes();
  const size_t at = find_start_code(rest);
  // The count is in bits and is multiplied as 64 bits, so a byte offset of 2^28 or more does not
  // overflow an int.
  reader.skip_long(int64_t{8} * at);
  return rest.size() - at;
}

}  // namespace

// An existing frame is kept, while the macroblock reader's memory is set up again on each call. If
// either allocation fails both are released, so has_frame() does not report a half-built state.
bool qmp4vtd_ctx::init_frm_memory() {
  const Size macroblocks = macroblocks_of(layer_.size);
  frame_low_delay_ = layer_.low_delay;
  if ((has_frame() || frame_.allocate(macroblocks)) && macroblocks_.allocate(macroblocks, layer_.is_partitioned)) {
    return true;
  }
  frame_.reset();
  macroblocks_.reset();
  return false;
}

// The first layer that gets frame memory fixes the size.
int32_t qmp4vtd_ctx::read_layer(BitReader& reader) {
  if (const int32_t result = qmp4vtd_vld_head_vol(reader, layer_, has_frame()); result != VORLEX_OK) return result;
  // A repeated layer header with the same low_delay leaves the memory alone. This also holds when
  // the header switches partitioning on, which is why find_picture asks for the partition memory
  // again.
  if (has_frame() && layer_.low_delay == frame_low_delay_) return VORLEX_OK;
  if (!mpeg4part2::can_hold(layer_.size)) return VORLEX_ERR_DECODE;
  return init_frm_memory() ? VORLEX_OK : VORLEX_ERR_NOMEM;
}

int32_t qmp4vtd_ctx::parse_bs_head(BitReader& reader, Vop& vop) {
  reader.skip(8 * kStartCodeBytes);
  const int type = reader.read(8);
  // The overrun test has to come before the type is used: bits past the end read as zeros, and
  // type 0 would pass as a video object.
  if (reader.overrun() || type == kShortHeader) return VORLEX_ERR_DECODE;
  if (type <= kLastVideoObject || type == kSequenceEnd) return VORLEX_OK;
  if (type <= kLastLayer) return read_layer(reader);
  if (type == kVisualObject) return qmp4vtd_vld_head_vso(reader, layer_);
  // A VOP can't be placed without a frame, so one that comes before a usable layer is an error.
  if (type == kVop) return has_frame() ? vld_head_vop(reader, layer_, vop) : VORLEX_ERR_DECODE;

  if (type == kSequence) {
    reader.skip(8);  // profile_and_level_indication
  } else if (type == kUserData) {
    skip_to_start_code(reader);
  } else if ((type & kGroupOfVops) == kGroupOfVops) {
    qmp4vtd_vld_head_gvop(reader);
  } else {
    constexpr size_t kMinBytesAfterUnknownUnit = 33;
    // The count starts at the next start code, so an unknown unit with 32 bytes after it fails and
    // one with 33 is passed over.
    if (skip_to_start_code(reader) < kMinBytesAfterUnknownUnit) return VORLEX_ERR_DECODE;
  }
  return VORLEX_OK;
}

int32_t qmp4vtd_ctx::find_picture(Bytes input) {
  // Stopped before the search, so that an early return does not leave the reader standing in the
  // previous picture.
  macroblocks_.stop();
  while (!input.empty()) {
    input = input.subspan(find_start_code(input));
    // Bytes that hold no start code are an error, whereas input that is empty, or that ends
    // exactly where a header ended, gives VORLEX_ERR_NEED_DATA.
    if (input.empty()) return VORLEX_ERR_DECODE;
    BitReader reader(input);
    Vop vop;
    if (const int32_t result = parse_bs_head(reader, vop); result != VORLEX_OK) return result;
    if (vop.is_coded) {
      if (layer_.is_partitioned && !macroblocks_.can_read_partitions()) return QMP4VTD_ERR_MACROBLOCK;
      // The reader and the VOP are copied but the layer is kept by address, and the input bytes
      // must stay in place until stop().
      macroblocks_.start(reader, layer_, vop);
      return VORLEX_OK;
    }
    input = input.subspan(mpeg4part2::consumed_bytes(reader));
  }
  return VORLEX_ERR_NEED_DATA;
}

// Macroblocks that the stream leaves out are grey.
template <Outcome (MacroblockReader::*kRead)(Macroblock&)>
bool qmp4vtd_ctx::qmp4vtd_dec_frm() {
  Macroblock macroblock;
  mpeg4part2::MacroblockPut* const put = mpeg4part2::macroblock_put();
  // `filled` is the first macroblock not yet written. If it is 5 and a video packet resumes at 8,
  // then 5, 6 and 7 become grey before 8 is put.
  int filled = 0;
  while (!macroblocks_.is_complete()) {
    const Outcome outcome = (macroblocks_.*kRead)(macroblock);
    if (outcome == Outcome::kDamaged) return false;
    if (outcome == Outcome::kEndOfData) break;
    if (macroblock.index != filled) frame_.fill_grey(filled, macroblock.index);
    put(macroblock.blocks, macroblock.ac_pattern, frame_, macroblock.column, macroblock.row);
    filled = macroblock.index + 1;
  }
  // After a complete picture this range is empty; after an early end of data it covers the tail.
  frame_.fill_grey(filled, frame_.macroblocks().width * frame_.macroblocks().height);
  return true;
}

int32_t qmp4vtd_ctx::decode(Bytes input, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  if (const int32_t result = find_picture(input); result != VORLEX_OK) return result;
  bool sound = false;
  // The reading function is a template argument, so layout and quantiser are chosen once per
  // picture and not per macroblock.
  if (layer_.is_partitioned) {
    sound = layer_.has_mpeg_quant ? qmp4vtd_dec_frm<&MacroblockReader::vld_mb_dp<MpegQuantiser>>()
                                  : qmp4vtd_dec_frm<&MacroblockReader::vld_mb_dp<H263Quantiser>>();
  } else {
    sound = layer_.has_mpeg_quant ? qmp4vtd_dec_frm<&MacroblockReader::vld_mb_ip_vop<MpegQuantiser>>()
                                  : qmp4vtd_dec_frm<&MacroblockReader::vld_mb_ip_vop<H263Quantiser>>();
  }
  macroblocks_.stop();  // The input goes back to the caller.
  if (!sound) return QMP4VTD_ERR_MACROBLOCK;
  return deliver_picture(frame_.to_picture(layer_.size), layer_.size, opts, dst, info);
}

}  // namespace vorlex::mpeg4v

using namespace vorlex;
using mpeg4v::qmp4vtd_ctx;

void* qmp4vtd_create(int32_t /*stream_format*/, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return create_context<qmp4vtd_ctx>(err);
}

int32_t qmp4vtd_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  auto* decoder = find_context<qmp4vtd_ctx>(context);
  if (decoder == nullptr || !is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  return decoder->decode(bytes_of(*in), opts, dst, info);
}

void qmp4vtd_delete(void* context) { delete_context<qmp4vtd_ctx>(context); }
