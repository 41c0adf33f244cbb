// The NAL header, the header of an I slice, and SEI messages (ITU-T H.264 7.3.1, 7.3.3, D.1).
#pragma once

#include <cstdint>

#include "codecs/h264/parameter_sets.h"
#include "codecs/h264/rbsp.h"

namespace vorlex::h264 {

enum NalType : int {
  kNalSlice = 1,
  kNalIdrSlice = 5,
  kNalSei = 6,
  kNalSps = 7,
  kNalPps = 8,
  kNalDelimiter = 9,
  kNalFiller = 12,
  kNalPrefix = 14,
};

struct NalHeader {
  int type;
  bool is_reference;
};

// What all slices of a picture share, and by which the next picture differs (7.4.1.2.4).
struct PictureIdentity {
  bool is_idr;
  bool is_reference;
  int frame_num;
  uint32_t idr_pic_id;
  int pic_order_cnt_lsb;
  int32_t delta_pic_order_cnt[2];

  bool operator==(const PictureIdentity&) const = default;
};

enum DeblockingMode : uint8_t { kDeblockAll, kDeblockNothing, kDeblockWithinSlices };

struct Deblocking {
  uint8_t mode;  // Any further value is as kDeblockAll.
  int8_t alpha_offset;
  int8_t beta_offset;

  bool operator==(const Deblocking&) const = default;
};

struct q264td_slice_hdr {
  uint32_t first_mb;
  int pps_id;
  PictureIdentity identity;
  int qp;
  Deblocking deblocking;
  int slice_group_change_cycle;
};

enum class FramePacking { kNone, kSideBySide, kTopAndBottom };

// False where nal_ref_idc contradicts the type.
[[nodiscard]] bool q264td_vld_head_nal(uint8_t byte, NalHeader& nal);

// The slice header in three steps, between which the caller finds the parameter sets and the picture size. The first
// refuses all but I slices.
[[nodiscard]] bool q264td_vld_head_slice_beg(HeaderReader& reader, q264td_slice_hdr& header);
[[nodiscard]] bool q264td_vld_head_slice_mid(HeaderReader& reader, const q264td_sps& sps, const q264td_pps& pps,
                                             NalHeader nal, q264td_slice_hdr& header);
[[nodiscard]] bool q264td_vld_head_slice_end(HeaderReader& reader, const q264td_pps& pps, int macroblocks,
                                             q264td_slice_hdr& header);

// Updates `packing` from the unit's frame packing messages. No other message matters.
void q264td_vld_sei_data(Bytes payload, FramePacking& packing);

}  // namespace vorlex::h264
