#pragma once

#include "codecs/h264/headers.h"
#include "codecs/h264/picture.h"
#include "codecs/h264/tables.h"

namespace vorlex::h264 {

// The whole picture is filtered as its last slice asks.
struct FilterSettings {
  Deblocking deblocking;
  int chroma_qp_offset[2];

  bool operator==(const FilterSettings&) const = default;
};

// What the settings give at each QP, worked out once for all the rows that they filter.
struct FilterThresholds {
  uint32_t packed[kQpCount];  // The bytes alpha, beta and tc0; zero for an edge that is left alone.
  uint8_t chroma_qps[kQpCount][2];
  bool within_slices;
};

void q264td_deblock_thresholds(const FilterSettings& settings, FilterThresholds& thresholds);

// Filters a closed picture in place (ITU-T H.264 8.7), from the first row that is not filtered yet.
void q264td_deblock(Picture& picture, const FilterThresholds& thresholds);

// Filters what rows it can while a slice is decoded, which has just finished row `row`. The caller must be sure that
// the picture will be filtered with these thresholds.
void q264td_deblock_behind(Picture& picture, const FilterThresholds& thresholds, int row);

}  // namespace vorlex::h264
