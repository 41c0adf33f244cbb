#pragma once

#include <algorithm>
#include <cstdint>

namespace vorlex {

// For n >= 0 and d > 0; it cannot overflow.
constexpr int divide_up(int n, int d) { return n / d + (n % d != 0 ? 1 : 0); }

// The side of a subsampled chroma plane.
constexpr int half_up(int n) { return n - (n >> 1); }

constexpr uint8_t clamp_to_byte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// The low `bits` bits of `value` as a two's complement number.
constexpr int32_t sign_extend(uint32_t value, int bits) {
  return static_cast<int32_t>(value << (32 - bits)) >> (32 - bits);
}

}  // namespace vorlex
