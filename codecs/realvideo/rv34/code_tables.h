// The codes of coded-block patterns and coefficients.
#pragma once

#include "codecs/realvideo/rv34/canonical_code.h"

namespace vorlex::realvideo::rv34 {

// A group of four coefficients, or the four chroma positions of a macroblock, is a number with a digit for each. The
// first digit of a group runs up to 3, all others up to 2.
inline constexpr int kGroupSymbols = 4 * 3 * 3 * 3;
inline constexpr int kChromaSymbols = 3 * 3 * 3 * 3;

constexpr int digit_of(int number, int position) {
  constexpr int kWeights[] = {27, 9, 3, 1};
  return position == 0 ? number / kWeights[0] : number / kWeights[position] % 3;
}

enum BlockClass : uint8_t { kLuma4x4, kLumaAc, kLumaDc, kChroma, kBlockClasses };

struct qrvxxt_vlc_set {
  using FirstCode = qrvxxt_huff_tbl<kGroupSymbols * 8, 10>;
  using GroupCode = qrvxxt_huff_tbl<kGroupSymbols, 8>;
  using EscapeCode = qrvxxt_huff_tbl<32, 8>;

  struct PatternCodes {
    qrvxxt_huff_tbl<kChromaSymbols * 16, 9> macroblock;  // The chroma digits, and a bit for each luma quadrant.
    qrvxxt_huff_tbl<16, 6> quadrant[4];                  // A bit for each block. By the number of coded quadrants.
  };

  PatternCodes patterns[2];        // For 4x4 and 16x16 prediction.
  FirstCode first[kBlockClasses];  // The first group of a block, and a bit for each of the other three.
  GroupCode further[2][2];         // For luma and chroma: of the second and third group, and of the fourth.
  EscapeCode escape;
};

const qrvxxt_vlc_set& code_set_of(int entropy_qp);

}  // namespace vorlex::realvideo::rv34
