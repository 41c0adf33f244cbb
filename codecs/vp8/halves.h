#pragma once

#include "platform/simd/simd.h"

namespace vorlex::vp8 {

// The first half of the vectors holds the 8-byte rows of one block, and the second half those of another. Puts the
// blocks side by side, a row of both to each vector; a 256-bit vector does so in each of its halves.
template <class V, size_t kCount>
VORLEX_INLINE void zip_halves(V (&v)[kCount]) {
  simd::Like<uint64_t, V> rows[kCount];
#pragma GCC unroll 8
  for (size_t i = 0; i < kCount; ++i) rows[i] = simd::as<uint64_t>(v[i]);
  simd::zip_round(rows);
#pragma GCC unroll 8
  for (size_t i = 0; i < kCount; ++i) v[i] = simd::as<simd::Lane<V>>(rows[i]);
}

}  // namespace vorlex::vp8
