// ITU-R BT.2020 Y'CbCr in limited range to R'G'B' in full range, both in 10 bits: a channel is a sum of rounded terms.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vorlex::tonemap {

inline constexpr double kRedByCr = 1.4746;
inline constexpr double kGreenByCb = -0.16455;
inline constexpr double kGreenByCr = -0.57135;
inline constexpr double kBlueByCb = 1.8814;

// With so many bits, every term of every code rounds as the real product does.
constexpr int16_t rounded_product(double factor, int16_t value) {
  constexpr int kBits = 18;
  const auto fixed = static_cast<int32_t>(factor * (1 << kBits) + (factor < 0 ? -0.5 : 0.5));
  return static_cast<int16_t>((value * fixed + (1 << (kBits - 1))) >> kBits);
}

constexpr int16_t luma_term(uint16_t code) {
  return rounded_product(1024.0 / 876, static_cast<int16_t>(std::clamp<uint16_t>(code, 64, 940) - 64));
}

constexpr int16_t chroma_term(double factor, uint16_t code) {
  return rounded_product(factor * 1024 / 896, static_cast<int16_t>(std::clamp<uint16_t>(code, 64, 960) - 512));
}

}  // namespace vorlex::tonemap
