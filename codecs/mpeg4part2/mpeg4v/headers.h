// The headers of ISO/IEC 14496-2 6.2, as far as rectangular intra VOPs need them.
#pragma once

#include <cstdint>

#include "codecs/mpeg4part2/block.h"
#include "common/bit_reader.h"
#include "imgproc/plane.h"

namespace vorlex::mpeg4v {

// The visual object and the video object layer.
struct Layer {
  mpeg4part2::Block intra_matrix;
  Size size;
  int object_version = 1;
  int time_increment_bits = 0;
  int estimation_bits = 0;  // What complexity estimation adds to the header of an intra VOP.
  bool low_delay = false;
  bool has_mpeg_quant = false;
  bool has_resync_markers = false;
  bool is_partitioned = false;
  bool has_reversible_codes = false;
};

struct Vop {
  bool is_coded = false;
  int dc_threshold = 0;  // A value of kDcThresholds.
  int quant = 0;
};

// Each starts after its start code, and returns 0, VORLEX_ERR_DECODE or VORLEX_ERR_UNSUPPORTED. What it has read before
// a failure stays in its record.
[[nodiscard]] int32_t qmp4vtd_vld_head_vso(BitReader& reader, Layer& layer);
[[nodiscard]] int32_t qmp4vtd_vld_head_vol(BitReader& reader, Layer& layer, bool keep_size);
[[nodiscard]] int32_t vld_head_vop(BitReader& reader, const Layer& layer, Vop& vop);
void qmp4vtd_vld_head_gvop(BitReader& reader);

// The stuffing before a start code or a resync marker is a zero, then ones up to the next byte boundary.
struct Stuffing {
  explicit Stuffing(const BitReader& reader)
      : length(((reader.bits_to_byte_boundary() - 1) & 7) + 1), bits((1U << (length - 1)) - 1) {}

  int length;
  uint32_t bits;
};

inline constexpr int kResyncMarkerBits = 17;

// Reads the header of a video packet, from after its resync marker, into the VOP. Returns the number of its first
// macroblock, or -1.
[[nodiscard]] int qmp4vtd_vld_head_vp(BitReader& reader, const Layer& layer, int macroblocks, Vop& vop);

}  // namespace vorlex::mpeg4v
