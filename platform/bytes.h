// Runs of input bytes, and integers inside them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/compiler.h"

namespace vorlex {

// load_le and store_le copy raw bytes, so they live up to their names only on a little-endian
// target, and load_be swaps on the same assumption.
static_assert(std::endian::native == std::endian::little);

using Bytes = std::span<const uint8_t>;

template <class T>
VORLEX_INLINE T load_le(const void* from) {
  T value;
  // memcpy allows `from` any alignment, which reading through a cast pointer would not.
  std::memcpy(&value, from, sizeof value);
  return value;
}

template <class T>
VORLEX_INLINE void store_le(void* to, T value) {
  std::memcpy(to, &value, sizeof value);
}

template <class T>
VORLEX_INLINE T load_be(const void* from) {
  const T value = load_le<T>(from);
  // Sizes other than 2 and 4 reach the 64-bit swap, so T must be 2, 4 or 8 bytes wide.
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  return static_cast<T>(__builtin_bswap64(value));
}

}  // namespace vorlex
