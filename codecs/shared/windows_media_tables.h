// The codes that MS-MPEG4 v3, WMV7, WMV8 and VC-1 have in common, beside those of run_level.h.
#pragma once

#include <array>
#include <cstdint>

#include "codecs/shared/prefix_code.h"

namespace vorlex::windows_media {

// The magnitude of a DC differential, by [high motion][chroma]. The sign bit is no part of the code.
extern const PrefixCode kDc[2][2];
inline constexpr int kDcEscape = 119;

// The coded block pattern of an intra macroblock, before its luma bits are predicted.
extern const PrefixCode kIntraPattern;

// The raster index of each scan position. MS-MPEG4 v3 has the scans of H.263 instead.
// clang-format off
inline constexpr std::array<uint8_t, 64> kNormalScan = {
     0,  8,  1,  2,  9, 16, 24, 17, 10,  3,  4, 11, 18, 25, 32, 40,
    33, 48, 26, 19, 12,  5,  6, 13, 20, 27, 34, 41, 56, 49, 57, 42,
    35, 28, 21, 14,  7, 15, 22, 29, 36, 43, 50, 58, 51, 59, 44, 37,
    30, 23, 31, 38, 45, 52, 60, 53, 61, 46, 39, 47, 54, 62, 55, 63,
};
inline constexpr std::array<uint8_t, 64> kHorizontalScan = {
     0,  1,  8,  2,  3,  9, 16, 24, 17, 10,  4,  5, 11, 18, 25, 32,
    40, 48, 33, 26, 19, 12,  6,  7, 13, 20, 27, 34, 41, 56, 49, 57,
    42, 35, 28, 21, 14, 15, 22, 29, 36, 43, 50, 58, 51, 44, 37, 30,
    23, 31, 38, 45, 52, 59, 60, 53, 46, 39, 47, 54, 61, 62, 55, 63,
};
inline constexpr std::array<uint8_t, 64> kVerticalScan = {
     0,  8, 16,  1, 24, 32, 40,  9,  2,  3, 10, 17, 25, 48, 56, 41,
    33, 26, 18, 11,  4,  5, 12, 19, 27, 34, 49, 57, 50, 42, 35, 28,
    20, 13,  6,  7, 14, 21, 29, 36, 43, 51, 58, 59, 52, 44, 37, 30,
    22, 15, 23, 31, 38, 45, 60, 53, 46, 39, 47, 54, 61, 62, 55, 63,
};
// clang-format on

}  // namespace vorlex::windows_media
