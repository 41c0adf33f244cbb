// The macroblock layer of I pictures, with the prediction of DC and AC coefficients. SMPTE 421M 8.1.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "codecs/shared/windows_media_block.h"
#include "codecs/vc1/block.h"
#include "codecs/vc1/headers.h"

namespace vorlex::vc1 {

// What a macroblock leaves for its neighbours to predict from. All coefficients are quantised.
struct Predictors {
  // Entry 0 of either is zero.
  struct FirstLevels {
    alignas(16) int16_t column[kBlockSide];
    int16_t row[kBlockSide];
  };

  int16_t dc[kBlocks];
  uint8_t coded_pattern;
  uint8_t ac_pattern;  // The blocks that have an entry in `levels`; the others' levels are zero.
  uint8_t ac_step;     // 0 where the macroblock is not there to predict from.
  uint8_t dc_step;
  FirstLevels levels[kBlocks];
};

// Reads the macroblocks of one slice, a row at a time and from the left.
class MacroblockParser {
 public:
  // The predictors of two rows, each with a border on its left.
  static constexpr int memory_for(int columns) { return 2 * (columns + 1); }

  MacroblockParser(const PictureHeader& picture, Size macroblocks, BitReader& reader, std::span<Predictors> memory);

  // It fails on bits that are no code, coefficients past the end of a block and a quantiser out of range.
  [[nodiscard]] bool qvc1td_vld_mb(int mb_x, int mb_y, Macroblock& macroblock);

  void next_row() { std::swap(current_row_, above_row_); }

 private:
  Quantiser get_mquant(BitReader& reader, int mb_x, int mb_y) const;

  const PictureHeader& picture_;
  const Size macroblocks_;
  BitReader& reader_;
  windows_media::Escapes escapes_;
  Predictors* current_row_;
  Predictors* above_row_;
};

}  // namespace vorlex::vc1
