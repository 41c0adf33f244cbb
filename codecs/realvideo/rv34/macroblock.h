// An intra macroblock of version 3 or 4, as it passes from stage to stage.
#pragma once

#include <array>
#include <cstdint>

namespace vorlex::realvideo::rv34 {

// The 4x4 blocks: sixteen of luma, four of U and four of V, each kind in raster order. Bit i of a pattern is block i.
inline constexpr int kLumaBlocks = 16;
inline constexpr int kChromaBlocks = 4;
inline constexpr int kBlocks = kLumaBlocks + 2 * kChromaBlocks;
inline constexpr uint32_t kLumaPattern = (1 << kLumaBlocks) - 1;

inline constexpr int kQps = 32;

enum Mode : uint8_t {
  kDc,
  kVertical,
  kHorizontal,
  kDownRight,
  kDownLeft,
  kVerticalRight,
  kVerticalLeft,
  kHorizontalUp,
  kHorizontalDown,
  kModes,
  kPlane = kDownRight,  // A 16x16 prediction has the first three modes and this one.
};

using ModeRow = std::array<uint8_t, 4>;

// Which neighbouring macroblocks may be used. The first two must lie in the same slice; the last need only exist.
struct Neighbours {
  bool left = false;
  bool above = false;
  bool above_right = false;
};

// The coefficients of a block in four groups of 2x2, each in the order of the stream. By raster position:
//
//   0 1 4 5 | 8 12 9 13 | 2 3 6 7 | 10 11 14 15
//
// so that the two left columns fill one vector and the two right ones another.
struct alignas(32) Levels {
  int16_t magnitudes[16];
  int16_t signs[16];  // 1 or -1; it may be anything where the magnitude is 0.
};

// Where the coefficients of a block may not be 0, so that the transform can take a shorter way.
enum Shape : uint8_t {
  kAnywhere,
  kCorner,  // In the first group, the top left 2x2.
  kDcAlone,
};

struct Macroblock {
  Levels levels[kBlocks];  // Only those in the pattern are meaningful.
  Levels luma_dc;          // With 16x16 prediction.
  ModeRow modes[4];        // A 16x16 prediction has its mode in every entry.
  Shape shapes[kBlocks];   // Of the blocks in the pattern.
  uint32_t pattern;
  Neighbours neighbours;
  bool is_16x16;
};

// What is added to the prediction, block by block in raster order.
struct alignas(32) Residual {
  int16_t blocks[kBlocks][16];
};

}  // namespace vorlex::realvideo::rv34
