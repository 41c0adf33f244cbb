// The macroblock records of a key frame (RFC 6386 sections 11 and 19.3).
#pragma once

#include <cstdint>

#include "codecs/vp8/headers.h"
#include "platform/simd/width.h"

namespace vorlex::vp8 {

// Chroma has the first four.
enum Mode : uint8_t { kDcPred, kVPred, kHPred, kTmPred, kBPred };

enum SubblockMode : uint8_t { kBDc, kBTm, kBVe, kBHe, kBLd, kBRd, kBVr, kBVl, kBHd, kBHu, kSubblockModes };

struct Macroblock {
  uint8_t segment;
  bool skip_coeff;
  Mode luma_mode;
  Mode chroma_mode;
  SubblockMode subblock_modes[16];  // Set for kBPred only.
};

// The sub-block modes along one side of a macroblock; zeroed at the picture's edge.
struct ModeContext {
  SubblockMode modes[4];
};

inline namespace VORLEX_SIMD_WIDTH {

// Reads the next record from the first partition, and leaves its bottom and right sides in the contexts.
void qvp8td_kfread_modes(FrameHeader& header, ModeContext& above, ModeContext& left, Macroblock& mb);

}  // namespace VORLEX_SIMD_WIDTH

}  // namespace vorlex::vp8
