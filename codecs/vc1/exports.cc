// The exported functions that the decoder itself does not call.
#include "codecs/vc1/loop_filter.h"
#include "codecs/vc1/transform.h"
#include "vorlex/vc1.h"

using namespace vorlex;

// Drops all that is unread and leaves `next` one past `last`. The result is 0 if a whole byte was
// still cached or left to load, otherwise -1; it is worked out first because the reset clears what
// it depends on.
int32_t qvc1td_bsr_skip_to_align(qcmn_bsr* reader) {
  const bool had_bytes = reader->count >= 8 || reader->next <= reader->last;
  reader->cache = 0;
  reader->count = 0;
  reader->next = reader->last + 1;
  return had_bytes ? 0 : -1;
}

void qvc1t_dq_mb(int16_t* coefficients, int32_t mquant, int32_t block_mask, int32_t half_step, int32_t uniform,
                 int32_t dc_step) {
  using simd::i16x8;
  const auto scale = simd::splat<i16x8>(static_cast<int16_t>(mquant));
  // An mquant of 5 with a half step gives a step of 11.
  const i16x8 step = scale + scale + static_cast<int16_t>(half_step);
  for (int block = 0; block < vc1::kBlocks; ++block) {
    if ((block_mask & vc1::pattern_bit(block)) == 0) continue;
    int16_t* levels = coefficients + block * vc1::kBlockSize;
    // DC has its own weight, and the loop below overwrites levels[0], so the product is taken
    // first and stored last.
    const int dc = levels[0] * static_cast<int16_t>(dc_step);
    for (int i = 0; i < vc1::kBlockSize; i += vc1::kBlockSide) {
      simd::store(levels + i, vc1::dequantise(simd::load<i16x8>(levels + i), step, uniform != 0 ? i16x8{} : scale));
    }
    levels[0] = static_cast<int16_t>(dc);
  }
}

void qvc1td_df_hblk(uint8_t* at, int32_t stride, int32_t pquant, int32_t mask) {
  vc1::filter_block_edge(Edge::kHorizontal, {at, stride}, pquant, mask);
}

void qvc1td_df_vblk(uint8_t* at, int32_t stride, int32_t pquant, int32_t mask) {
  vc1::filter_block_edge(Edge::kVertical, {at, stride}, pquant, mask);
}
