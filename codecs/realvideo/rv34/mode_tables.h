// The codes of the 4x4 prediction modes.
#pragma once

#include <array>

#include "codecs/realvideo/rv34/macroblock.h"
#include "codecs/shared/prefix_code.h"

namespace vorlex::realvideo::rv34 {

// The state of a neighbouring block is its mode + 1, or 0 where it is missing.
inline constexpr int kNeighbourStates = kModes + 1;

// Version 3 codes the ranks of two blocks at once, the first in the high four bits. The mode follows from the
// neighbour above, that to the left and the rank; it is kModes where the rank has none.
extern const PrefixCode kRankPair;
extern const uint8_t qrvxxt_tbl_aic_ctx_rv30[kNeighbourStates][kNeighbourStates][kModes];

// Version 4, a row without blocks above it: a bit for each block, set for the horizontal mode.
extern const PrefixCode kTopRow;

// Version 4, in the likeliest contexts: the modes of two blocks, the first in the high four bits.
inline constexpr int kPairContextCount = 20;
extern const std::array<PrefixCode, kPairContextCount> kModePair;

struct ModeContext {
  static constexpr uint8_t kNoPairCode = 255;
  static constexpr int kSingleBits = 7;

  // The index in kModePair, by the mode above right.
  std::array<uint8_t, kModes> pair_code;

  // The mode of one block and, in the low four bits, the length of its code. A context without codes means DC.
  std::array<uint8_t, 1 << kSingleBits> single;
};

// By the state of the left neighbour and the mode above.
extern const std::array<std::array<ModeContext, kModes>, kNeighbourStates> kModeContexts;

}  // namespace vorlex::realvideo::rv34
