#include "codecs/mpeg4part2/h263/prediction.h"

#include <algorithm>

#include "codecs/mpeg4part2/coefficients.h"

namespace vorlex::h263 {

using namespace mpeg4part2;

void aic_pred(Block& block, Predictor& above, Predictor& left, IntraMode mode, Neighbours neighbours) {
  int dc = 0;
  if (mode == IntraMode::kDc) {
    dc = (above.values[0] + left.values[0]) >> 1;
    if (neighbours.above != neighbours.left) dc = neighbours.above ? above.values[0] : left.values[0];
  } else {
    const Predictor& from = mode == IntraMode::kFromAbove ? above : left;
    const int step = mode == IntraMode::kFromAbove ? Block::index(0, 1) : Block::index(1, 0);
    dc = from.values[0];
    for (int i = 1; i < Block::kSide; ++i) block[i * step] = clamp_coefficient(block[i * step] + from.values[i]);
  }
  block[0] = static_cast<int16_t>(std::clamp((block[0] + dc) | 1, 0, kMaxCoefficient));
#pragma GCC unroll 8
  for (int i = 0; i < Block::kSide; ++i) {
    above.values[i] = block[Block::index(0, i)];
    left.values[i] = block[Block::index(i, 0)];
  }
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
