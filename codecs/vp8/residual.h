// The coefficient tokens (RFC 6386 section 13) and their dequantisation (section 14.1).
#pragma once

#include <cstdint>

#include "codecs/vp8/coefficients.h"
#include "codecs/vp8/headers.h"
#include "codecs/vp8/macroblock.h"
#include "platform/simd/width.h"

namespace vorlex::vp8 {

// Which blocks along one side of a macroblock had tokens, a byte each: four of luma, two of U, two of V, then Y2.
// Zeroed at the picture's edge.
struct TokenContext {
  static constexpr int kU = 4;
  static constexpr int kV = 6;
  static constexpr int kY2 = 8;
  uint8_t has_tokens[9];
};

inline namespace VORLEX_SIMD_WIDTH {

// Reads the tokens of one frame.
class TokenReader {
 public:
  explicit TokenReader(const FrameHeader& header);

  // Reads or skips the tokens of a macroblock, and leaves its bottom and right sides in the contexts.
  void qvp8td_dec_coeff(qvp8td_bool_dec& partition, const Macroblock& mb, TokenContext& above, TokenContext& left,
                        Coefficients& coefficients) const;

  // The probabilities of a token at one position of a block, by context. The rows are padded, to be indexed by a
  // shift, and their last three entries hold, in place of odds, whether a block that ends here has coefficients past
  // its first position (1 or 0), how many entries on the first row of the next position lies (0 at the last
  // position), and the position's place in a BlockPair: the token loop then needs neither a count nor the start of
  // the table.
  using Position = Odds[kTokenContexts][16];
  static constexpr int kEndsPastFirst = 13;
  static constexpr int kNext = 14;
  static constexpr int kPlace = 15;

  // The positions of a block type, a row to a cache line.
  struct alignas(16 * sizeof(Odds)) Positions {
    Position at[16];
  };

 private:
  Positions positions_[kBlockTypes];
  Dequantisers factors_[kSegments];
};

}  // namespace VORLEX_SIMD_WIDTH

}  // namespace vorlex::vp8
