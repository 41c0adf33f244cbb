// The frame header (RFC 6386 sections 9 and 19.2).
#pragma once

#include "codecs/vp8/bool_decoder.h"
#include "codecs/vp8/tables.h"
#include "imgproc/plane.h"
#include "platform/bytes.h"

namespace vorlex::vp8 {

inline constexpr int kSegments = 4;
inline constexpr int kMaxPartitions = 8;
inline constexpr int kMaxFilterLevel = 63;

struct Segmentation {
  bool has_map = false;
  bool absolute = false;  // Whether the segments' values replace the frame's or are added to them.
  int8_t quantiser[kSegments] = {};
  int8_t filter_level[kSegments] = {};
  uint8_t tree_probs[kSegments - 1] = {};
};

struct FilterHeader {
  bool simple = false;
  int level = 0;
  int sharpness = 0;
  int intra_delta = 0;
  int subblock_delta = 0;  // For B_PRED macroblocks, on top of the other.
};

struct QuantiserHeader {
  int base = 0;
  int y1_dc_delta = 0;
  int y2_dc_delta = 0;
  int y2_ac_delta = 0;
  int chroma_dc_delta = 0;
  int chroma_ac_delta = 0;
};

// A key frame inherits nothing and an inter frame is not reconstructed, so no header outlives its frame.
struct FrameHeader {
  bool key_frame = false;
  bool show_frame = false;
  Size size;  // Of a key frame.
  Segmentation segmentation;
  FilterHeader filter;
  QuantiserHeader quantiser;
  CoefProbs coef_probs = {};
  bool has_skip_flags = false;
  uint8_t prob_skip_false = 0;

  qvp8td_bool_dec first_partition;  // Where the header left it.
  int partition_count = 1;
  qvp8td_bool_dec token_partitions[kMaxPartitions];
};

// Fills a fresh header. False when the frame is damaged: too short, no start code, a side of 0, or a partition that
// runs past its end.
[[nodiscard]] bool get_frame_head(Bytes frame, FrameHeader& header);

}  // namespace vorlex::vp8
