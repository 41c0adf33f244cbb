// The macroblock layer of MS-MPEG4 v3, WMV7 and WMV8 intra pictures.
#pragma once

#include <span>

#include "codecs/mpeg4part2/scan_tables.h"
#include "codecs/mpeg4part2/windows_media/coding.h"
#include "codecs/mpeg4part2/windows_media/prediction.h"
#include "codecs/shared/windows_media_tables.h"

namespace vorlex::windows_media {

// By scan position: the index in a Block, and the place in an AcPredictor. Over the positions of a PaddedScan, whose
// DC is written after the coefficients.
struct PredictedScan {
  mpeg4part2::PaddedScan index;
  uint8_t place[4 * Block::kSize];
};

// Reads the macroblocks of one picture in raster order.
class MacroblockReader {
 public:
  static constexpr int kDamaged = -1;

  // `row` has a record for each column, after one that stands for the outside of the picture.
  MacroblockReader(const BitReader& reader, const PictureCoding& coding, std::span<Predictors> row);

  // Call both at the top of the picture. A slice cuts off DC and AC prediction, but not that of the pattern.
  void start_slice();
  void start_row() { corner_ = Corner::of(row_[0]); }

  // Fills empty blocks with dequantised coefficients. Returns the pattern of those that may have ACs, or kDamaged.
  int vld_mb(int column, mpeg4part2::MacroblockCoefficients& blocks);

  BitReader& reader() { return reader_; }

 private:
  void choose_sets(int luma, int chroma);
  bool vld_coef_ac(const RunLevelSet& set, const PredictedScan& scan, Block& block, AcPredictor& predictor);

  BitReader reader_;
  std::span<Predictors> row_;
  Corner corner_ = {};
  bool has_sets_per_macroblock_;
  int tie_bias_;  // 1 where equal gradients predict from above.
  const PredictedScan* scans_;

  // For luma, then chroma.
  int dc_scalers_[2];
  PrefixCode dc_codes_[2];
  const RunLevelSet* sets_[2] = {};

  Escapes escapes_;
  mpeg4part2::QuantiserStep quantiser_;
  DequantisedLevels values_;
};

}  // namespace vorlex::windows_media
