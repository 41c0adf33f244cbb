// The vector layer: the compiler's vector types (with + - * & | ^ ~ << >>, comparisons and v[i]) and the operations
// that they lack. neon.h and x86.h give a body to each operation of the first list; the rest is built on them here.
// tests/platform/simd_test.cc holds every one to its formula.
//
//   add_sat, sub_sat (a, b)          8- and 16-bit lanes, saturating
//   min, max (a, b)                  8-, 16- and signed 32-bit lanes
//   abs(a)                           i16, i32; the most negative value stays
//   abs_diff(a, b)                   u8: |a - b|
//   avg_round, avg_floor (a, b)      u8, u16: (a + b + 1) >> 1 and (a + b) >> 1
//   sub_quarter(a, b)                u8 to i8: (a - b) >> 2
//   shift_right_round<n>(a)          i8, i16, i32: (a + (1 << n - 1)) >> n; on i32 the sum must not overflow
//   mul_high(a, b)                   i16: a * b >> 16, unless both are -32768
//   mul_high_round(a, b)             i16: (a * b + 0x4000) >> 15, unless both are -32768
//   mul_high_doubled(a, b)           i16: a * b >> 15, unless both are -32768
//   dot_low, dot_high (a, j, b, k)   half the lanes of i16 vectors: a * j + b * k as i32; j and k may be constants
//   product_low, product_high (a, j) half the lanes of an i16 vector: a * j as i32; j may be a constant
//   dot_add_low, ..._high, product_add_low, ..._high (s, ...)   s + the same
//   lane_product<n>(a, j)            i16 to i32: a[n] * the low half of j
//   lane_dot<n>(a, j, b, k)          i16 to i32: a[n] * j + b[n] * k, over the low halves of j and k
//   add_pairs(a)                     u8 to u16: the sum of each two neighbours
//   add_pairs(a, b)                  i16: the sums of each two neighbours of a, then of b, wrapping
//   dot_pairs(a, b)                  u8 a and i8 b to i16: a0 b0 + a1 b1 for each two neighbours; the sums must fit
//   sum(a)                           u8x16: the sum of all lanes
//   sum_halves(a)                    u8x16 to u64x2: the sum of the lanes of each half
//   any(a)                           whether any bit is set
//   fence(a, ...)                    nothing, but the compiler computes the vectors or scalars before it, and their
//                                    uses after it
//   keep_if_below(a, b, b')          words: all ones where a < b; elsewhere none, a becomes a - b and b becomes b'
//   keep_if_below_rest(a, b, c)      words, where a < b: none where a < b - c, and b becomes b - c; elsewhere all
//                                    ones, a becomes a - (b - c) and b becomes c
//   widen_low, widen_high (a)        half the lanes at twice the size: u8 and i8 to i16, u16 and i16 to i32
//   narrow_sat<T, n = 0>(a, b)       a >> n, then b >> n, clamped to T: i16 to u8 or i8, i32 to u16 or i16
//   narrow_wrap<n>(a, b)             i32 to i16: the low 16 bits of a >> n, then of b >> n; n is 1 to 16
//   reverse(a)                       i32x4: the lanes in the opposite order
//   zip_low, zip_high (a, b)         a0 b0 a1 b1 ... from the low or high halves; any lane size
//   zip_halves(a)                    128 bits: a0 an a1 an+1 ..., the low half with the high; 8- to 32-bit lanes
//   unzip_even, unzip_odd (a, b)     a0 a2 ... b0 b2 ... or a1 a3 ... b1 b3 ...; 8- to 32-bit lanes
//   lookup(table, indexes)           u8: table[index] for an index below 16, and 0 for one of 128 or more
//   slide<n>(a, b)                   128 bits: the lanes of a from n on, followed by the first n of b
//   transpose_halves(v)              eight u8x16 or four i16x8: the low halves as the rows of one square matrix, and
//                                    the high halves as those of another; transposes each in place; on x86-64 also
//                                    eight or four vectors of 256 bits
//   load<V>(p), store(p, v)          a whole vector; no load or store needs alignment
//   load_half<V>, store_half         128 bits: the low 8 bytes; the rest is loaded as zeros
//   load_quarters(p, q, r, s)        u8x16: four bytes from each place
//   load_halves_and_step(p, q, n)    u8x16: eight bytes from each of two places, which then move on by n bytes
//   store_halves(p, q, v)            the low half of v to p and the high half to q; on x86-64 also 256 bits
//   store_quarter<n = 0>(p, v)       128 bits: the nth four bytes
//   store_lane<n>(p, v)              i16: lane n
//   load_widen<V>(p)                 bytes from memory, one to each 16-bit lane
//   store_narrow(p, v)               the reverse: i16 lanes, clamped to bytes
//   load_run(p, v)                   the vectors of an array v, one after another in memory; an even number
//   load_folded(p, v)                the same for twice as many vectors, each two of them ORed into one of v
//   load_blocks<n, V>(p)             n vectors, so that narrowing them two by two to one keeps the order of memory
//   load_planes<n, V>(p)             n = 2, 3, 4 interleaved bytes from memory into a vector each
//   store_interleaved(p, a, b, ...)  the reverse
//
// A 256-bit vector is two 128-bit vectors side by side: what moves lanes does so within each half. Widening and then
// narrowing restores the order, and loads and stores always keep the order of memory; only load_blocks gives each half
// a run of its own.
//
// kNativePlaneLoads tells whether the processor loads and stores planes of interleaved bytes by itself; elsewhere
// load_planes and store_interleaved are a series of shuffles. kNativeTransposes tells whether it transposes pairs of
// lanes by itself, so that transpose_halves is a round for each size of lane; elsewhere each round takes twice as many
// shuffles and a last one pairs the halves.
//
// kNativeDotPairs tells whether dot_pairs is one instruction; elsewhere it widens and multiplies each half apart.
//
// kNativeDoubledProducts tells whether mul_high_doubled is one instruction; elsewhere it takes five, and mul_high
// one.
//
// kNativeShiftingNarrows tells whether narrow_sat shifts in the same instruction; elsewhere the shift is one more.
//
// kNativeJoins tells whether join_natively(a, b) puts two 128-bit vectors side by side in one instruction; a shuffle
// of the two takes more, since the compiler first clears the upper half of each.
//
// kFewerScalarInstructions tells how a hot scalar loop is best written. On ARM, for fewer instructions: the compiler
// selects by a condition without a branch, and a load with a register offset is one instruction. On x86-64, for a
// short chain from one result to the next: the compiler may branch on a selection, so masks stand in for it, and a
// load that waits on the chain lengthens it.
#pragma once

#include <array>

#include "platform/simd/vector.h"

#if defined(__ARM_NEON)
#include "platform/simd/neon.h"
#elif defined(__SSE4_1__)
#include "platform/simd/x86.h"
#else
#error "The vector layer needs NEON or SSE4.1."
#endif

namespace vorlex::simd {
inline namespace VORLEX_SIMD_WIDTH {

// `a` where the mask, the result of a comparison, is set and `b` elsewhere.
template <class Mask, class V>
VORLEX_INLINE V select(Mask mask, V a, V b) {
  const V bits = as<Lane<V>>(mask);
  return (a & bits) | (b & ~bits);
}

template <class V>
VORLEX_INLINE V clamp(V v, V low, V high) {
  return min(max(v, low), high);
}

// Four bytes into the low lanes, zeros above.
template <class V = u8x16>
VORLEX_INLINE V load_quarter(const void* from) {
  uint32_t word;
  std::memcpy(&word, from, sizeof word);
  return as<Lane<V>>(u32x4{word, 0, 0, 0});
}

// Eight bytes from each of two places.
template <class V = u8x16>
VORLEX_INLINE V load_halves(const void* low, const void* high) {
  return as<Lane<V>>(zip_low(load_half<u64x2>(low), load_half<u64x2>(high)));
}

namespace detail {

template <class V, size_t... kLane>
VORLEX_INLINE auto shuffle(V a, V b, std::index_sequence<kLane...> /*lanes*/) {
  return __builtin_shufflevector(a, b, kLane...);
}

template <size_t kFirst, class V, size_t... kLane>
VORLEX_INLINE auto part(V v, std::index_sequence<kLane...> /*lanes*/) {
  return __builtin_shufflevector(v, v, (kFirst + kLane)...);
}

}  // namespace detail

// Two vectors side by side as one of twice their size.
template <class V>
VORLEX_INLINE Vector<Lane<V>, 2 * sizeof(V)> join(V low, V high) {
  if constexpr (kNativeJoins && sizeof(V) == 16) {
    return join_natively(low, high);
  } else {
    return detail::shuffle(low, high, std::make_index_sequence<2 * kLanes<V>>());
  }
}

// The low (0) or high (1) half of a vector.
template <int kHalf, class V>
VORLEX_INLINE Vector<Lane<V>, sizeof(V) / 2> half(V v) {
  return detail::part<kHalf * kLanes<V> / 2>(v, std::make_index_sequence<kLanes<V> / 2>());
}

// A 128-bit vector in each half of V, or itself where V is as wide.
template <class V, class Half>
VORLEX_INLINE V in_each_half(Half x) {
  if constexpr (sizeof(V) == sizeof(Half)) {
    return x;
  } else {
    return join(x, x);
  }
}

// One round of a transposition: interleaves the first half of the vectors with the second.
template <class V, size_t kCount>
VORLEX_INLINE void zip_round(V (&v)[kCount]) {
  V zipped[kCount];
#pragma GCC unroll 16
  for (size_t i = 0; i < kCount / 2; ++i) {
    zipped[2 * i] = zip_low(v[i], v[i + kCount / 2]);
    zipped[2 * i + 1] = zip_high(v[i], v[i + kCount / 2]);
  }
#pragma GCC unroll 16
  for (size_t i = 0; i < kCount; ++i) v[i] = zipped[i];
}

// Transposes the matrix of kRows rows that the vectors hold row after row; by default each vector is a row. Eight
// u8x16 with kRows = 16 hold two 8-byte rows each and become the eight columns; kRows = 8 turns them back.
template <size_t kRows = 0, class V, size_t kCount>
VORLEX_INLINE void transpose(V (&v)[kCount]) {
  constexpr size_t kMatrixRows = kRows == 0 ? kCount : kRows;  // NOLINT(bugprone-branch-clone): they may be equal.
#pragma GCC unroll 4
  for (size_t rows = kMatrixRows; rows > 1; rows /= 2) zip_round(v);
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::simd
