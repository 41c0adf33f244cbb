// The loop filters of RFC 6386 section 15.
#pragma once

#include <cstdint>
#include <span>

#include "codecs/vp8/headers.h"
#include "frontend/output/frame.h"
#include "platform/simd/width.h"

namespace vorlex::vp8 {

// What the filter needs to know of a macroblock.
struct FilterInfo {
  uint8_t segment;
  bool has_subblocks;  // B_PRED.
  bool inner_edges;
};

// What the filters compare against at one level, in every lane.
struct alignas(16) qvp8td_lf_limits {
  uint8_t macroblock_edge[16];
  uint8_t subblock_edge[16];
  uint8_t interior[16];
  uint8_t high_variance[16];
  bool enabled;
};

inline namespace VORLEX_SIMD_WIDTH {

// Filters one key frame.
class LoopFilter {
 public:
  explicit LoopFilter(const FrameHeader& header);

  // Filters a row of macroblocks in place, which changes the last three lines of the row above as well. `first` is the
  // row's first macroblock in Y, U and V.
  void filter_row(const Plane (&first)[3], bool has_above, std::span<const FilterInfo> row) const;

 private:
  bool simple_;
  qvp8td_lf_limits limits_[kSegments][2];  // By FilterInfo::has_subblocks.
};

}  // namespace VORLEX_SIMD_WIDTH

}  // namespace vorlex::vp8
