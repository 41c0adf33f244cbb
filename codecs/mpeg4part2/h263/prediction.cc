/*
 * Adds predictions from neighbouring blocks to dequantised coefficients. aic() takes the six
 * blocks in order, and aic_pred() reads the stored row above and column to the left, then
 * overwrites both with those of the finished block. Later blocks predict from what earlier ones
 * leave, so the order matters.
 */
#include "codecs/mpeg4part2/h263/prediction.h"

#include <algorithm>

#include "codecs/mpeg4part2/coefficients.h"
#include "platform/simd/simd.h"

namespace vorlex::h263 {

using namespace mpeg4part2;

// The first column of a block lies in one vector, and its first row in the first lane of each.
void aic_pred(Block& block, Predictor& above, Predictor& left, IntraMode mode, Neighbours neighbours) {
  using namespace simd;
  constexpr i16x8 kAcLanes = {0, -1, -1, -1, -1, -1, -1, -1};
  const auto predict = [](i16x8 line, const Predictor& from) {
    // The sum saturates so that it cannot wrap before the clamp; the mask keeps out the DC, which
    // is predicted separately.
    return clamp(add_sat(line, load<i16x8>(from.values) & kAcLanes), splat<i16x8>(kMinCoefficient),
                 splat<i16x8>(kMaxCoefficient));
  };
  auto column = load<i16x8>(block.coefficients);
  i16x8 row;
#pragma GCC unroll 8
  for (int i = 0; i < Block::kSide; ++i) row[i] = block[Block::index(0, i)];
  int dc = 0;
  if (mode == IntraMode::kDc) {
    dc = (above.values[0] + left.values[0]) >> 1;
    // With one neighbour its DC counts alone: 800 above and a reset 1024 to the left give 800, not
    // the mean of 912.
    if (neighbours.above != neighbours.left) dc = neighbours.above ? above.values[0] : left.values[0];
  } else if (mode == IntraMode::kFromAbove) {
    dc = above.values[0];
    row = predict(row, above);
#pragma GCC unroll 8
    for (int i = 1; i < Block::kSide; ++i) block[Block::index(0, i)] = row[i];
  } else {
    dc = left.values[0];
    column = predict(column, left);
  }
  // An even sum is made odd and a negative one becomes 0: 40 + 1000 gives 1041, -40 + 20 gives 0.
  column[0] = row[0] = static_cast<int16_t>(std::clamp((block[0] + dc) | 1, 0, kMaxCoefficient));
  store(block.coefficients, column);
  store(above.values, row);
  store(left.values, column);
}

void aic(MacroblockCoefficients& blocks, Predictors& above, Predictors& left, IntraMode mode, Neighbours neighbours) {
  for (int block = 0; block < kLumaBlocks; ++block) {
    const int x = block % 2;
    const int y = block / 2;
    aic_pred(blocks[block], above.sets[x], left.sets[y], mode, {neighbours.above || y > 0, neighbours.left || x > 0});
  }
  for (int block = kLumaBlocks; block < kBlocksPerMacroblock; ++block) {
    aic_pred(blocks[block], above.sets[block - 2], left.sets[block - 2], mode, neighbours);
  }
}

}  // namespace vorlex::h263
