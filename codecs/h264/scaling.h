// Dequantisation (ITU-T H.264 8.5.9, 8.5.12.1, 8.5.13.1), which the entropy coders apply to each level as they read it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "codecs/h264/parameter_sets.h"
#include "codecs/h264/tables.h"
#include "platform/compiler.h"

namespace vorlex::h264 {

// What to do with the level at one scan position: a factor with 16 fractional bits, of which the lowest are never
// needed and hold the coefficient's place.
class Step {
 public:
  static constexpr int kFractionBits = 16;

  Step() = default;
  constexpr Step(uint32_t factor, int place) : packed_(factor | place) {}

  // A result beyond 16 bits, which no conforming stream has, wraps.
  VORLEX_INLINE void put(int level, int16_t* block) const {
    store(static_cast<uint32_t>(level) * (packed_ & ~kPlaceMask), block);
  }

  // The same for a level of 1 or -1, which needs no multiplication.
  VORLEX_INLINE void put_unit(int is_negative, int16_t* block) const {
    const uint32_t negation = -static_cast<uint32_t>(is_negative);
    store(((packed_ & ~kPlaceMask) ^ negation) - negation, block);
  }

 private:
  static constexpr uint32_t kPlaceMask = 0xFF;

  VORLEX_INLINE void store(uint32_t product, int16_t* block) const {
    block[packed_ & kPlaceMask] = static_cast<int16_t>((product + (1 << (kFractionBits - 1))) >> kFractionBits);
  }

  uint32_t packed_;
};

// DC levels are scaled after their transform, so they are stored as they come, in raster order.
template <size_t kCount>
constexpr std::array<Step, kCount> make_unscaled_steps(const uint8_t (&scan)[kCount]) {
  std::array<Step, kCount> steps = {};
  for (size_t i = 0; i < kCount; ++i) steps[i] = {1 << Step::kFractionBits, scan[i]};
  return steps;
}
inline constexpr auto q264t_tbl_pel_dc_to_mb_l = make_unscaled_steps(q264td_tbl_zig_to_ras_4x4);
inline constexpr auto kChromaDcSteps = make_unscaled_steps({0, 1, 2, 3});

constexpr int chroma_qp(int qp, int offset) {
  return q264t_tbl_qp_scale_c_w_clip51[std::clamp(qp + offset, 0, kQpCount - 1)];
}

// The steps of Y, Cb and Cr at one luma QP, in the order in which the levels are coded.
struct Quantiser {
  Step steps_4x4[3][16];
  Step steps_8x8[64];
  uint32_t dc_scale[3];
};

// The quantisers of the parameter sets in use. Each is made when a macroblock first needs it.
class Scaling {
 public:
  void make_q_matrix(const q264td_sps& sps, const q264td_pps& pps);

  VORLEX_INLINE const Quantiser& at(int qp) {
    if (!is_made_[qp]) [[unlikely]] {
      make_quantiser(qp);
    }
    return quantisers_[qp];
  }

 private:
  struct Recipe {
    uint8_t weights_4x4[3][16];
    uint8_t weights_8x8[64];
    int chroma_qp_offset[2];
    bool cabac;

    // Each slice compares its recipe with the last, and the defaulted comparison would take the weights byte by byte.
    bool operator==(const Recipe& other) const {
      return std::memcmp(weights_4x4, other.weights_4x4, sizeof weights_4x4) == 0 &&
             std::memcmp(weights_8x8, other.weights_8x8, sizeof weights_8x8) == 0 &&
             std::ranges::equal(chroma_qp_offset, other.chroma_qp_offset) && cabac == other.cabac;
    }
  };

  void make_quantiser(int qp);

  Recipe recipe_ = {};
  bool is_made_[kQpCount] = {};
  Quantiser quantisers_[kQpCount];
};

}  // namespace vorlex::h264
