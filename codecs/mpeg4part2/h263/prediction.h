// Advanced intra coding (ITU-T H.263 Annex I): prediction among dequantised coefficients.
#pragma once

#include <cstdint>

#include "codecs/mpeg4part2/block.h"
#include "codecs/mpeg4part2/scan_tables.h"

namespace vorlex::h263 {

// The values are the code words of INTRA_MODE.
enum class IntraMode : uint8_t { kDc = 0, kFromAbove = 2, kFromLeft = 3 };

constexpr const mpeg4part2::Scan& scan_of(IntraMode mode) {
  if (mode == IntraMode::kDc) return mpeg4part2::kZigzagScan;
  return mode == IntraMode::kFromAbove ? mpeg4part2::kHorizontalScan : mpeg4part2::kVerticalScan;
}

constexpr const mpeg4part2::PaddedScan& padded_scan_of(IntraMode mode) {
  if (mode == IntraMode::kDc) return mpeg4part2::kPaddedZigzagScan;
  return mode == IntraMode::kFromAbove ? mpeg4part2::kPaddedHorizontalScan : mpeg4part2::kPaddedVerticalScan;
}

// The first row or the first column of a block. It starts out as that of a missing neighbour.
struct Predictor {
  int16_t values[mpeg4part2::Block::kSide] = {1024};
};

// Those along one side of a macroblock: two of luma, then Cb and Cr.
struct Predictors {
  Predictor sets[4];
};

// Which neighbours lie in the same segment.
struct Neighbours {
  bool above;
  bool left;
};

// Predicts a block, or the six of a macroblock, and leaves it in `above` and `left` for those that follow. The caller
// has reset the predictors of a missing neighbour.
void aic_pred(mpeg4part2::Block& block, Predictor& above, Predictor& left, IntraMode mode, Neighbours neighbours);
void aic(mpeg4part2::MacroblockCoefficients& blocks, Predictors& above, Predictors& left, IntraMode mode,
         Neighbours neighbours);

}  // namespace vorlex::h263
