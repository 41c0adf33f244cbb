// DC and AC prediction. The quantiser never changes within a picture, so both work on the levels as they are coded.
#pragma once

#include "codecs/mpeg4part2/block.h"
#include "codecs/mpeg4part2/windows_media/quantiser.h"
#include "platform/simd/simd.h"

namespace vorlex::windows_media {

using mpeg4part2::Block;
using mpeg4part2::kBlocksPerMacroblock;

// The AC levels of a block's first column, then those of its first row. The first place of each holds nothing.
struct alignas(16) AcPredictor {
  static constexpr int kColumn = 0;
  static constexpr int kRow = Block::kSide;

  // Where to note the level at an index of a Block. Those of the other 49 indexes go to a place that is not used.
  static constexpr int place_of(int index) {
    if (index < Block::kSide) return kColumn + index;
    return kRow + (index % Block::kSide == 0 ? index / Block::kSide : 0);
  }

  VORLEX_INLINE simd::i16x8 line(int start) const {
    return simd::load<simd::i16x8>(levels + start) & simd::i16x8{0, -1, -1, -1, -1, -1, -1, -1};
  }

  int16_t levels[2 * Block::kSide];
};

// What a macroblock leaves for its neighbours. One row of these is overwritten in place, block by block, so the
// record of the current macroblock starts out as that of the one above.
struct Predictors {
  AcPredictor ac[kBlocksPerMacroblock];
  int16_t dc[kBlocksPerMacroblock];
  uint8_t pattern;
};

// What outlives the record of the macroblock above and to the left: the DC of its last block in each plane.
struct Corner {
  int16_t dc[3];
  uint8_t pattern;

  static Corner of(const Predictors& macroblock) {
    return {{macroblock.dc[3], macroblock.dc[4], macroblock.dc[5]}, macroblock.pattern};
  }
};

// The DC level of a missing neighbour.
constexpr int16_t grey_dc_level(int scaler) { return static_cast<int16_t>((1024 + scaler / 2) / scaler); }

// A block's neighbour, by its number in its own macroblock. That to the left is in the same one for blocks 1 and 3.
constexpr int block_above(int block) { return block < mpeg4part2::kLumaBlocks ? block ^ 2 : block; }
constexpr int block_beside(int block) { return block < mpeg4part2::kLumaBlocks ? block ^ 1 : block; }

VORLEX_INLINE int corner_dc(int block, const Predictors& own, const Predictors& left, const Corner& corner) {
  switch (block) {
    case 0: return corner.dc[0];
    case 1: return own.dc[2];
    case 2: return left.dc[1];
    case 3: return own.dc[0];
    default: return corner.dc[block - 3];
  }
}

// Adds a neighbour's first row or column to that of a block, whose DC is set afterwards.
VORLEX_INLINE void add_ac_prediction(simd::i16x8 predicted, bool from_above, mpeg4part2::QuantiserStep quantiser,
                                     AcPredictor& own, Block& block) {
  const int start = from_above ? AcPredictor::kRow : AcPredictor::kColumn;
  const simd::i16x8 levels =
      simd::as<int16_t>(simd::load<simd::u16x8>(own.levels + start) + simd::as<uint16_t>(predicted));
  simd::store(own.levels + start, levels);
  const simd::i16x8 values = dequantise(levels, quantiser);
  if (from_above) {
#pragma GCC unroll 8
    for (int i = 1; i < Block::kSide; ++i) block[Block::index(0, i)] = values[i];
  } else {
    simd::store(block.coefficients, values);
  }
}

}  // namespace vorlex::windows_media
