// The exported kernels of MS-MPEG4 v3, WMV7 and WMV8, over the macroblock buffer.
#include "codecs/mpeg4part2/macroblock_buffer.h"
#include "codecs/mpeg4part2/transform.h"
#include "codecs/mpeg4part2/windows_media/prediction.h"
#include "codecs/mpeg4part2/wmv8/loop_filter.h"
#include "vorlex/msmpeg4v3.h"
#include "vorlex/wmv7.h"
#include "vorlex/wmv8.h"

using namespace vorlex;
using namespace vorlex::mpeg4part2;

// Four left predictors of eight 16-bit values take 64 bytes, and three pointers of four bytes take
// the other 12, so the figure is that of a 32-bit layout.
VORLEX_ASSERT_LAYOUT(sizeof(qmp43td_acdc) == 76);

namespace {

// Keeps the low five bits of the caller's quantiser, so 33 acts as 1 and 32 as 0.
constexpr int kQuantMask = 31;

// Hands the action a pointer to the top left value of each block to process, with rows
// kBufferStride apart. An intra macroblock has all its blocks visited whatever the pattern says,
// because a block without AC still has a DC.
template <class Action>
void for_each_coded_block(int16_t* buffer, int32_t intra, int32_t pattern, Action action) {
  for (int block = 0; block < kBlocksPerMacroblock; ++block) {
    if (intra != 0 || (pattern & pattern_bit(block)) != 0) action(buffer + buffer_offset(block));
  }
}

// Half a block: four lines of eight values. The eight-point pass comes first, and the four-point one runs across it.
void idct_half(int16_t* half, int line_step, int value_step) {
  constexpr int kLines = 4;
  constexpr int kEven = 1448;  // 2048 * cos(k * pi / 8), for k = 2, 1 and 3.
  constexpr int kNear = 1892;
  constexpr int kFar = 784;
  Block block;
  for (int i = 0; i < kLines * Block::kSide; ++i) {
    // The copy puts the line first in Block::index(), so that idct_rows() runs along the eight
    // values and the four lines of one value end up side by side.
    block[Block::index(i % kLines, i / kLines)] = half[i % kLines * line_step + i / kLines * value_step];
  }
  idct_rows(block);
  for (int i = 0; i < Block::kSide; ++i) {
    const int16_t* c = &block[Block::index(0, i)];
    // Both outputs of a butterfly share the rounding term in the even part. With c[0] = 100 and
    // the rest zero, each line gets (144800 + 32768) >> 16 = 2.
    const int even[] = {(c[0] + c[2]) * kEven + (1 << 15), (c[0] - c[2]) * kEven + (1 << 15)};
    const int odd[] = {c[1] * kNear + c[3] * kFar, c[1] * kFar - c[3] * kNear};
    for (const int line : {0, 1}) {
      half[line * line_step + i * value_step] = static_cast<int16_t>((even[line] + odd[line]) >> 16);
      half[(3 - line) * line_step + i * value_step] = static_cast<int16_t>((even[line] - odd[line]) >> 16);
    }
  }
}

void reset(int16_t (&predictor)[Block::kSide], int16_t dc) { simd::store(predictor, simd::i16x8{dc}); }

// The DC levels that predictors are reset to.
struct Defaults {
  // Zero serves WMV8; the other decoders pass a level that depends on the DC scaler.
  int16_t luma = 0;
  int16_t chroma = 0;
};

// Entries 0 and 1 are luma, 2 and 3 chroma.
void reset_left(qmp43td_acdc& state, Defaults defaults) {
  for (int i = 0; i < 4; ++i) reset(state.left[i], i < 2 ? defaults.luma : defaults.chroma);
}

// The entry of each plane's last block in a macroblock column; -1 is the outside of the picture.
void reset_last_above(const qmp43td_acdc& state, int column, Defaults defaults) {
  // Luma has two entries for a column and chroma one, all moved up by one to make room for the
  // outside. Column 3 owns luma entries 7 and 8 and chroma entry 4; column -1 leads to entry 0 of
  // each.
  reset(state.above[0][2 * column + 2], defaults.luma);
  for (const int plane : {1, 2}) reset(state.above[plane][column + 1], defaults.chroma);
}

void reset_above(const qmp43td_acdc& state, int column, Defaults defaults) {
  reset(state.above[0][2 * column + 1], defaults.luma);
  reset_last_above(state, column, defaults);
}

}  // namespace

const uint8_t qmp43t_tbl_1mv_l_to_c[4] = {0, 1, 1, 1};
VORLEX_ALIAS(qwmv7t_tbl_1mv_l_to_c, qmp43t_tbl_1mv_l_to_c);

// The vector form dequantises whole rows, DC included, so an intra block's DC is saved first and
// put back unscaled. In an inter block the first value is a coefficient like the others and stays
// dequantised.
void qmp43t_dq_mb(int16_t* buffer, int32_t quant, int32_t intra, int32_t pattern) {
  for_each_coded_block(buffer, intra, pattern, [=](int16_t* block) {
    const int16_t dc = block[0];
    for (int y = 0; y < Block::kSide; ++y) {
      int16_t* row = block + y * kBufferStride;
      simd::store(row, windows_media::dequantise(simd::load<simd::i16x8>(row), QuantiserStep::of(quant & kQuantMask)));
    }
    if (intra != 0) block[0] = dc;
  });
}
VORLEX_ALIAS(qwmv7t_dq_mb, qmp43t_dq_mb);
VORLEX_ALIAS(qwmv7td_dq_mb, qmp43t_dq_mb);

void qwmv8t_dq_mb(int16_t* buffer, int32_t quant, int32_t intra, int32_t pattern, int32_t dc_scaler) {
  for_each_coded_block(buffer, intra, pattern, [=](int16_t* block) {
    // The 64-bit product cannot overflow for any scaler, and the cast keeps its low 16 bits. The
    // loop then starts at 1, so that the DC is not dequantised a second time.
    if (intra != 0) block[0] = static_cast<int16_t>(int64_t{block[0]} * dc_scaler);
    for (int i = intra != 0 ? 1 : 0; i < Block::kSize; ++i) {
      block[buffer_place(i)] =
          clamp_coefficient(QuantiserStep::of(quant & kQuantMask).dequantise(block[buffer_place(i)]));
    }
  });
}

void qmp43t_idct_mb(int16_t* buffer, int32_t intra, int32_t pattern) {
  // Visits the same blocks as qmp43t_dq_mb() when given the same intra flag and pattern; the
  // others stay as they are.
  for_each_coded_block(buffer, intra, pattern, qmp43t_idct_blk);
}
VORLEX_ALIAS(qwmv7t_idct_mb, qmp43t_idct_mb);

void qmp43t_idct_blk(int16_t* block) { idct_in_place(block); }
VORLEX_ALIAS(qwmv7t_idct_blk, qmp43t_idct_blk);
VORLEX_ALIAS(qwmv8t_idct8x8, qmp43t_idct_blk);

// The four lines are rows of the buffer here, and columns in the 4x8 form, which swaps the two
// steps.
void qwmv8t_idct8x4(int16_t* half) { idct_half(half, kBufferStride, 1); }
void qwmv8t_idct4x8(int16_t* half) { idct_half(half, 1, kBufferStride); }

// Takes the stride before the destination, the reverse of the WMV7 function that it calls.
void qmp43t_recon_mb_cpy16x16_coef(const int16_t* buffer, int32_t stride, uint8_t* dst) {
  qwmv7t_recon_mb_cpy16x16_coef(buffer, dst, stride);
}

void qmp43t_recon_mb_cpy8x8_coef(const int16_t* block, int32_t stride, uint8_t* dst) {
  qwmv7t_recon_mb_cpy8x8_coef(block, dst, stride);
}

void qwmv7t_recon_mb_cpy16x16_coef(const int16_t* buffer, uint8_t* dst, int32_t stride) {
  copy_out(buffer, kMacroblockSide, {dst, stride});
}
VORLEX_ALIAS(qwmv8t_recon_mb_cpy16x16_coef, qwmv7t_recon_mb_cpy16x16_coef);

void qwmv7t_recon_mb_cpy8x8_coef(const int16_t* block, uint8_t* dst, int32_t stride) {
  copy_out(block, Block::kSide, {dst, stride});
}
VORLEX_ALIAS(qwmv8t_recon_mb_cpy8x8_coef, qwmv7t_recon_mb_cpy8x8_coef);

void qwmv8t_df_hor(uint8_t* pixel, int32_t strength, int32_t stride, int32_t length) {
  // The caller points at the row before the edge, and the filter wants the first one past it.
  const Plane past = Plane{pixel, stride}.at(0, 1);
  // Only a length of 8 is told apart: the second plane is then the first again. With any other
  // length it starts eight samples further along the edge.
  wmv8::filter_edge(Edge::kHorizontal, past, past.at(length == Block::kSide ? 0 : Block::kSide, 0), strength);
}

void qwmv8t_df_ver(uint8_t* pixel, int32_t strength, int32_t stride, int32_t length) {
  const Plane past = Plane{pixel, stride}.at(1, 0);
  wmv8::filter_edge(Edge::kVertical, past, past.at(0, length == Block::kSide ? 0 : Block::kSide), strength);
}

// Leaves defaults where an inter macroblock has no levels to offer, so that later intra neighbours
// to the right and below predict from grey.
void qmp43td_acdc_inter(qmp43td_acdc* state, int32_t column, int32_t luma_dc_scaler, int32_t chroma_dc_scaler) {
  const Defaults defaults = {windows_media::grey_dc_level(luma_dc_scaler),
                             windows_media::grey_dc_level(chroma_dc_scaler)};
  reset_left(*state, defaults);
  reset_above(*state, column, defaults);
}
VORLEX_ALIAS(qwmv7td_acdc_inter, qmp43td_acdc_inter);

void qwmv8td_acdc_update_buf(qwmv8td_acdc* state, const uint32_t* words, uint32_t available, int32_t index,
                             int32_t column, int32_t columns) {
  enum Neighbour : uint8_t { kAbove = 1, kLeft = 2, kAboveLeft = 4 };
  // The bit in a macroblock's word that marks it as intra.
  constexpr uint32_t kIntra = 1 << 16;
  const auto is_usable = [=](Neighbour neighbour, int distance) {
    // Availability is tested first, because a neighbour outside the picture may have no word to
    // read.
    return (available & neighbour) != 0 && (words[index - distance] & kIntra) != 0;
  };
  // With 20 columns and index 45, the words looked at are 44 to the left, 25 above and 24 above
  // left. Usable neighbours keep their stored predictors, and the others become zero.
  if (!is_usable(kLeft, 1)) reset_left(*state, {});
  if (!is_usable(kAbove, columns)) reset_above(*state, column, {});
  // The corner is the last entry of the column before, which reset_above() does not touch for this
  // column. In column 0 it is the outside entry.
  if (!is_usable(kAboveLeft, columns + 1)) reset_last_above(*state, column - 1, {});
}
