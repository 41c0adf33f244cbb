// The constants of RFC 6386. Those that are exported are declared in the public header.
#pragma once

#include <cstdint>

#include "codecs/vp8/bool_decoder.h"
#include "vorlex/vp8.h"

namespace vorlex::vp8 {

enum BlockType : uint8_t { kLumaAfterY2, kY2, kChroma, kLumaWithDc, kBlockTypes };

inline constexpr int kBandCount = 8;
inline constexpr int kTokenContexts = 3;
inline constexpr int kTokenNodes = 11;
using CoefProbs = uint8_t[kBlockTypes][kBandCount][kTokenContexts][kTokenNodes];

extern const CoefProbs kDefaultCoefProbs;
extern const uint8_t kBands[16];  // By position in the zig-zag order.

inline constexpr uint8_t kLumaModeProbs[4] = {145, 156, 163, 128};
inline constexpr uint8_t kChromaModeProbs[3] = {142, 114, 183};
extern const uint8_t kSubblockModeProbs[10][10][9];  // By the modes above and to the left.

// The same as the decisions take them.
struct SubblockModeOdds {
  WordOdds by_context[10][10][9];
};
extern const SubblockModeOdds kSubblockModeOdds;

// The defaults of inter frames, which give sub-block modes no context.
inline constexpr uint8_t kInterLumaModeProbs[4] = {112, 86, 140, 37};
inline constexpr uint8_t kInterChromaModeProbs[3] = {162, 101, 204};
inline constexpr uint8_t kInterSubblockModeProbs[9] = {120, 90, 79, 133, 87, 85, 80, 111, 151};

inline constexpr int kMaxQuantiser = 127;

}  // namespace vorlex::vp8
