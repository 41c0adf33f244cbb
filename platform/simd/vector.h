// The vector types. Include simd.h, not this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/compiler.h"
#include "platform/simd/width.h"

namespace vorlex::simd {
inline namespace VORLEX_SIMD_WIDTH {

template <class T, size_t kBytes>
struct VectorOf {
  typedef T Type __attribute__((vector_size(kBytes)));  // NOLINT(modernize-use-using): GCC needs a typedef here.
};

template <class T, size_t kBytes = 16>
using Vector = typename VectorOf<T, kBytes>::Type;

using u8x16 = Vector<uint8_t>;
using i8x16 = Vector<int8_t>;
using u16x8 = Vector<uint16_t>;
using i16x8 = Vector<int16_t>;
using u32x4 = Vector<uint32_t>;
using i32x4 = Vector<int32_t>;
using u64x2 = Vector<uint64_t>;

// The widest vector of this translation unit.
template <class T>
using Native = Vector<T, VORLEX_SIMD_BYTES>;

template <class V>
using Lane = std::remove_cvref_t<decltype(std::declval<V>()[0])>;

template <class V>
inline constexpr int kLanes = sizeof(V) / sizeof(Lane<V>);

// The vector of V's size with lanes of type T.
template <class T, class V>
using Like = Vector<T, sizeof(V)>;

// The same bits as lanes of type T.
template <class T, class V>
VORLEX_INLINE Like<T, V> as(V v) {
  return reinterpret_cast<Like<T, V>>(v);
}

template <class V>
VORLEX_INLINE V splat(Lane<V> value) {
  return V{} + value;
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::simd
