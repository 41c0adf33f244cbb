// The tables of ITU-T H.263. MPEG-4 Visual and RealVideo 1 and 2 share them.
#pragma once

#include <cstdint>

#include "codecs/shared/prefix_code.h"
#include "codecs/shared/run_level.h"
#include "imgproc/plane.h"

namespace vorlex::h263 {

// The symbols of MCBPC in intra pictures (table 7).
struct Mcbpc {
  static constexpr int kChromaPattern = 3;
  static constexpr int kHasDquant = 4;
  static constexpr int kStuffing = -2;
};

extern const PrefixCode kMcbpc;
extern const PrefixCode kCbpy;                      // The pattern of an intra macroblock.
extern const FlatRunLevelCode kAdvancedIntraTcoef;  // Table I.2.

// Those codes, two at a time.
using TcoefPairs = CodePairs<FlatRunLevelCode::kBits>;
extern const TcoefPairs kAdvancedIntraPairs;

inline constexpr int kMinQuant = 1;
inline constexpr int kMaxQuant = 31;

inline constexpr int8_t kDquant[4] = {-1, -2, 1, 2};

// clang-format off
// Table T.1: the change of QUANT, by the second bit of DQUANT and by QUANT.
inline constexpr int8_t kModifiedDquant[2][32] = {
    {0, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -2, -2, -2, -2, -2,
     -2, -2, -2, -2, -2, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1, -5},
};

// Table T.2, by QUANT.
inline constexpr uint8_t kModifiedChromaQuant[32] = {
    0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 10, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 14, 14, 15, 15, 15, 15, 15,
};

// Table J.2, by QUANT.
inline constexpr uint8_t kFilterStrength[32] = {
    0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12,
};
// clang-format on

constexpr int chroma_quant(int quant, bool modified) { return modified ? kModifiedChromaQuant[quant] : quant; }

// By source format: the size, empty where the format names none, and the largest MBA.
inline constexpr Size kSourceSizes[8] = {{}, {128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}, {}, {}};
inline constexpr int16_t kMaxAddress[8] = {-1, 47, 98, 395, 1583, 6335, 9215, -1};

// Table K.2: the bits of MBA in a picture of so many macroblocks.
constexpr int address_bits(int macroblocks) {
  constexpr uint8_t kBits[] = {6, 7, 9, 11, 13, 14};
  int format = 1;
  while (format < 6 && macroblocks - 1 > kMaxAddress[format]) ++format;
  return kBits[format - 1];
}

}  // namespace vorlex::h263
