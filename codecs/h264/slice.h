// The data of one I slice, to be decoded into a picture.
#pragma once

#include <cstdint>

#include "codecs/h264/loop_filter.h"
#include "codecs/h264/picture.h"
#include "codecs/h264/scaling.h"
#include "platform/bytes.h"

namespace vorlex::h264 {

struct Slice {
  Bytes payload;
  int64_t header_bits;
  int first_mb;
  int qp;
  bool transform_8x8_mode;
  const uint8_t* group_map;  // Null where there is one slice group.
  Scaling& scaling;
  Picture& picture;
  const FilterThresholds* deblock_behind;  // Null where rows are not to be filtered while the slice is decoded.
};

enum class SliceEnd {
  kDamaged,
  kInsideGroup,
  kEndOfGroup,  // The slice holds the last macroblock of its slice group, or of the picture.
};

void decode_cavlc_slice(const Slice& slice, SliceEnd& end);
void decode_cabac_slice(const Slice& slice, SliceEnd& end);

}  // namespace vorlex::h264
