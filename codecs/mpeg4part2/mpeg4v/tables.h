// The tables of ISO/IEC 14496-2 that H.263 does not have.
#pragma once

#include <cstdint>

#include "codecs/mpeg4part2/block.h"
#include "codecs/shared/prefix_code.h"

namespace vorlex::mpeg4v {

using mpeg4part2::Block;

// dct_dc_size (tables B-13 and B-14).
inline constexpr int kDcSizeRootBits = 8;
extern const PrefixCode kLumaDcSize;
extern const PrefixCode kChromaDcSize;

// The intra column of table B-23, as RunLevel symbols.
extern const PrefixCode kReversibleTcoef;

// clang-format off
inline constexpr uint8_t kDefaultIntraWeights[8][8] = {
    {8, 17, 18, 19, 21, 23, 25, 27},
    {17, 18, 19, 21, 23, 25, 27, 28},
    {20, 21, 22, 23, 24, 26, 28, 30},
    {21, 22, 23, 24, 26, 28, 30, 32},
    {22, 23, 24, 26, 28, 30, 32, 35},
    {23, 24, 26, 28, 30, 32, 35, 38},
    {25, 26, 28, 30, 32, 35, 38, 41},
    {27, 28, 30, 32, 35, 38, 41, 45},
};
// clang-format on

extern const Block kDefaultIntraMatrix;

// By intra_dc_vlc_thr: the DC has a code of its own while the running quantiser is below this.
inline constexpr uint8_t kDcThresholds[8] = {32, 13, 15, 17, 19, 21, 23, 0};

// Table 7-1.
constexpr int luma_dc_scaler(int quant) {
  if (quant <= 8) return quant <= 4 ? 8 : 2 * quant;
  return quant <= 24 ? quant + 8 : 2 * quant - 16;
}

constexpr int chroma_dc_scaler(int quant) {
  if (quant <= 4) return 8;
  return quant <= 24 ? (quant + 13) / 2 : quant - 6;
}

}  // namespace vorlex::mpeg4v
