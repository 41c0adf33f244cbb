// The exported kernels of H.263, over the macroblock buffer. The decoder runs the same code on its own blocks.
#include <cstring>

#include "codecs/mpeg4part2/h263/loop_filter.h"
#include "codecs/mpeg4part2/h263/macroblock.h"
#include "codecs/mpeg4part2/macroblock_buffer.h"
#include "vorlex/h263.h"
#include "vorlex/mpeg4v.h"
#include "vorlex/realvideo.h"

using namespace vorlex;
using namespace vorlex::h263;
using namespace vorlex::mpeg4part2;

// The exported functions take plain int16_t pointers and reinterpret them as these types, so a
// caller's layout depends on the sizes: 8 values for one block's side, 32 for a macroblock's.
static_assert(sizeof(Predictor) == 16 && sizeof(Predictors) == 64);

namespace {

// Runs `place(block, index in the block's list, position, level)` over the packed coefficients of a macroblock.
template <class Place>
void for_each_level(const int16_t* levels, const uint8_t* positions, const uint8_t* counts, Place place) {
  // The lists are packed without gaps, and both pointers run on from block to block. With counts
  // of 2, 0 and 1, block 2 takes the third level.
  for (int block = 0; block < kBlocksPerMacroblock; ++block) {
    // The remainder keeps the index into the scan within its 64 entries, whatever byte the caller
    // gives.
    for (int i = 0; i < counts[block]; ++i) place(block, i, *positions++ % Block::kSize, *levels++);
  }
}

// Annex T changes the quantiser of the chroma blocks only; luma blocks keep the one given.
int quant_of_block(int block, int32_t quant, int32_t annex_t) {
  return chroma_quant(quant & kMaxQuant, annex_t != 0 && block >= kLumaBlocks);
}

// Bit 0 stands for the neighbour above and bit 1 for the left one, so 3 means that both are there.
Neighbours neighbours_of(int32_t flags) { return {.above = (flags & 1) != 0, .left = (flags & 2) != 0}; }

// Two quantisers travel in one argument, the outer edge's in the low byte and the inner edge's
// above it: 0x0A05 gives 5 and 10. An edge whose quantiser is 0 is not filtered, and for chroma
// the inner one is not used.
void filter(Edge edge, Plane corner, int32_t quants, int32_t luma) {
  filter_macroblock(edge, corner, quants & kMaxQuant, quants >> 8 & kMaxQuant, luma != 0);
}

}  // namespace

// An intra macroblock has all its blocks transformed, whatever its pattern says.
void qrv_idct_mb(int16_t* buffer, int32_t intra, int32_t pattern, const uint8_t* dc_only) {
  idct_blocks_in_buffer(buffer, intra != 0 ? kAllBlocks : pattern, dc_only);
}

// Neither the mode nor the pattern has a say here: all blocks are transformed, as for an intra
// macroblock.
void q263t_idct_mb(int16_t* buffer, int32_t /*intra*/, int32_t /*pattern*/, const uint8_t* dc_only) {
  qrv_idct_mb(buffer, 1, kAllBlocks, dc_only);
}

void q263t_idct_blk_in_mb(int16_t* block) { idct_in_place(block); }

void q263t_idct_mset_blk_in_mb(int16_t* block, int32_t value) { fill_block(block, value); }

void q263t_recon_mb_cpy16x16_coef(const int16_t* buffer, int32_t stride, uint8_t* dst) {
  copy_out(buffer, kMacroblockSide, {dst, stride});
}

void q263t_recon_mb_cpy8x8_coef(const int16_t* block, int32_t stride, uint8_t* dst) {
  copy_out(block, Block::kSide, {dst, stride});
}

// Writes only the places that the lists name, so the rest of the buffer must hold zeros
// beforehand.
void zigzag_dq(const int16_t* levels, const uint8_t* positions, const uint8_t* counts, int16_t* buffer, int32_t quant,
               int32_t intra, int32_t scan_index, int32_t annex_t) {
  const Scan& scan = scan_index < 2 ? kZigzagScan : scan_of(static_cast<IntraMode>(scan_index));
  for_each_level(levels, positions, counts, [&](int block, int i, int position, int level) {
    int16_t* to = buffer + buffer_offset(block);
    // The first entry in an intra block's list is its DC level. It goes to place 0 whatever its
    // position says, and has a fixed step in place of the quantiser.
    if (i == 0 && intra != 0) {
      to[0] = static_cast<int16_t>(kIntraDcStep * level);
    } else {
      // At quantiser 5 the step is 10 and the offset 5, so a level of -3 becomes -35; at 6 they
      // are 12 and 5, so 2 becomes 29. The result is clamped because a large level can leave the
      // coefficient range.
      to[buffer_place(scan[position])] =
          clamp_coefficient(QuantiserStep::of(quant_of_block(block, quant, annex_t)).dequantise(level));
    }
  });
}

// Does nothing for a macroblock that is not intra: the buffer stays as it was.
void q263td_zigzag_dq(const int16_t* levels, const uint8_t* positions, const uint8_t* counts, int16_t* buffer,
                      int32_t quant, int32_t intra, int32_t annex_t) {
  if (intra != 0) zigzag_dq(levels, positions, counts, buffer, quant, intra, 0, annex_t);
}

void q263td_zigzag_dq_aic(const int16_t* levels, const uint8_t* positions, const uint8_t* counts, int16_t* buffer,
                          int32_t quant, int32_t intra_mode, int32_t annex_t) {
  const Scan& scan = scan_of(static_cast<IntraMode>(intra_mode));
  // Unlike zigzag_dq, this has no special case for the first entry and adds no offset: at
  // quantiser 5 a level of -3 becomes -30, DC included.
  for_each_level(levels, positions, counts, [&](int block, int /*i*/, int position, int level) {
    buffer[buffer_offset(block) + buffer_place(scan[position])] =
        clamp_coefficient(2 * quant_of_block(block, quant, annex_t) * level);
  });
}

void q263td_aic_pred(int16_t* block, int16_t* above, int16_t* left, int32_t intra_mode, int32_t neighbours) {
  // Prediction works on a Block, whose layout is not that of the buffer, so the coefficients are
  // loaded, predicted and stored back.
  Block coefficients = load_block(block);
  h263::aic_pred(coefficients, *reinterpret_cast<Predictor*>(above), *reinterpret_cast<Predictor*>(left),
                 static_cast<IntraMode>(intra_mode), neighbours_of(neighbours));
  store_block(coefficients, block);
}

void q263td_aic(int16_t* buffer, int16_t* above, int16_t* left, int32_t intra_mode, int32_t neighbours) {
  MacroblockCoefficients blocks;
  // All blocks are loaded before any is predicted, since h263::aic takes the macroblock as a
  // whole.
  for (int block = 0; block < kBlocksPerMacroblock; ++block) blocks[block] = load_block(buffer + buffer_offset(block));
  h263::aic(blocks, *reinterpret_cast<Predictors*>(above), *reinterpret_cast<Predictors*>(left),
            static_cast<IntraMode>(intra_mode), neighbours_of(neighbours));
  for (int block = 0; block < kBlocksPerMacroblock; ++block) store_block(blocks[block], buffer + buffer_offset(block));
}

// Puts 32 values on each side back to the defaults of Predictors. A null side is passed over,
// which q263td_aic_clear uses to reset one side at a time.
void q263td_aic_default(int16_t* above, int16_t* left) {
  constexpr Predictors kReset;
  for (int16_t* side : {above, left}) {
    if (side != nullptr) std::memcpy(side, &kReset, sizeof kReset);
  }
}

// The row holds 32 values for each macroblock column, so column 3 begins at value 96, while the
// left side is a single set. With no columns, only the left side is reset.
void q263td_aic_clear(int16_t* row, int16_t* left, int32_t columns) {
  for (int32_t x = 0; x < columns; ++x) q263td_aic_default(row + x * 4 * Block::kSide, nullptr);
  q263td_aic_default(nullptr, left);
}

void q263t_filt_hor(uint8_t* corner, int32_t quants, int32_t stride, int32_t luma) {
  filter(Edge::kHorizontal, {corner, stride}, quants, luma);
}

void q263t_filt_ver(uint8_t* corner, int32_t quants, int32_t stride, int32_t luma) {
  filter(Edge::kVertical, {corner, stride}, quants, luma);
}

// RealVideo 1 and 2 have the same kernels.
VORLEX_ALIAS(qrv_idct_blk_in_mb, q263t_idct_blk_in_mb);
VORLEX_ALIAS(qrv_idct_mset_blk_in_mb, q263t_idct_mset_blk_in_mb);
VORLEX_ALIAS(qrv_recon_mb_cpy16x16_coef, q263t_recon_mb_cpy16x16_coef);
VORLEX_ALIAS(qrv_recon_mb_cpy8x8_coef, q263t_recon_mb_cpy8x8_coef);
VORLEX_ALIAS(qrv_filt_hor, q263t_filt_hor);
VORLEX_ALIAS(qrv_filt_ver, q263t_filt_ver);
VORLEX_ALIAS(zigzag_dq_aic, q263td_zigzag_dq_aic);
VORLEX_ALIAS(aic, q263td_aic);
VORLEX_ALIAS(aic_pred, q263td_aic_pred);
void aic_default(int16_t* above, int16_t* left) { q263td_aic_default(above, left); }
void aic_clear(int16_t* row, int16_t* left, int32_t columns) { q263td_aic_clear(row, left, columns); }

// So has MPEG-4 Visual.
VORLEX_ALIAS(qmp4vt_idct_blk_in_mb, q263t_idct_blk_in_mb);
VORLEX_ALIAS(qmp4vt_recon_mb_cpy16x16_coef, q263t_recon_mb_cpy16x16_coef);
VORLEX_ALIAS(qmp4vt_recon_mb_cpy8x8_coef, q263t_recon_mb_cpy8x8_coef);
