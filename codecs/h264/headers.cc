#include "codecs/h264/headers.h"

#include <bit>

#include "codecs/h264/tables.h"

namespace vorlex::h264 {
namespace {

constexpr uint32_t kSliceTypeI = 2;
constexpr uint32_t kSliceTypeAllI = 7;
constexpr int kFramePackingMessage = 45;

// Only moves the reader past the marking commands. kOperands gives the number of codes after each
// operation, and 0 ends the list; it fails on an operation above 6 or if none of the first 16 is
// 0.
bool vld_dec_ref_pic_marking(HeaderReader& reader, bool is_idr) {
  constexpr int kMaxOperations = 16;
  constexpr int kOperands[] = {0, 1, 1, 2, 1, 0, 1};
  if (is_idr) {
    reader.u(2);  // no_output_of_prior_pics_flag, long_term_reference_flag
    return true;
  }
  if (const bool is_adaptive = reader.flag(); !is_adaptive) return true;
  for (int count = 0; count < kMaxOperations; ++count) {
    int operation = 0;
    if (!reader.ue_up_to(std::size(kOperands) - 1, operation)) return false;
    if (operation == 0) return true;
    for (int i = 0; i < kOperands[operation]; ++i) reader.ue();
  }
  return false;
}

PictureIdentity read_identity(HeaderReader& reader, const q264td_sps& sps, const q264td_pps& pps, NalHeader nal) {
  PictureIdentity identity = {};
  identity.is_idr = nal.type == kNalIdrSlice;
  identity.is_reference = nal.is_reference;
  identity.frame_num = reader.u(sps.frame_num_bits);
  if (identity.is_idr) identity.idr_pic_id = reader.ue();
  if (sps.pic_order_cnt_type == 0) {
    identity.pic_order_cnt_lsb = reader.u(sps.pic_order_cnt_lsb_bits);
  } else if (sps.pic_order_cnt_type == 1 && !sps.delta_pic_order_always_zero) {
    identity.delta_pic_order_cnt[0] = reader.se();
  } else {
    return identity;
  }
  // Serves both types above: with type 0, this is the offset of the bottom field. Fields that are
  // absent stay 0, so that identities compare equal.
  if (pps.bottom_field_pic_order_present) identity.delta_pic_order_cnt[1] = reader.se();
  return identity;
}

Deblocking read_deblocking(HeaderReader& reader) {
  Deblocking deblocking = {static_cast<uint8_t>(reader.ue()), 0, 0};
  if (deblocking.mode != kDeblockNothing) {
    deblocking.alpha_offset = static_cast<int8_t>(reader.se() << 1);
    deblocking.beta_offset = static_cast<int8_t>(reader.se() << 1);
  }
  return deblocking;
}

// The type or the size of a message: a sum of bytes, up to the first that is not 255.
int64_t read_sei_number(HeaderReader& reader) {
  // The byte that ends the loop is added too: 255, 255, 3 gives 513.
  int64_t sum = 0;
  for (int byte = 255; byte == 255; sum += byte) byte = reader.u(8);
  return sum;
}

// D.1.26, up to the type; the rest of the message is of no use to a thumbnail.
FramePacking frm_packing_arrangement_info(HeaderReader reader) {
  reader.ue();  // frame_packing_arrangement_id
  if (const bool is_cancelled = reader.flag(); is_cancelled) return FramePacking::kNone;
  switch (reader.u(7)) {
    case 3: return FramePacking::kSideBySide;
    case 4: return FramePacking::kTopAndBottom;
    default: return FramePacking::kNone;
  }
}

}  // namespace

bool q264td_vld_head_nal(uint8_t byte, NalHeader& nal) {
  nal = {byte & 0x1F, (byte & 0x60) != 0};
  if (nal.type == kNalSei || (nal.type >= kNalDelimiter && nal.type <= kNalFiller)) return !nal.is_reference;
  return nal.type != kNalIdrSlice || nal.is_reference;
}

bool q264td_vld_head_slice_beg(HeaderReader& reader, q264td_slice_hdr& header) {
  header.first_mb = reader.ue();
  const uint32_t type = reader.ue();
  header.pps_id = static_cast<uint8_t>(reader.ue());
  return type == kSliceTypeI || type == kSliceTypeAllI;
}

bool q264td_vld_head_slice_mid(HeaderReader& reader, const q264td_sps& sps, const q264td_pps& pps, NalHeader nal,
                               q264td_slice_hdr& header) {
  header.identity = read_identity(reader, sps, pps, nal);
  if (pps.redundant_pic_cnt_present && static_cast<uint8_t>(reader.ue()) != 0) return false;
  if (nal.is_reference && !vld_dec_ref_pic_marking(reader, header.identity.is_idr)) return false;
  // The added multiple keeps the sum from going negative, where % would give a negative qp: an
  // init_qp of 26 and a delta of -30 give kQpCount - 4.
  header.qp = (pps.init_qp + static_cast<int8_t>(reader.se()) + 3 * kQpCount) % kQpCount;
  header.deblocking = pps.deblocking_control_present ? read_deblocking(reader) : Deblocking{};
  return true;
}

bool q264td_vld_head_slice_end(HeaderReader& reader, const q264td_pps& pps, int macroblocks, q264td_slice_hdr& header) {
  if (pps.groups.evolves()) {
    // Rounds the division up, then takes the bits that hold 0 to `cycles`: 99 macroblocks at a
    // rate of 10 make 10 cycles, so 4 bits.
    const uint32_t cycles = (macroblocks - 1) / (pps.groups.change_rate_minus1 + 1) + 1;
    header.slice_group_change_cycle = reader.u(std::bit_width(cycles));
  }
  return !reader.overrun();
}

void q264td_vld_sei_data(Bytes payload, FramePacking& packing) {
  for (HeaderReader reader(payload); reader.has_more_data();) {
    const int64_t type = read_sei_number(reader);
    const int64_t size = read_sei_number(reader);
    // The callee reads from a copy, so the skip below still counts from the start of the message.
    // The last such message wins.
    if (type == kFramePackingMessage) packing = frm_packing_arrangement_info(reader);
    reader.skip_long(8 * size);
  }
}

}  // namespace vorlex::h264
