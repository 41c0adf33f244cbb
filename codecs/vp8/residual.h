// The coefficient tokens (RFC 6386 section 13) and their dequantisation (section 14.1).
#pragma once

#include <cstdint>

#include "codecs/vp8/coefficients.h"
#include "codecs/vp8/headers.h"
#include "codecs/vp8/macroblock.h"
#include "platform/simd/width.h"

namespace vorlex::vp8 {

// Which blocks along one side of a macroblock had tokens; zeroed at the picture's edge.
struct TokenContext {
  uint8_t luma[4];
  uint8_t chroma[2][2];
  uint8_t y2;
};

inline namespace VORLEX_SIMD_WIDTH {

// Reads the tokens of one frame.
class TokenReader {
 public:
  explicit TokenReader(const FrameHeader& header);

  // Reads or skips the tokens of a macroblock, and leaves its bottom and right sides in the contexts.
  void qvp8td_dec_coeff(qvp8td_bool_dec& partition, const Macroblock& mb, TokenContext& above, TokenContext& left,
                        Coefficients& coefficients) const;

  // All that reading a token at one position of a block needs, behind one pointer.
  struct Position {
    uint8_t probs[kTokenContexts][16];  // Padded, to be indexed by a shift.
    uint8_t offset;                     // In a BlockPair.
    bool is_ac;
    bool is_last;
  };

  struct Factors {
    int16_t y1[2];  // DC, AC.
    int16_t y2[2];
    int16_t chroma[2];
  };

 private:
  Position positions_[kBlockTypes][17];  // The 17th is pointed at but never read.
  Factors factors_[kSegments];
};

}  // namespace VORLEX_SIMD_WIDTH

}  // namespace vorlex::vp8
