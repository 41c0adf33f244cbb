// Writes VP8 frames whose macroblocks all have the same record.
#pragma once

#include <optional>

#include "codecs/vp8/macroblock.h"
#include "tests/support/decoder.h"

namespace vorlex::test {

// The values of the segment that every macroblock is in.
struct Vp8Segment {
  bool absolute = false;
  int quantiser = 0;
  int filter_level = 0;
};

struct Vp8Frame {
  bool key_frame = true;
  bool shown = true;
  int version = 0;
  int width = 32;  // With the scaling hint, as the header has it.
  int height = 32;
  std::optional<Vp8Segment> segment = {};
  int filter_level = 0;
  int intra_delta = 0;
  int subblock_delta = 0;
  int quantiser = 10;
  vp8::Mode mode = vp8::kDcPred;  // Of luma. An inter frame has one record: B_PRED, all B_TM_PRED, chroma V_PRED.
  std::vector<Stream> partitions = {{}};

  Stream bytes() const;
  Stream framed() const { return ivf_framed(bytes()); }
};

}  // namespace vorlex::test
