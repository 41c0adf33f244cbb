#include "codecs/h264/scaling.h"

#include <cstring>

#include "codecs/h264/macroblock.h"

namespace vorlex::h264 {
namespace {

constexpr uint8_t kFlatWeight = 16;

// The weights that a list names, or `fall_back` where it was not sent (Table 7-2).
const uint8_t* choose(const ScalingMatrix::List& list, const uint8_t* by_default, const uint8_t* fall_back) {
  if (!list.present) return fall_back;
  return list.use_default ? by_default : list.weights;
}

}  // namespace

void Scaling::make_q_matrix(const q264td_sps& sps, const q264td_pps& pps) {
  Recipe recipe = {{}, {}, {pps.chroma_qp_offset[0], pps.chroma_qp_offset[1]}, pps.cabac};
  std::memset(recipe.weights_4x4, kFlatWeight, sizeof recipe.weights_4x4);
  std::memset(recipe.weights_8x8, kFlatWeight, sizeof recipe.weights_8x8);

  // Luma falls back on the level before, and each chroma plane on the plane before.
  const uint8_t* luma_4x4 = q264t_tbl_dq_intra_default;
  const uint8_t* luma_8x8 = q264t_tbl_dq8x8_intra_default;
  for (const ScalingMatrix* matrix : {&sps.matrix, &pps.matrix}) {
    if (!matrix->present) continue;
    const uint8_t* weights = luma_4x4;
    for (int plane = 0; plane < 3; ++plane) {
      weights = choose(matrix->lists[plane], q264t_tbl_dq_intra_default, weights);
      std::memcpy(recipe.weights_4x4[plane], weights, sizeof recipe.weights_4x4[plane]);
      if (plane == 0) luma_4x4 = weights;
    }
    luma_8x8 = choose(matrix->lists[ScalingMatrix::kFirst8x8], q264t_tbl_dq8x8_intra_default, luma_8x8);
    std::memcpy(recipe.weights_8x8, luma_8x8, sizeof recipe.weights_8x8);
  }

  if (recipe == recipe_) return;
  recipe_ = recipe;
  std::ranges::fill(is_made_, false);
}

void Scaling::make_quantiser(int qp) {
  constexpr int kShift4x4 = Step::kFractionBits - 4;
  constexpr int kShift8x8 = Step::kFractionBits - 6;
  Quantiser& quantiser = quantisers_[qp];
  for (int plane = 0; plane < 3; ++plane) {
    const int plane_qp = plane == 0 ? qp : chroma_qp(qp, recipe_.chroma_qp_offset[plane - 1]);
    for (int i = 0; i < 16; ++i) {
      const int at = q264td_tbl_zig_to_ras_4x4[i];
      const uint32_t scale = recipe_.weights_4x4[plane][at] * q264t_tbl_dq_matrix[plane_qp % 6][at] << plane_qp / 6;
      quantiser.steps_4x4[plane][i] = {scale << kShift4x4, coefficient_place(at % 4, at / 4)};
      if (i == 0) quantiser.dc_scale[plane] = scale;
    }
  }
  for (int i = 0; i < 64; ++i) {
    // CAVLC deals the levels of an 8x8 block out to four lists of 16.
    const int at = q264td_tbl_zig_to_ras_8x8[recipe_.cabac ? i : i % 16 * 4 + i / 16];
    const uint32_t scale = recipe_.weights_8x8[at] * q264t_tbl_dq_matrix8x8[qp % 6][at] << qp / 6;
    quantiser.steps_8x8[i] = {scale << kShift8x8, coefficient_place(at % 8, at / 8)};
  }
  is_made_[qp] = true;
}

}  // namespace vorlex::h264
