#include "codecs/vp8/macroblock.h"

#include "platform/bytes.h"
#include "platform/simd/simd.h"

namespace vorlex::vp8 {
inline namespace VORLEX_SIMD_WIDTH {
namespace {

// The probabilities of a sub-block's mode, by the mode to its left.
using ModeOdds = WordOdds[kSubblockModes - 1];

// The sub-block mode that a whole-macroblock mode counts as for its neighbours.
constexpr SubblockMode kImpliedMode[] = {kBDc, kBVe, kBHe, kBTm};

VORLEX_INLINE uint8_t read_segment(qvp8td_bool_dec& bits, const uint8_t* probs) {
  const uint32_t high = bits.read_bit(probs[0]);
  return 2 * high + bits.read_bit(probs[1 + high]);
}

// The trees are written out, so that a decision need not wait for the one before it to pick its probability. The last
// luma decision chooses between two constants, which takes one instruction, where a load from the table would wait
// on the decision before.
VORLEX_INLINE Mode read_luma_mode(qvp8td_bool_dec& bits) {
  constexpr WordOdds kFirst = WordOdds::of(kLumaModeProbs[0]);
  constexpr WordOdds kSecond = WordOdds::of(kLumaModeProbs[1]);
  constexpr WordOdds kLow = WordOdds::of(kLumaModeProbs[2]);
  constexpr WordOdds kHigh = WordOdds::of(kLumaModeProbs[3]);
  if (!bits.read(kFirst)) return kBPred;
  const uint32_t high = bits.read_bit(kSecond);
  return static_cast<Mode>(2 * high + bits.read_bit(high != 0 ? kHigh : kLow));
}

VORLEX_INLINE Mode read_chroma_mode(qvp8td_bool_dec& bits) {
  if (!bits.read(kChromaModeProbs[0])) return kDcPred;
  if (!bits.read(kChromaModeProbs[1])) return kVPred;
  return static_cast<Mode>(kHPred + bits.read_bit(kChromaModeProbs[2]));
}

VORLEX_INLINE SubblockMode read_subblock_mode(qvp8td_bool_dec& bits, const WordOdds* probs) {
  if (!bits.read(probs[0])) return kBDc;
  if (!bits.read(probs[1])) return kBTm;
  if (!bits.read(probs[2])) return kBVe;
  if (!bits.read(probs[3])) {
    if (!bits.read(probs[4])) return kBHe;
    return static_cast<SubblockMode>(kBRd + bits.read_bit(probs[5]));
  }
  if (!bits.read(probs[6])) return kBLd;
  if (!bits.read(probs[7])) return kBVl;
  return static_cast<SubblockMode>(kBHd + bits.read_bit(probs[8]));
}

}  // namespace

void qvp8td_kfread_modes(FrameHeader& header, ModeContext& above, ModeContext& left, Macroblock& mb) {
  qvp8td_bool_dec bits = header.first_partition;
  mb.segment = header.segmentation.has_map ? read_segment(bits, header.segmentation.tree_probs) : 0;
  mb.skip_coeff = header.has_skip_flags && bits.read_bit(header.prob_skip_false) != 0;
  mb.luma_mode = read_luma_mode(bits);
  if (mb.luma_mode == kBPred) {
    // Gathered in a register, a row at a time, rather than stored one by one through `mb`.
    for (int y = 0; y < 4; ++y) {
      SubblockMode mode = left.modes[y];
      uint32_t row = 0;
      // On x86-64 the rows of probabilities by the modes above are found first, so that after a mode the next
      // decision waits on one load; 32-bit ARM has too few registers to hold them, and finds each as it goes.
      const ModeOdds* by_above[4];
#pragma GCC unroll 4
      for (int x = 0; x < 4; ++x) by_above[x] = kSubblockModeOdds.by_context[above.modes[x]];
#pragma GCC unroll 4
      for (int x = 0; x < 4; ++x) {
        const ModeOdds* const by_left =
            simd::kFewerScalarInstructions ? kSubblockModeOdds.by_context[above.modes[x]] : by_above[x];
        mode = read_subblock_mode(bits, by_left[mode]);
        above.modes[x] = mode;
        row |= uint32_t{mode} << 8 * x;
      }
      store_le(&mb.subblock_modes[4 * y], row);
      left.modes[y] = mode;
    }
  } else {
    const SubblockMode mode = kImpliedMode[mb.luma_mode];
    above = left = {{mode, mode, mode, mode}};
  }
  mb.chroma_mode = read_chroma_mode(bits);
  header.first_partition = bits;
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::vp8
