// The exported kernels of versions 3 and 4, over blocks in raster order.
#include "codecs/realvideo/rv34/prediction.h"
#include "codecs/realvideo/rv34/transform.h"
#include "vorlex/realvideo.h"

using namespace vorlex;
using namespace vorlex::realvideo::rv34;

namespace {

// Only the DC has a scale of its own in these blocks, and it comes first in either order.
void dequantise_in_place(int16_t* block, const BlockScales& scales) {
  for (int half = 0; half < 2; ++half) {
    simd::store(block + 8 * half, scales[half].apply(simd::load<simd::i16x8>(block + 8 * half)));
  }
}

}  // namespace

uint32_t qrvxxt_dq(int16_t blocks[24][16], int16_t* luma_dc, uint32_t pattern, int32_t qp, int32_t first_dc_index,
                   int32_t second_dc_index) {
  const Quantiser quantiser = Quantiser::of(qp, first_dc_index, second_dc_index);
  for (int block = 0; block < kBlocks; ++block) {
    if ((pattern >> block & 1) != 0)
      dequantise_in_place(blocks[block], block < kLumaBlocks ? quantiser.luma : quantiser.chroma);
  }
  if (luma_dc == nullptr) return 0;

  Levels levels;
  for (int i = 0; i < kLumaBlocks; ++i) {
    levels.magnitudes[kPlaceInLevels[i]] = luma_dc[i];
    levels.signs[i] = 1;
  }
  int16_t dcs[kLumaBlocks];
  it_i16_dc(levels, quantiser, dcs);
  uint32_t with_dc = 0;
  for (int block = 0; block < kLumaBlocks; ++block) {
    blocks[block][0] = luma_dc[block] = dcs[block];
    if (dcs[block] != 0) with_dc |= 1U << block;
  }
  return with_dc & ~pattern;
}

void qrvxxt_b_blk_recon(const int16_t* residual, int32_t stride, uint8_t* dst) {
  qrvxxt_blk_recon(residual, {dst, stride});
}
