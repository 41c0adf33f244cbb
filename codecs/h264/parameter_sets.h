// Sequence and picture parameter sets (ITU-T H.264 7.3.2.1, 7.3.2.2), as far as an intra picture needs them.
#pragma once

#include <cstdint>

#include "platform/bytes.h"
#include "platform/heap/buffer.h"

namespace vorlex::h264 {

inline constexpr int kSpsIds = 32;
inline constexpr int kPpsIds = 256;
inline constexpr int kMaxSliceGroups = 8;

// The scaling lists of a parameter set: Y, Cb and Cr 4x4 for intra, then for inter; Y 8x8 for intra, then for inter.
struct ScalingMatrix {
  static constexpr int kLists = 8;
  static constexpr int kFirst8x8 = 6;

  struct List {
    bool present;
    bool use_default;
    uint8_t weights[64];  // In raster order.
  };

  bool present;
  List lists[kLists];
};

struct q264td_sps {
  // Frames of 8-bit 4:2:0 without the transform bypass. Other sets are stored, and refused when a slice uses them.
  bool is_supported;
  ScalingMatrix matrix;
  int frame_num_bits;
  int pic_order_cnt_type;
  int pic_order_cnt_lsb_bits;
  bool delta_pic_order_always_zero;
  uint32_t width_in_mbs_minus1;
  uint32_t height_in_mbs_minus1;
  uint32_t crop_left, crop_right, crop_top, crop_bottom;  // In pairs of luma samples.
};

enum MapType : int { kInterleaved, kDispersed, kForeground, kBoxOut, kRasterScan, kWipe, kExplicit };

struct SliceGroups {
  int count;
  int map_type;
  uint32_t run_length_minus1[kMaxSliceGroups];
  uint32_t top_left[kMaxSliceGroups - 1];
  uint32_t bottom_right[kMaxSliceGroups - 1];
  bool change_direction;
  uint32_t change_rate_minus1;
  uint64_t explicit_serial;  // Tells one explicit map from another.

  bool evolves() const { return map_type >= kBoxOut && map_type <= kWipe; }
  bool operator==(const SliceGroups&) const = default;
};

struct q264td_pps {
  int sps_id;
  bool cabac;
  bool bottom_field_pic_order_present;
  SliceGroups groups;
  int init_qp;
  int chroma_qp_offset[2];
  bool deblocking_control_present;
  bool redundant_pic_cnt_present;
  bool transform_8x8_mode;
  ScalingMatrix matrix;
};

// Every set received so far, by id.
class ParameterSets {
 public:
  // They return a result code. A damaged set whose id is known leaves the stored one in place, and is no error.
  int32_t store_sps(Bytes payload);
  int32_t store_pps(Bytes payload);

  // Null for an id that is not stored.
  const q264td_sps* q264td_sps_get(int id) const { return sps_[id].data(); }
  const q264td_pps* q264td_pps_get(int id) const { return pps_[id].data(); }

  // The slice_group_id values of a set with an explicit map.
  Bytes explicit_map(int pps_id) const { return explicit_maps_[pps_id].span(); }

 private:
  Buffer<q264td_sps> sps_[kSpsIds];
  Buffer<q264td_pps> pps_[kPpsIds];
  Buffer<uint8_t> explicit_maps_[kPpsIds];
  uint64_t explicit_maps_received_ = 0;
};

}  // namespace vorlex::h264
