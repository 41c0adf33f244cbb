// The context of the H.264 decoder.
#pragma once

#include <cstdint>

#include "codecs/h264/headers.h"
#include "codecs/h264/loop_filter.h"
#include "codecs/h264/parameter_sets.h"
#include "codecs/h264/picture.h"
#include "codecs/h264/scaling.h"
#include "codecs/h264/slice_groups.h"
#include "common/context.h"
#include "frontend/output/fit.h"

namespace vorlex::h264 {

struct q264td_ctx : Tagged<0x36345444> {
  explicit q264td_ctx(int32_t format) : stream_format(format) { q264td_deblock_thresholds(filter, thresholds); }

  int32_t stream_format;
  ParameterSets parameter_sets;
  FramePacking packing = FramePacking::kNone;
  Buffer<uint8_t> unescaped;  // For a unit that has emulation-prevention bytes.
  SliceGroupMap slice_groups;
  Scaling scaling;
  Picture picture;

  // As the last slice had them.
  PictureIdentity identity = {};
  Window crop = {};
  FilterSettings filter = {};
  FilterThresholds thresholds;

  // A slice of this call has run to the end of its slice group: the picture is worth showing even if no more comes.
  bool has_reached_end = false;

  // Whether this call may filter rows while it decodes them, and whether it does so for the open picture, which it then
  // opened with the unit at the start of `picture_input`: that is where it goes back to where the rows were filtered
  // too soon (see decoder.cc).
  bool may_deblock_behind = false;
  bool deblocks_behind = false;
  Bytes unit_input;  // From the unit being read.
  Bytes picture_input;
};

}  // namespace vorlex::h264
