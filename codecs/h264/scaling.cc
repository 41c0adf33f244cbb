#include "codecs/h264/scaling.h"

#include <array>
#include <cstring>
#include <span>

#include "codecs/h264/macroblock.h"

namespace vorlex::h264 {
namespace {

constexpr uint8_t kFlatWeight = 16;

// The weights that a list names, or `fall_back` where it was not sent (Table 7-2).
const uint8_t* choose(const ScalingMatrix::List& list, const uint8_t* by_default, const uint8_t* fall_back) {
  if (!list.present) return fall_back;
  return list.use_default ? by_default : list.weights;
}

// The positions of a scan: where each level lies in the raster of weights and scales, and the place of its
// coefficient.
template <size_t kCount>
struct Scan {
  uint8_t raster[kCount];
  uint8_t place[kCount];
};

template <size_t kCount>
constexpr Scan<kCount> make_scan(std::span<const uint8_t, kCount> raster, int side) {
  Scan<kCount> scan = {};
  for (size_t i = 0; i < kCount; ++i) {
    scan.raster[i] = raster[i];
    scan.place[i] = static_cast<uint8_t>(coefficient_place(raster[i] % side, raster[i] / side));
  }
  return scan;
}

// CAVLC deals the levels of an 8x8 block out to four lists of 16.
constexpr std::array<uint8_t, 64> make_interleaved_8x8() {
  std::array<uint8_t, 64> raster = {};
  for (int i = 0; i < 64; ++i) raster[i] = q264td_tbl_zig_to_ras_8x8[i % 16 * 4 + i / 16];
  return raster;
}
constexpr auto kInterleaved8x8 = make_interleaved_8x8();

constexpr Scan<16> kScan4x4 = make_scan(std::span(q264td_tbl_zig_to_ras_4x4), 4);
// By whether the slice is CABAC.
constexpr Scan<64> kScans8x8[2] = {make_scan(std::span(kInterleaved8x8), 8),
                                   make_scan(std::span(q264td_tbl_zig_to_ras_8x8), 8)};

// The level scales of each QP % 6 in the order of a scan, so that the steps are made without a lookup.
template <size_t kCount>
constexpr std::array<std::array<uint8_t, kCount>, 6> in_scan_order(const uint8_t (&scales)[6][kCount],
                                                                   const Scan<kCount>& scan) {
  std::array<std::array<uint8_t, kCount>, 6> ordered = {};
  for (int m = 0; m < 6; ++m) {
    for (size_t i = 0; i < kCount; ++i) ordered[m][i] = scales[m][scan.raster[i]];
  }
  return ordered;
}
constexpr auto kScales4x4 = in_scan_order(q264t_tbl_dq_matrix, kScan4x4);
constexpr std::array<std::array<uint8_t, 64>, 6> kScales8x8[2] = {in_scan_order(q264t_tbl_dq_matrix8x8, kScans8x8[0]),
                                                                  in_scan_order(q264t_tbl_dq_matrix8x8, kScans8x8[1])};

// A 4x4 block's products are divided by 16, an 8x8 block's by 64 (8.5.12.1, 8.5.13.1).
constexpr int kShift4x4 = Step::kFractionBits - 4;
constexpr int kShift8x8 = Step::kFractionBits - 6;

// The weights are in raster order; the scales, in that of the scan.
template <size_t kCount>
void make_steps(const uint8_t* weights, const Scan<kCount>& scan, const std::array<uint8_t, kCount>& scales, int shift,
                Step* steps) {
  uint8_t scanned[kCount];
  for (size_t i = 0; i < kCount; ++i) scanned[i] = weights[scan.raster[i]];
  for (size_t i = 0; i < kCount; ++i) steps[i] = {uint32_t{scanned[i]} * scales[i] << shift, scan.place[i]};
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
  Quantiser& quantiser = quantisers_[qp];
  for (int plane = 0; plane < 3; ++plane) {
    const int plane_qp = plane == 0 ? qp : chroma_qp(qp, recipe_.chroma_qp_offset[plane - 1]);
    make_steps(recipe_.weights_4x4[plane], kScan4x4, kScales4x4[plane_qp % 6], plane_qp / 6 + kShift4x4,
               quantiser.steps_4x4[plane]);
    quantiser.dc_scale[plane] = recipe_.weights_4x4[plane][0] * kScales4x4[plane_qp % 6][0] << plane_qp / 6;
  }
  const bool cabac = recipe_.cabac;
  make_steps(recipe_.weights_8x8, kScans8x8[cabac], kScales8x8[cabac][qp % 6], qp / 6 + kShift8x8, quantiser.steps_8x8);
  is_made_[qp] = true;
}

}  // namespace vorlex::h264
