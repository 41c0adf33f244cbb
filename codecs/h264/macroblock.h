// One macroblock on its way from the parser to the frame.
#pragma once

#include <cstdint>

#include "codecs/h264/scaling.h"

namespace vorlex::h264 {

enum MacroblockType : uint8_t { kIntra4x4, kIntra8x8, kIntra16x16, kPcm, kMissing };

// The neighbours that lie in the same slice, as bits.
enum Neighbour : uint8_t { kAbove = 1, kLeft = 2, kAboveLeft = 4, kAboveRight = 8 };
inline constexpr int kAboveAndLeft = kAbove | kLeft;
inline constexpr int kSurrounded = kAbove | kLeft | kAboveLeft;

// The neighbours of the block in column x and row y of a macroblock, leaving out the one above and to the right.
constexpr int block_neighbours(int neighbours, int x, int y) {
  if (x == 0 && y == 0) return neighbours & kSurrounded;
  if (y == 0) return (neighbours & kAbove) != 0 ? kSurrounded : kLeft;
  return x != 0 || (neighbours & kLeft) != 0 ? kSurrounded : kAbove;
}

// The column and the row of the 4x4 luma blocks, which are coded quadrant by quadrant.
constexpr int block_x(int index) { return (index & 1) | (index >> 1 & 2); }
constexpr int block_y(int index) { return (index >> 1 & 1) | (index >> 2 & 2); }

enum BlockMode : uint8_t {
  kVertical,
  kHorizontal,
  kDc,
  kDiagonalDownLeft,
  kDiagonalDownRight,
  kVerticalRight,
  kHorizontalDown,
  kVerticalLeft,
  kHorizontalUp,
  kBlockModes,
};
inline constexpr uint8_t kLumaPlane = 3;  // A 16x16 block has the first three modes and this one.
enum ChromaMode : uint8_t { kChromaDc, kChromaHorizontal, kChromaVertical, kChromaPlane };

// coded_block_pattern has a bit for each luma quadrant, and then at most one of these.
inline constexpr int kLumaPattern = 0x0F;
inline constexpr int kChromaDcOnly = 0x10;
inline constexpr int kChromaAc = 0x20;

inline constexpr int kPcmBytes = 384;

// The coefficients of 8x8 samples: a luma quadrant or a chroma plane. Each vector of eight holds a column, so that the
// transform needs one transposition, not two. Four 4x4 blocks are two pairs, whose columns share the vectors:
//
//   vector 0 to 3:  block 0, column 0 to 3 | block 1, column 0 to 3
//   vector 4 to 7:  block 2, column 0 to 3 | block 3, column 0 to 3
using Quadrant = int16_t[64];
constexpr int coefficient_place(int x, int y) { return 8 * x + y; }
constexpr int block_place(int block) { return 32 * (block >> 1) + 4 * (block & 1); }

// What a macroblock shows to the one below it or to its right. The entries along the side are overwritten block by
// block, so they always hold the nearest block that has been read.
struct Border {
  static constexpr uint8_t kNoCount = 64;
  static constexpr int8_t kNoMode = -1;

  uint8_t counts[8];  // Of coefficients: four blocks of Y, two of Cb, two of Cr.
  int8_t modes[4];
  uint8_t pattern;
  uint8_t coded_dc;  // A bit for each plane.
  MacroblockType type;
  uint8_t chroma_mode;
};

// Stands in for a neighbour outside the slice; it gives every context that the standard asks for in that case.
inline constexpr Border kNoBorder = {
    {Border::kNoCount, Border::kNoCount, Border::kNoCount, Border::kNoCount, Border::kNoCount, Border::kNoCount,
     Border::kNoCount, Border::kNoCount},
    {Border::kNoMode, Border::kNoMode, Border::kNoMode, Border::kNoMode},
    kLumaPattern,
    0b111,
    kIntra4x4,
    kChromaDc,
};

// The work area.
struct q264td_core {
  // Samples with their neighbours: a row above, and the previous macroblock to the left.
  //
  //   luma:    | 16 before | 16 of Y |        the eight samples above and to the right spill into the next row
  //   chroma:  | 8 before | 8 of Cb | 8 before | 8 of Cr |
  static constexpr int kStride = 32;
  alignas(32) uint8_t luma[17 * kStride];
  alignas(32) uint8_t chroma[9 * kStride];

  // Zero between macroblocks: reconstruction clears what it has used.
  alignas(32) Quadrant coefficients[6];
  int16_t luma_dc[16];
  int16_t chroma_dc[2][4];

  Border left;
  Border above;

  uint8_t modes[16];  // One for each luma block, in coding order.
  uint8_t chroma_mode;
  MacroblockType type;
  uint8_t pattern;
  uint8_t coded_dc;
  int neighbours;
  int x;
  int y;
  int qp;
  const Quantiser* quantiser;
  const uint8_t* pcm_samples;
};

}  // namespace vorlex::h264
