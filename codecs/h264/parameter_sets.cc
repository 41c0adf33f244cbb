/*
 * Turns the payloads of sequence and picture parameter sets into the structures that slices are
 * decoded with, one slot for each id. Both store methods parse into a zeroed local set, so fields
 * that the stream leaves out read as zero, and store() commits it only if the parser found it
 * sound. The syntax has no markers between fields, so even values of no use here are read, in
 * their coded order, to reach what follows. Helpers return false for values out of range; running
 * off the end is caught by overrun() after a run of fields, not at each read.
 */
#include "codecs/h264/parameter_sets.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "codecs/h264/rbsp.h"
#include "codecs/h264/tables.h"
#include "vorlex/vorlexd.h"

namespace vorlex::h264 {
namespace {

enum Profile : int { kBaseline = 66, kMain = 77, kHigh = 100, kHigh10 = 110, kHigh422 = 122, kHigh444 = 144 };
enum ChromaFormat : int { kChroma420 = 1, kChroma444 = 3 };

constexpr int kMaxExtraDepth = 4;
constexpr int kMaxLog2Minus4 = 12;
constexpr int kMaxReferenceFrames = 16;
constexpr int kMaxReferenceIndex = 31;
constexpr int kMaxOrderCycle = 255;
constexpr int kMaxHrdEntries = 32;
constexpr int kLastAspectRatio = 16;
constexpr int kExtendedAspectRatio = 255;
constexpr int kMaxRestriction = 16;
// The initial QPs are coded as differences from this.
constexpr int kMiddleQp = 26;
constexpr int kMaxChromaQpOffset = 12;

// Weights are coded as differences modulo 256, starting from 8. A `next` of zero ends the reading:
// the last weight then fills the remaining places or, if the zero came first, the default list is
// asked for. Differences of 8, 0 and -16 give 16, 16 and then 16 to the end; a first difference of
// -8 gives zero at once and sets use_default.
void scaling_list(HeaderReader& reader, Bytes scan, ScalingMatrix::List& list) {
  uint8_t last = 8;
  uint8_t next = 8;
  for (const uint8_t position : scan) {
    if (next != 0) next = last + static_cast<uint8_t>(reader.se());
    // Place 0 comes first in either zigzag scan, so this looks at the first difference alone.
    if (position == 0) list.use_default = next == 0;
    if (next != 0) last = next;
    list.weights[position] = last;
  }
}

// A list whose own flag is clear keeps `present` false, and so do those from `lists` on, because
// the callers pass zeroed sets.
void read_scaling_matrix(HeaderReader& reader, int lists, ScalingMatrix& matrix) {
  matrix.present = reader.flag();
  for (int i = 0; matrix.present && i < lists; ++i) {
    matrix.lists[i].present = reader.flag();
    if (!matrix.lists[i].present) continue;
    scaling_list(reader,
                 i < ScalingMatrix::kFirst8x8 ? Bytes(q264td_tbl_zig_to_ras_4x4) : Bytes(q264td_tbl_zig_to_ras_8x8),
                 matrix.lists[i]);
  }
}

// E.1.2
bool hrd_parameters(HeaderReader& reader) {
  // Coded as the count less one, so the loop runs for 1 to 32 entries.
  int last_entry = 0;
  if (!reader.ue_up_to(kMaxHrdEntries - 1, last_entry)) return false;
  reader.u(8);  // bit_rate_scale, cpb_size_scale
  for (int i = 0; i <= last_entry; ++i) {
    reader.ue();    // bit_rate_value_minus1
    reader.ue();    // cpb_size_value_minus1
    reader.flag();  // cbr_flag
  }
  reader.u(20);  // The lengths of three delays and an offset.
  return true;
}

bool check_bitstream_restriction(HeaderReader& reader, uint32_t reference_frames) {
  reader.flag();  // motion_vectors_over_pic_boundaries_flag
  for (int i = 0; i < 4; ++i) {
    if (reader.ue() > kMaxRestriction) return false;  // Two denominators and two vector lengths.
  }
  const uint32_t reorder_frames = reader.ue();
  // The frame buffer must hold at least the frames kept back for reordering, and at least the
  // reference frames that the set announced.
  return reader.ue() >= std::max(reorder_frames, reference_frames);
}

// E.1.1. Nothing here bears on the picture, but nonsense shows that the set is damaged.
bool vui_dec(HeaderReader& reader, int reference_frames) {
  if (reader.flag()) {
    const int aspect_ratio = reader.u(8);
    if (aspect_ratio > kLastAspectRatio && aspect_ratio != kExtendedAspectRatio) return false;
    // The width and height of a sample, 16 bits each.
    if (aspect_ratio == kExtendedAspectRatio) reader.skip_long(32);
  }
  if (reader.flag()) reader.flag();  // Overscan.
  if (reader.flag()) {
    reader.u(4);                      // video_format, video_full_range_flag
    if (reader.flag()) reader.u(24);  // The colour description.
  }
  if (reader.flag()) {
    reader.ue();  // The chroma location in each field.
    reader.ue();
  }
  if (reader.flag()) reader.skip_long(32 + 32 + 1);  // Timing.
  const bool nal_hrd = reader.flag();
  if (nal_hrd && !hrd_parameters(reader)) return false;
  const bool vcl_hrd = reader.flag();
  if (vcl_hrd && !hrd_parameters(reader)) return false;
  if (nal_hrd || vcl_hrd) reader.flag();  // low_delay_hrd_flag
  reader.flag();                          // pic_struct_present_flag
  return reader.flag() ? check_bitstream_restriction(reader, reference_frames) : !reader.overrun();
}

bool read_high_profile_fields(HeaderReader& reader, q264td_sps& sps) {
  int chroma_format = 0;
  int extra_luma_depth = 0;
  int extra_chroma_depth = 0;
  if (!reader.ue_up_to(kChroma444, chroma_format)) return false;
  if (chroma_format == kChroma444) reader.flag();  // separate_colour_plane_flag
  if (!reader.ue_up_to(kMaxExtraDepth, extra_luma_depth)) return false;
  if (!reader.ue_up_to(kMaxExtraDepth, extra_chroma_depth)) return false;
  const bool transform_bypass = reader.flag();
  // An unsupported format is no parse failure: the function still returns true, so such a set can
  // replace an older one under its id.
  sps.is_supported = chroma_format == kChroma420 && extra_luma_depth + extra_chroma_depth == 0 && !transform_bypass;
  read_scaling_matrix(reader, ScalingMatrix::kLists, sps.matrix);
  return true;
}

// The length is coded less 4, so 0 to 12 become 4 to 16 bits.
bool read_field_length(HeaderReader& reader, int& bits) {
  if (!reader.ue_up_to(kMaxLog2Minus4, bits)) return false;
  bits += 4;
  return true;
}

// Type 2 has no fields of its own, since its order follows from frame_num.
bool read_picture_order(HeaderReader& reader, q264td_sps& sps) {
  if (!reader.ue_up_to(2, sps.pic_order_cnt_type)) return false;
  if (sps.pic_order_cnt_type == 0) return read_field_length(reader, sps.pic_order_cnt_lsb_bits);
  if (sps.pic_order_cnt_type == 1) {
    sps.delta_pic_order_always_zero = reader.flag();
    reader.se();  // offset_for_non_ref_pic
    reader.se();  // offset_for_top_to_bottom_field
    int cycle = 0;
    if (!reader.ue_up_to(kMaxOrderCycle, cycle)) return false;
    while (cycle-- > 0) reader.se();
  }
  return true;
}

// From after seq_parameter_set_id.
bool q264td_sps_dec(HeaderReader& reader, int profile, q264td_sps& sps) {
  sps.is_supported = true;
  // These profiles put the chroma format, bit depths and scaling lists before frame_num. For the
  // other two the matrix stays empty.
  if (profile == kHigh || profile == kHigh10 || profile == kHigh422 || profile == kHigh444) {
    if (!read_high_profile_fields(reader, sps)) return false;
  } else if (profile != kBaseline && profile != kMain) {
    return false;
  }
  int reference_frames = 0;
  if (!read_field_length(reader, sps.frame_num_bits) || !read_picture_order(reader, sps)) return false;
  if (!reader.ue_up_to(kMaxReferenceFrames, reference_frames)) return false;
  reader.flag();  // gaps_in_frame_num_value_allowed_flag
  sps.width_in_mbs_minus1 = reader.ue();
  sps.height_in_mbs_minus1 = reader.ue();
  if (const bool frames_only = reader.flag(); !frames_only) {
    // Parsing goes on, so that a damaged set is still told apart from one that is merely
    // unsupported.
    sps.is_supported = false;
    reader.flag();  // mb_adaptive_frame_field_flag
  }
  reader.flag();  // direct_8x8_inference_flag
  if (reader.flag()) {
    for (uint32_t* offset : {&sps.crop_left, &sps.crop_right, &sps.crop_top, &sps.crop_bottom}) *offset = reader.ue();
  }
  return reader.flag() ? vui_dec(reader, reference_frames) : !reader.overrun();
}

bool read_explicit_map(HeaderReader& reader, int groups, Buffer<uint8_t>& map) {
  // In 64 bits, so that adding one cannot wrap to zero and the product below cannot overflow.
  const int64_t size = int64_t{reader.ue()} + 1;
  // Enough for the highest index: 2 groups take 1 bit, 3 or 4 take 2 bits, 5 to 8 take 3.
  const int bits = std::bit_width(static_cast<unsigned>(groups - 1));
  // Comparing with the bits that are left before allocating keeps a short payload from asking for
  // a huge map.
  if (size * bits > reader.bits_left() || !map.allocate(size)) return false;
  for (uint8_t& group : map.span()) {
    group = reader.u(bits);
    // Three groups are coded in 2 bits, which can also hold a 3, so the value needs its own check.
    if (group >= groups || group >= size) return false;
  }
  return true;
}

// A single group returns early with map_type still zero from the caller's zeroed set. kDispersed
// needs nothing beyond the count.
bool read_slice_groups(HeaderReader& reader, SliceGroups& groups, Buffer<uint8_t>& explicit_map) {
  groups.count = static_cast<uint8_t>(reader.ue()) + 1;
  if (groups.count == 1) return true;
  // The count must be bounded before the loops below use it to index fixed arrays.
  if (groups.count > kMaxSliceGroups || !reader.ue_up_to(kExplicit, groups.map_type)) return false;
  if (groups.map_type == kInterleaved) {
    for (int i = 0; i < groups.count; ++i) groups.run_length_minus1[i] = reader.ue();
  } else if (groups.map_type == kForeground) {
    // The last group takes what no rectangle covers, so it has none of its own and the arrays are
    // one entry shorter.
    for (int i = 0; i < groups.count - 1; ++i) {
      groups.top_left[i] = reader.ue();
      groups.bottom_right[i] = reader.ue();
      if (groups.bottom_right[i] < groups.top_left[i]) return false;
    }
  } else if (groups.evolves()) {
    groups.change_direction = reader.flag();
    groups.change_rate_minus1 = reader.ue();
  }
  return groups.map_type != kExplicit || read_explicit_map(reader, groups.count, explicit_map);
}

bool read_quantisers(HeaderReader& reader, q264td_pps& pps) {
  pps.init_qp = static_cast<int8_t>(reader.se()) + kMiddleQp;
  // Checked as a sign of damage, but not kept.
  const int init_qs = static_cast<int8_t>(reader.se()) + kMiddleQp;
  const int offset = static_cast<int8_t>(reader.se());
  // Both planes start with the same offset; q264td_pps_dec() can replace that of Cr from the
  // optional tail.
  pps.chroma_qp_offset[0] = pps.chroma_qp_offset[1] = offset;
  return std::min(pps.init_qp, init_qs) >= 0 && std::max(pps.init_qp, init_qs) < kQpCount &&
         offset >= -kMaxChromaQpOffset && offset <= kMaxChromaQpOffset;
}

// From after pic_parameter_set_id.
bool q264td_pps_dec(HeaderReader& reader, q264td_pps& pps, Buffer<uint8_t>& explicit_map) {
  pps.sps_id = static_cast<uint8_t>(reader.ue());
  pps.cabac = reader.flag();
  pps.bottom_field_pic_order_present = reader.flag();
  if (pps.sps_id >= kSpsIds || !read_slice_groups(reader, pps.groups, explicit_map)) return false;
  for (int list = 0; list < 2; ++list) {
    if (static_cast<uint8_t>(reader.ue()) > kMaxReferenceIndex) return false;
  }
  reader.flag();  // weighted_pred_flag
  if (const int weighted_bipred = reader.u(2); weighted_bipred == 3 || !read_quantisers(reader, pps)) return false;
  pps.deblocking_control_present = reader.flag();
  reader.flag();  // constrained_intra_pred_flag, which changes nothing where every macroblock is intra.
  pps.redundant_pic_cnt_present = reader.flag();
  // The required part must be whole before it makes sense to ask whether the optional tail
  // follows.
  if (reader.overrun()) return false;
  if (reader.has_more_data()) {
    pps.transform_8x8_mode = reader.flag();
    // Without the 8x8 transform its two lists are not coded, and reading them would consume the
    // bits of the next field.
    read_scaling_matrix(reader, pps.transform_8x8_mode ? ScalingMatrix::kLists : ScalingMatrix::kFirst8x8, pps.matrix);
    const int cr_offset = static_cast<int8_t>(reader.se());
    if (!reader.overrun()) pps.chroma_qp_offset[1] = cr_offset;
  }
  return true;
}

// Replaces the slot only with a sound set. An unsound one is reported as an error just when the
// slot is empty; otherwise the earlier set goes on serving and the result is VORLEX_OK.
template <class Set>
int32_t store(Buffer<Set>& slot, const Set& set, bool is_sound) {
  if (!is_sound) return slot.data() != nullptr ? VORLEX_OK : VORLEX_ERR_DECODE;
  if (!slot.allocate(1)) return VORLEX_ERR_NOMEM;
  slot[0] = set;
  return VORLEX_OK;
}

}  // namespace

int32_t ParameterSets::store_sps(Bytes payload) {
  HeaderReader reader(payload);
  const int profile = reader.u(8);
  reader.u(16);  // The constraint flags and level_idc.
  int id = 0;
  // Without a valid id there is no slot to fall back on, so this is an error whatever is stored.
  if (!reader.ue_up_to(kSpsIds - 1, id)) return VORLEX_ERR_DECODE;
  q264td_sps sps = {};
  const bool is_sound = q264td_sps_dec(reader, profile, sps);
  return store(sps_[id], sps, is_sound);
}

int32_t ParameterSets::store_pps(Bytes payload) {
  HeaderReader reader(payload);
  int id = 0;
  if (!reader.ue_up_to(kPpsIds - 1, id)) return VORLEX_ERR_DECODE;
  q264td_pps pps = {};
  Buffer<uint8_t> map;
  const bool is_sound = q264td_pps_dec(reader, pps, map);
  // The map itself lies outside SliceGroups, so operator== cannot see it. A fresh serial makes two
  // sets with explicit maps compare unequal even if all their other fields agree.
  if (pps.groups.map_type == kExplicit) pps.groups.explicit_serial = ++explicit_maps_received_;
  // The map goes under the same id as its set. A sound set without an explicit map puts an empty
  // buffer here, dropping the map of the set before it.
  if (is_sound) explicit_maps_[id] = std::move(map);
  return store(pps_[id], pps, is_sound);
}

}  // namespace vorlex::h264
