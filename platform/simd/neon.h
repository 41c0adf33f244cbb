// The vector operations on ARM NEON. simd.h says what each one does.
#pragma once

#include <arm_neon.h>

#include <array>

#include "platform/simd/vector.h"

namespace vorlex::simd {
// Maps operations on typed vectors to NEON intrinsics, or to inline assembly where 32-bit ARM
// gains from it. A call usually views its vectors in the lane type it needs with as, passes them
// through neon::raw to the intrinsic and views the result in the lane type it returns; these views
// change no bits. Shift counts, lane numbers and slide distances are template parameters because
// the instructions encode them as constants. Larger operations are built from smaller ones: the
// transposes from neon::transpose_pairs, the accumulating dot products from product_add_low and
// product_add_high. Nothing here keeps state, and where a function has two branches for the two
// architectures, both must give the same result.
inline namespace VORLEX_SIMD_WIDTH {

namespace neon {

// Lets a four-byte lane be loaded from or stored to any address, over data of any type. Without
// aligned(1) the compiler may assume word alignment, and without may_alias it may reorder the
// access around those to the same bytes through another type.
typedef uint32_t UnalignedWord __attribute__((aligned(1), may_alias));

// The same vector in the type that the intrinsics take.
VORLEX_INLINE uint8x16_t raw(u8x16 v) { return reinterpret_cast<uint8x16_t>(v); }
VORLEX_INLINE int8x16_t raw(i8x16 v) { return reinterpret_cast<int8x16_t>(v); }
VORLEX_INLINE uint16x8_t raw(u16x8 v) { return reinterpret_cast<uint16x8_t>(v); }
VORLEX_INLINE int16x8_t raw(i16x8 v) { return reinterpret_cast<int16x8_t>(v); }
VORLEX_INLINE uint32x4_t raw(u32x4 v) { return reinterpret_cast<uint32x4_t>(v); }
VORLEX_INLINE int32x4_t raw(i32x4 v) { return reinterpret_cast<int32x4_t>(v); }

template <class V>
VORLEX_INLINE uint8x8_t low_bytes(V v) {
  return vget_low_u8(raw(as<uint8_t>(v)));
}

template <class V>
VORLEX_INLINE uint8x8_t high_bytes(V v) {
  return vget_high_u8(raw(as<uint8_t>(v)));
}

// One instruction gives both results of a zip or an unzip; the compiler merges the two calls that want them.
template <int kResult, class V>
VORLEX_INLINE V zip(V a, V b) {
  using T = Lane<V>;
  // Only the lane width matters for moving lanes, so signed types go through the unsigned
  // intrinsic of their size.
  if constexpr (sizeof(T) == 1) return as<T>(vzipq_u8(raw(as<uint8_t>(a)), raw(as<uint8_t>(b))).val[kResult]);
  if constexpr (sizeof(T) == 2) return as<T>(vzipq_u16(raw(as<uint16_t>(a)), raw(as<uint16_t>(b))).val[kResult]);
  if constexpr (sizeof(T) == 4) return as<T>(vzipq_u32(raw(as<uint32_t>(a)), raw(as<uint32_t>(b))).val[kResult]);
  // Lanes of eight bytes: interleaving two of them is just joining the lower halves, or the upper
  // ones.
  return as<T>(kResult == 0 ? vcombine_u8(low_bytes(a), low_bytes(b)) : vcombine_u8(high_bytes(a), high_bytes(b)));
}

template <int kResult, class V>
VORLEX_INLINE V unzip(V a, V b) {
  using T = Lane<V>;
  if constexpr (sizeof(T) == 1) return as<T>(vuzpq_u8(raw(as<uint8_t>(a)), raw(as<uint8_t>(b))).val[kResult]);
  if constexpr (sizeof(T) == 2) return as<T>(vuzpq_u16(raw(as<uint16_t>(a)), raw(as<uint16_t>(b))).val[kResult]);
  // What is left is taken as four-byte lanes, so unlike zip this must not be given eight-byte
  // ones.
  return as<T>(vuzpq_u32(raw(as<uint32_t>(a)), raw(as<uint32_t>(b))).val[kResult]);
}

}  // namespace neon

inline constexpr bool kNativePlaneLoads = true;
inline constexpr bool kFewerScalarInstructions = true;
inline constexpr bool kNativeTransposes = true;
// dot_pairs below takes several instructions: it widens both inputs, multiplies and then adds
// neighbours.
inline constexpr bool kNativeDotPairs = false;
inline constexpr bool kNativeDoubledProducts = true;
inline constexpr bool kNativeShiftingNarrows = true;
inline constexpr bool kNativeJoins = false;

// Defines `name` on lanes of type T as one instruction.
#define VORLEX_LANE_OP(name, T, intrinsic) \
  VORLEX_INLINE Vector<T> name(Vector<T> a, Vector<T> b) { return as<T>(intrinsic(neon::raw(a), neon::raw(b))); }

// The _sat forms clamp instead of wrapping: 250 + 10 gives 255 in uint8_t. The averages do not
// overflow on the way, and differ on odd sums: 3 and 4 give 4 with avg_round and 3 with avg_floor.
// The two mul_high forms return the upper half of the doubled product, so 16384 * 16384 gives
// 8192; only -32768 * -32768 saturates, to 32767.
VORLEX_LANE_OP(add_sat, uint8_t, vqaddq_u8)
VORLEX_LANE_OP(add_sat, int8_t, vqaddq_s8)
VORLEX_LANE_OP(add_sat, uint16_t, vqaddq_u16)
VORLEX_LANE_OP(add_sat, int16_t, vqaddq_s16)
VORLEX_LANE_OP(sub_sat, uint8_t, vqsubq_u8)
VORLEX_LANE_OP(sub_sat, int8_t, vqsubq_s8)
VORLEX_LANE_OP(sub_sat, uint16_t, vqsubq_u16)
VORLEX_LANE_OP(sub_sat, int16_t, vqsubq_s16)
VORLEX_LANE_OP(min, uint8_t, vminq_u8)
VORLEX_LANE_OP(min, int8_t, vminq_s8)
VORLEX_LANE_OP(min, uint16_t, vminq_u16)
VORLEX_LANE_OP(min, int16_t, vminq_s16)
VORLEX_LANE_OP(min, int32_t, vminq_s32)
VORLEX_LANE_OP(max, uint8_t, vmaxq_u8)
VORLEX_LANE_OP(max, int8_t, vmaxq_s8)
VORLEX_LANE_OP(max, uint16_t, vmaxq_u16)
VORLEX_LANE_OP(max, int16_t, vmaxq_s16)
VORLEX_LANE_OP(max, int32_t, vmaxq_s32)
VORLEX_LANE_OP(abs_diff, uint8_t, vabdq_u8)
VORLEX_LANE_OP(avg_round, uint8_t, vrhaddq_u8)
VORLEX_LANE_OP(avg_round, uint16_t, vrhaddq_u16)
VORLEX_LANE_OP(avg_floor, uint8_t, vhaddq_u8)
VORLEX_LANE_OP(avg_floor, uint16_t, vhaddq_u16)
VORLEX_LANE_OP(mul_high_round, int16_t, vqrdmulhq_s16)
VORLEX_LANE_OP(mul_high_doubled, int16_t, vqdmulhq_s16)

#undef VORLEX_LANE_OP

VORLEX_INLINE i8x16 sub_quarter(u8x16 a, u8x16 b) { return as<int8_t>(vhsubq_u8(neon::raw(a), neon::raw(b))) >> 1; }

// The lowest value has no positive counterpart and stays as it is: -32768 gives -32768.
VORLEX_INLINE i16x8 abs(i16x8 a) { return as<int16_t>(vabsq_s16(neon::raw(a))); }
VORLEX_INLINE i32x4 abs(i32x4 a) { return as<int32_t>(vabsq_s32(neon::raw(a))); }

// Adds half of the divisor before the shift, without overflow in the lane, so ties go up: with a
// shift of 1, 3 gives 2, -3 gives -1 and 127 gives 64. The count runs from 1 to the lane's bits.
template <int kShift>
VORLEX_INLINE i8x16 shift_right_round(i8x16 a) {
  return as<int8_t>(vrshrq_n_s8(neon::raw(a), kShift));
}

template <int kShift>
VORLEX_INLINE i16x8 shift_right_round(i16x8 a) {
  return as<int16_t>(vrshrq_n_s16(neon::raw(a), kShift));
}

template <int kShift>
VORLEX_INLINE i32x4 shift_right_round(i32x4 a) {
  return as<int32_t>(vrshrq_n_s32(neon::raw(a), kShift));
}

// The instruction doubles the product before taking its upper half, and the shift undoes that. For
// 300 * 1000 the doubled product 600000 gives 9, then 4, which is also 300000 >> 16. For -32768 *
// -32768 the doubling saturates first, so the result is 16383.
VORLEX_INLINE i16x8 mul_high(i16x8 a, i16x8 b) { return as<int16_t>(vqdmulhq_s16(neon::raw(a), neon::raw(b))) >> 1; }

// Lanes 0 to 3 of a * j + b * k, in 32 bits. The sum wraps in just one case, when all four factors
// are -32768 and it reaches 2^31.
VORLEX_INLINE i32x4 dot_low(i16x8 a, int16_t j, i16x8 b, int16_t k) {
  return as<int32_t>(vmlal_n_s16(vmull_n_s16(vget_low_s16(neon::raw(a)), j), vget_low_s16(neon::raw(b)), k));
}

// The same for lanes 4 to 7.
VORLEX_INLINE i32x4 dot_high(i16x8 a, int16_t j, i16x8 b, int16_t k) {
  return as<int32_t>(vmlal_n_s16(vmull_n_s16(vget_high_s16(neon::raw(a)), j), vget_high_s16(neon::raw(b)), k));
}

VORLEX_INLINE i32x4 product_low(i16x8 a, int16_t j) { return as<int32_t>(vmull_n_s16(vget_low_s16(neon::raw(a)), j)); }
VORLEX_INLINE i32x4 product_high(i16x8 a, int16_t j) {
  return as<int32_t>(vmull_n_s16(vget_high_s16(neon::raw(a)), j));
}

// The accumulator's lanes wrap on overflow, so the caller has to bound the number and size of the
// terms.
VORLEX_INLINE i32x4 product_add_low(i32x4 s, i16x8 a, int16_t j) {
  return as<int32_t>(vmlal_n_s16(neon::raw(s), vget_low_s16(neon::raw(a)), j));
}

VORLEX_INLINE i32x4 product_add_high(i32x4 s, i16x8 a, int16_t j) {
  return as<int32_t>(vmlal_n_s16(neon::raw(s), vget_high_s16(neon::raw(a)), j));
}

// Two accumulating multiplications in a row need no register for a separate sum of the products.
VORLEX_INLINE i32x4 dot_add_low(i32x4 s, i16x8 a, int16_t j, i16x8 b, int16_t k) {
  return product_add_low(product_add_low(s, a, j), b, k);
}

VORLEX_INLINE i32x4 dot_add_high(i32x4 s, i16x8 a, int16_t j, i16x8 b, int16_t k) {
  return product_add_high(product_add_high(s, a, j), b, k);
}

// Here each lane has its own factor, where the overload above uses one scalar for all.
VORLEX_INLINE i32x4 product_low(i16x8 a, i16x8 j) {
  return as<int32_t>(vmull_s16(vget_low_s16(neon::raw(a)), vget_low_s16(neon::raw(j))));
}

VORLEX_INLINE i32x4 product_high(i16x8 a, i16x8 j) {
  return as<int32_t>(vmull_s16(vget_high_s16(neon::raw(a)), vget_high_s16(neon::raw(j))));
}

// The multiplications by lane take that lane from a vector of four, so the half that holds it is
// picked first. Lane 5 is in the upper half, where it is lane 5 % 4 = 1.
template <int kLane>
VORLEX_INLINE int16x4_t half_with_lane(i16x8 a) {
  return kLane < 4 ? vget_low_s16(neon::raw(a)) : vget_high_s16(neon::raw(a));
}

// One lane of `a` scales the four lower lanes of `j`: the vector that gives the scalar comes
// first.
template <int kLane>
VORLEX_INLINE i32x4 lane_product(i16x8 a, i16x8 j) {
  return as<int32_t>(vmull_lane_s16(vget_low_s16(neon::raw(j)), half_with_lane<kLane>(a), kLane % 4));
}

// Result lane i is a[kLane] * j[i] + b[kLane] * k[i] for i from 0 to 3; the upper lanes of `j` and
// `k` are not used.
template <int kLane>
VORLEX_INLINE i32x4 lane_dot(i16x8 a, i16x8 j, i16x8 b, i16x8 k) {
  const int32x4_t first = vmull_lane_s16(vget_low_s16(neon::raw(j)), half_with_lane<kLane>(a), kLane % 4);
  return as<int32_t>(vmlal_lane_s16(first, vget_low_s16(neon::raw(k)), half_with_lane<kLane>(b), kLane % 4));
}

VORLEX_INLINE i32x4 dot_low(i16x8 a, i16x8 j, i16x8 b, i16x8 k) {
  const int32x4_t first = vmull_s16(vget_low_s16(neon::raw(a)), vget_low_s16(neon::raw(j)));
  return as<int32_t>(vmlal_s16(first, vget_low_s16(neon::raw(b)), vget_low_s16(neon::raw(k))));
}

VORLEX_INLINE i32x4 dot_high(i16x8 a, i16x8 j, i16x8 b, i16x8 k) {
  const int32x4_t first = vmull_s16(vget_high_s16(neon::raw(a)), vget_high_s16(neon::raw(j)));
  return as<int32_t>(vmlal_s16(first, vget_high_s16(neon::raw(b)), vget_high_s16(neon::raw(k))));
}

// Cannot overflow: two bytes add up to at most 510.
VORLEX_INLINE u16x8 add_pairs(u8x16 a) { return as<uint16_t>(vpaddlq_u8(neon::raw(a))); }

// The sums from `a` fill the lower four lanes and those from `b` the upper four: 1 to 8 in `a`
// give 3, 7, 11, 15. They wrap at 16 bits.
VORLEX_INLINE i16x8 add_pairs(i16x8 a, i16x8 b) {
  const int16x4_t low = vpadd_s16(vget_low_s16(neon::raw(a)), vget_high_s16(neon::raw(a)));
  return as<int16_t>(vcombine_s16(low, vpadd_s16(vget_low_s16(neon::raw(b)), vget_high_s16(neon::raw(b)))));
}

// Samples are unsigned and weights signed. A single product always fits 16 bits, the extreme being
// 255 * -128 = -32640, but the sum of two wraps: 255 * 127 twice is 64770 and comes out as -766.
// Weights have to keep each pair's sum in range.
VORLEX_INLINE i16x8 dot_pairs(u8x16 a, i8x16 b) {
  const auto products = [&](uint8x8_t samples, int8x8_t weights) {
    return vmulq_s16(vreinterpretq_s16_u16(vmovl_u8(samples)), vmovl_s8(weights));
  };
  return add_pairs(as<int16_t>(products(neon::low_bytes(a), vget_low_s8(neon::raw(b)))),
                   as<int16_t>(products(neon::high_bytes(a), vget_high_s8(neon::raw(b)))));
}

// Three widening additions of neighbours, from 8 to 64 bits, leave one sum for each half, at most
// 8 * 255 = 2040.
VORLEX_INLINE u64x2 sum_halves(u8x16 a) { return as<uint64_t>(vpaddlq_u32(vpaddlq_u16(vpaddlq_u8(neon::raw(a))))); }

VORLEX_INLINE int sum(u8x16 a) {
  // The lower half is summed in pairs first, then the pairs of the upper half are added on top, so
  // a lane holds at most 4 * 255 = 1020. The last step adds the two remaining words; the total is
  // at most 4080.
  const uint16x4_t quarters = vpaddl_u8(neon::low_bytes(a));
  const uint32x2_t halves = vpaddl_u16(vpadal_u8(quarters, neon::high_bytes(a)));
  return static_cast<int>(vget_lane_u32(vpadd_u32(halves, halves), 0));
}

// True if a single bit is set anywhere, whatever the lane type. The halves are ORed so that one
// 64-bit value has to leave the vector unit.
template <class V>
VORLEX_INLINE bool any(V a) {
  return vget_lane_u64(vreinterpret_u64_u8(vorr_u8(neon::low_bytes(a), neon::high_bytes(a))), 0) != 0;
}

// Each vector or scalar is taken as changed here, one after the other, so that what it holds is computed before and
// what uses it after. No instruction comes of it.
template <class... V>
VORLEX_INLINE void fence(V&... values) {
  (..., [](auto& v) {
    // Integers are held in core registers and everything else in vector registers. A pointer is
    // not integral, so an address has to be passed as uintptr_t.
    if constexpr (std::is_integral_v<std::remove_reference_t<decltype(v)>>) {
      asm volatile("" : "+r"(v));
    } else {
      asm volatile("" : "+w"(v));
    }
  }(values));
}

// The compiler selects by condition here without a branch.
VORLEX_INLINE uintptr_t keep_if_below(uintptr_t& a, uintptr_t& b, uintptr_t b_else) {
  // The comparison and the subtraction need the old `b`, so `b` is replaced last. With a = 5, b =
  // 3 and b_else = 10, `a` becomes 2, `b` becomes 10 and the result is 0. With a = 2 and b = 3
  // both stay and the result has all bits set, ready for use as a mask.
  const bool below = a < b;
  a = below ? a : a - b;
  b = below ? b : b_else;
  return -uintptr_t{below};
}

// Splits the range `b` into a lower part of b - c and an upper part of `c`, and moves `a` into the
// part it falls in. With a = 70, b = 100 and c = 40 the rest is 60, so `a` becomes 10 and `b`
// becomes 40. If a < b held before, it holds after. `c` must not exceed `b`, or the rest wraps
// around.
VORLEX_INLINE uintptr_t keep_if_below_rest(uintptr_t& a, uintptr_t& b, uintptr_t c) {
  const uintptr_t rest = b - c;
  const bool below = a < rest;
  a = below ? a : a - rest;
  b = below ? rest : c;
  // The mask is the other way round from keep_if_below: all bits are set when `a` was not below.
  return -uintptr_t{!below};
}

// Unsigned lanes are extended with zeros, so 255 stays 255 in the signed result.
VORLEX_INLINE i16x8 widen_low(u8x16 a) { return as<int16_t>(vmovl_u8(vget_low_u8(neon::raw(a)))); }
VORLEX_INLINE i16x8 widen_high(u8x16 a) { return as<int16_t>(vmovl_u8(vget_high_u8(neon::raw(a)))); }
// Signed lanes are extended with their sign, so -1 stays -1.
VORLEX_INLINE i16x8 widen_low(i8x16 a) { return as<int16_t>(vmovl_s8(vget_low_s8(neon::raw(a)))); }
VORLEX_INLINE i16x8 widen_high(i8x16 a) { return as<int16_t>(vmovl_s8(vget_high_s8(neon::raw(a)))); }
VORLEX_INLINE i32x4 widen_low(u16x8 a) { return as<int32_t>(vmovl_u16(vget_low_u16(neon::raw(a)))); }
VORLEX_INLINE i32x4 widen_high(u16x8 a) { return as<int32_t>(vmovl_u16(vget_high_u16(neon::raw(a)))); }
VORLEX_INLINE i32x4 widen_low(i16x8 a) { return as<int32_t>(vmovl_s16(vget_low_s16(neon::raw(a)))); }
VORLEX_INLINE i32x4 widen_high(i16x8 a) { return as<int32_t>(vmovl_s16(vget_high_s16(neon::raw(a)))); }

// The shifting forms take counts from 1 to half the lane's bits.
template <class T, int kShift = 0, class V>
VORLEX_INLINE Vector<T> narrow_sat(V a, V b) {
  // The source lanes are signed and twice as wide as T; `a` fills the lower half of the result and
  // `b` the upper.
  const auto p = neon::raw(a);
  const auto q = neon::raw(b);
  // The narrowing instruction cannot encode a larger count, so the full lanes are shifted first
  // and then narrowed without a shift.
  if constexpr (kShift > 8 * sizeof(T)) {
    return narrow_sat<T>(a >> kShift, b >> kShift);
  } else if constexpr (kShift == 0) {
    // The "un" forms read signed lanes and clamp to an unsigned range: -5 gives 0 and 300 gives
    // 255.
    if constexpr (std::is_same_v<T, uint8_t>) return as<T>(vcombine_u8(vqmovun_s16(p), vqmovun_s16(q)));
    if constexpr (std::is_same_v<T, int8_t>) return as<T>(vcombine_s8(vqmovn_s16(p), vqmovn_s16(q)));
    if constexpr (std::is_same_v<T, uint16_t>) return as<T>(vcombine_u16(vqmovun_s32(p), vqmovun_s32(q)));
    if constexpr (std::is_same_v<T, int16_t>) return as<T>(vcombine_s16(vqmovn_s32(p), vqmovn_s32(q)));
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    // Saturation comes after the shift, which rounds down: with a shift of 6, 20000 becomes 312
    // and then 255, while 1000 becomes 15.
    return as<T>(vcombine_u8(vqshrun_n_s16(p, kShift), vqshrun_n_s16(q, kShift)));
  } else if constexpr (std::is_same_v<T, int8_t>) {
    return as<T>(vcombine_s8(vqshrn_n_s16(p, kShift), vqshrn_n_s16(q, kShift)));
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    return as<T>(vcombine_u16(vqshrun_n_s32(p, kShift), vqshrun_n_s32(q, kShift)));
  } else {
    return as<T>(vcombine_s16(vqshrn_n_s32(p, kShift), vqshrn_n_s32(q, kShift)));
  }
}

// Keeps the low 16 bits of each shifted lane without clamping: with a shift of 1, 140000 becomes
// 70000 and then 4464. A shift of 16 takes the upper half of the lane, which always fits.
template <int kShift>
VORLEX_INLINE i16x8 narrow_wrap(i32x4 a, i32x4 b) {
  return as<int16_t>(vcombine_s16(vshrn_n_s32(neon::raw(a), kShift), vshrn_n_s32(neon::raw(b), kShift)));
}

VORLEX_INLINE i32x4 reverse(i32x4 a) {
  // Swaps within each half, 0 1 2 3 to 1 0 3 2; exchanging the halves then gives 3 2 1 0.
  const int32x4_t pairs = vrev64q_s32(neon::raw(a));
  return as<int32_t>(vcombine_s32(vget_high_s32(pairs), vget_low_s32(pairs)));
}

// Gives a0 b0 a1 b1 and so on from the lower halves; zip_high continues with the upper halves.
template <class V>
VORLEX_INLINE V zip_low(V a, V b) {
  return neon::zip<0>(a, b);
}

template <class V>
VORLEX_INLINE V zip_high(V a, V b) {
  return neon::zip<1>(a, b);
}

// Interleaves the lower half of one vector with its upper half: 16-bit lanes 0 to 7 come out as 0
// 4 1 5 2 6 3 7. Lanes may have up to four bytes.
template <class V>
VORLEX_INLINE V zip_halves(V a) {
  using T = Lane<V>;
  if constexpr (sizeof(T) == 1) {
    const uint8x8x2_t zipped = vzip_u8(neon::low_bytes(a), neon::high_bytes(a));
    return as<T>(vcombine_u8(zipped.val[0], zipped.val[1]));
  } else if constexpr (sizeof(T) == 2) {
    const uint16x8_t v = neon::raw(as<uint16_t>(a));
    const uint16x4x2_t zipped = vzip_u16(vget_low_u16(v), vget_high_u16(v));
    return as<T>(vcombine_u16(zipped.val[0], zipped.val[1]));
  } else {
    const uint32x4_t v = neon::raw(as<uint32_t>(a));
    const uint32x2x2_t zipped = vzip_u32(vget_low_u32(v), vget_high_u32(v));
    return as<T>(vcombine_u32(zipped.val[0], zipped.val[1]));
  }
}

// The even lanes of `a` fill the lower half and those of `b` the upper: a0 a2 and so on, then b0
// b2. This and unzip_odd undo zip_low and zip_high.
template <class V>
VORLEX_INLINE V unzip_even(V a, V b) {
  return neon::unzip<0>(a, b);
}

template <class V>
VORLEX_INLINE V unzip_odd(V a, V b) {
  return neon::unzip<1>(a, b);
}

// An index of 16 or more gives 0 on both architectures.
VORLEX_INLINE u8x16 lookup(u8x16 table, u8x16 indexes) {
#ifdef __aarch64__
  return as<uint8_t>(vqtbl1q_u8(neon::raw(table), neon::raw(indexes)));
#else
  // Through the intrinsic, GCC copies the table and the result between registers, which doubles the instructions.
  u8x16 result;
  // The first vtbl writes the lower half of the result while the second still has to read the
  // table and the upper indexes. The & in the constraint keeps the result out of their registers.
  asm("vtbl.8 %e0, {%e1, %f1}, %e2\n\tvtbl.8 %f0, {%e1, %f1}, %f2" : "=&w"(result) : "w"(table), "w"(indexes));
  return result;
#endif
}

// Takes the lanes of `a` from kCount on and fills up with the first ones of `b`: a count of 3 on
// 16-bit lanes gives a3 to a7, then b0 to b2. The intrinsic counts bytes, hence the factor; the
// offset must stay below 16.
template <int kCount, class V>
VORLEX_INLINE V slide(V a, V b) {
  return as<Lane<V>>(vextq_u8(neon::raw(as<uint8_t>(a)), neon::raw(as<uint8_t>(b)), kCount * sizeof(Lane<V>)));
}

namespace neon {

// Swaps the odd lanes of `a` with the even lanes of `b`, lanes being kBits wide. Through the intrinsics, which give a
// pair of vectors, GCC copies both between registers.
template <int kBits>
VORLEX_INLINE void transpose_pairs(u8x16& a, u8x16& b) {
#ifdef __aarch64__
  using Raw = std::conditional_t<kBits == 8, uint8x16_t, std::conditional_t<kBits == 16, uint16x8_t, uint32x4_t>>;
  const auto x = reinterpret_cast<Raw>(a);
  const auto y = reinterpret_cast<Raw>(b);
  // `x` and `y` hold the old vectors, so writing `a` first does not disturb the result for `b`.
  if constexpr (kBits == 8) a = as<uint8_t>(vtrn1q_u8(x, y)), b = as<uint8_t>(vtrn2q_u8(x, y));
  if constexpr (kBits == 16) a = as<uint8_t>(vtrn1q_u16(x, y)), b = as<uint8_t>(vtrn2q_u16(x, y));
  if constexpr (kBits == 32) a = as<uint8_t>(vtrn1q_u32(x, y)), b = as<uint8_t>(vtrn2q_u32(x, y));
#else
  // On copies: with the vectors themselves as operands, GCC keeps an array of them in memory.
  u8x16 x = a;
  u8x16 y = b;
  // vtrn changes both registers in place, so both operands are read and written. `x` ends as a0 b0
  // a2 b2 and so on, `y` as a1 b1 a3 b3.
  if constexpr (kBits == 8) asm("vtrn.8 %q0, %q1" : "+w"(x), "+w"(y));
  if constexpr (kBits == 16) asm("vtrn.16 %q0, %q1" : "+w"(x), "+w"(y));
  if constexpr (kBits == 32) asm("vtrn.32 %q0, %q1" : "+w"(x), "+w"(y));
  a = x;
  b = y;
#endif
}

}  // namespace neon

// Transposes 2x2 blocks of bytes, then of pairs, then of words: three rounds of four instructions.
VORLEX_INLINE void transpose_halves(u8x16 (&v)[8]) {
#pragma GCC unroll 4
  // Each 64-bit half is an 8x8 block of its own, and no step moves a byte across the halves.
  // Afterwards v[i] holds column i of the lower block in its lower half and column i of the upper
  // block in its upper half.
  for (int i = 0; i < 8; i += 2) neon::transpose_pairs<8>(v[i], v[i + 1]);
#pragma GCC unroll 4
  // The listed vectors pair up with 2, 3, 6 and 7, so each of the eight takes part once.
  for (const int i : {0, 1, 4, 5}) neon::transpose_pairs<16>(v[i], v[i + 2]);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) neon::transpose_pairs<32>(v[i], v[i + 4]);
}

// The same for two 4x4 blocks of 16-bit lanes, which need only the rounds for pairs and words.
VORLEX_INLINE void transpose_halves(i16x8 (&v)[4]) {
  u8x16 r[] = {as<uint8_t>(v[0]), as<uint8_t>(v[1]), as<uint8_t>(v[2]), as<uint8_t>(v[3])};
  neon::transpose_pairs<16>(r[0], r[1]);
  neon::transpose_pairs<16>(r[2], r[3]);
  neon::transpose_pairs<32>(r[0], r[2]);
  neon::transpose_pairs<32>(r[1], r[3]);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[i] = as<int16_t>(r[i]);
}

template <class V>
VORLEX_INLINE V load(const void* from) {
  // Loading as bytes asks for no alignment of the address, whatever the lane type.
  return as<Lane<V>>(vld1q_u8(static_cast<const uint8_t*>(from)));
}

template <class V>
VORLEX_INLINE void store(void* to, V v) {
  vst1q_u8(static_cast<uint8_t*>(to), neon::raw(as<uint8_t>(v)));
}

// Reads exactly eight bytes, so it may be used at the end of a buffer; the upper half becomes
// zero.
template <class V = u8x16>
VORLEX_INLINE V load_half(const void* from) {
  return as<Lane<V>>(vcombine_u8(vld1_u8(static_cast<const uint8_t*>(from)), vdup_n_u8(0)));
}

template <class V>
VORLEX_INLINE void store_half(void* to, V v) {
  vst1_u8(static_cast<uint8_t*>(to), neon::low_bytes(v));
}

template <class V>
VORLEX_INLINE void store_halves(void* low, void* high, V v) {
  store_half(low, v);
  // store_half writes the lower half, so the upper one is first moved down by zipping the vector
  // with itself in 64-bit lanes.
  store_half(high, zip_high(as<uint64_t>(v), as<uint64_t>(v)));
}

// Through the intrinsics, GCC loads the upper half apart and copies it into place.
template <class V = u8x16, class Byte>
VORLEX_INLINE V load_halves_and_step(Byte*& low, Byte*& high, ptrdiff_t step) {
#ifdef __aarch64__
  const uint8x16_t v = vcombine_u8(vld1_u8(low), vld1_u8(high));
  low += step;
  high += step;
#else
  // Names the eight bytes read at each address as operands of the assembly. Without them the
  // compiler would not know that memory is read, and could delay an earlier store to it.
  struct Half {
    uint8_t bytes[8];
  };
  uint8x16_t v;
  // Each load adds the step to its pointer after reading, so both pointers leave advanced, as in
  // the other branch. The step may be negative.
  asm("vld1.8 {%e0}, [%1], %3\n\tvld1.8 {%f0}, [%2], %3"
      : "=w"(v), "+r"(low), "+r"(high)
      : "r"(step), "m"(*reinterpret_cast<const Half*>(low)), "m"(*reinterpret_cast<const Half*>(high)));
#endif
  return as<Lane<V>>(as<uint8_t>(v));
}

// These two go straight between lanes and memory: the way through a core register is slow.
VORLEX_INLINE u8x16 load_quarters(const void* first, const void* second, const void* third, const void* fourth) {
  using Word = const neon::UnalignedWord;
  // The first word is loaded into both lanes, so nothing depends on the register's old content;
  // the second then replaces lane 1.
  const uint32x2_t low = vld1_lane_u32(static_cast<Word*>(second), vld1_dup_u32(static_cast<Word*>(first)), 1);
  const uint32x2_t high = vld1_lane_u32(static_cast<Word*>(fourth), vld1_dup_u32(static_cast<Word*>(third)), 1);
  return as<uint8_t>(vcombine_u32(low, high));
}

// Writes four bytes at any alignment; kQuarter runs from 0 to 3.
template <int kQuarter = 0, class V>
VORLEX_INLINE void store_quarter(void* to, V v) {
  vst1q_lane_u32(static_cast<neon::UnalignedWord*>(to), neon::raw(as<uint32_t>(v)), kQuarter);
}

// Straight from the vector: the way through a core register is slow.
template <int kLane, class V>
VORLEX_INLINE void store_lane(Lane<V>* to, V v) {
  // The store below writes 16 bits, so another lane size would write the wrong number of bytes.
  static_assert(sizeof(Lane<V>) == 2);
  vst1q_lane_u16(reinterpret_cast<uint16_t*>(to), neon::raw(as<uint16_t>(v)), kLane);
}

template <class V = i16x8>
VORLEX_INLINE V load_widen(const uint8_t* from) {
  return as<Lane<V>>(vmovl_u8(vld1_u8(from)));
}

// Clamps to the range of a byte and writes eight of them: -3 is stored as 0 and 300 as 255.
VORLEX_INLINE void store_narrow(uint8_t* to, i16x8 v) { vst1_u8(to, vqmovun_s16(neon::raw(v))); }

template <int kCount, class V = u8x16>
VORLEX_INLINE std::array<V, kCount> load_blocks(const uint8_t* from) {
  std::array<V, kCount> blocks;
  for (int i = 0; i < kCount; ++i) blocks[i] = load<V>(from + 16 * i);
  return blocks;
}

// On 32-bit ARM, GCC loads two vectors with one instruction only through these.
template <class V, size_t kCount>
VORLEX_INLINE void load_run(const void* from, V (&run)[kCount]) {
  // Vectors are loaded in twos, so an odd count would write past the end of the array.
  static_assert(kCount % 2 == 0);
  const auto* next = static_cast<const uint8_t*>(from);
#pragma GCC unroll 8
  for (size_t i = 0; i < kCount; i += 2) {
#ifdef __aarch64__
    run[i] = load<V>(next + 16 * i);
    run[i + 1] = load<V>(next + 16 * (i + 1));
#else
    struct Pair {
      uint8_t bytes[32];
    };
    uint8x16x2_t pair;
    // The load advances `next` by 32 bytes itself, which is why no offset from `i` appears here.
    // The memory operand covers all 32 bytes, so that earlier stores to them are finished first.
    asm("vld1.8 %h0, [%1]!" : "=w"(pair), "+r"(next) : "m"(*reinterpret_cast<const Pair*>(next)));
    run[i] = as<Lane<V>>(pair.val[0]);
    run[i + 1] = as<Lane<V>>(pair.val[1]);
#endif
  }
}

// The ORs leave no register holding a vector that is loaded only for them.
template <class V, size_t kCount>
VORLEX_INLINE void load_folded(const void* from, V (&folded)[kCount]) {
  const auto* next = static_cast<const uint8_t*>(from);
#pragma GCC unroll 8
  for (size_t i = 0; i < kCount; ++i) {
#ifdef __aarch64__
    // Each result covers 32 bytes of input, so kCount results read 32 * kCount bytes. A result is
    // zero only if both of its vectors are.
    folded[i] = load<V>(next + 32 * i) | load<V>(next + 32 * i + 16);
#else
    struct Pair {
      uint8_t bytes[32];
    };
    u8x16 both;
    // The two loaded vectors live in fixed registers just for this statement. Listing those as
    // clobbered makes the compiler keep its own values, and the result, out of them.
    asm("vld1.8 {d28-d31}, [%1]!\n\tvorr %q0, q14, q15"
        : "=w"(both), "+r"(next)
        : "m"(*reinterpret_cast<const Pair*>(next))
        : "d28", "d29", "d30", "d31");
    folded[i] = as<Lane<V>>(both);
#endif
  }
}

// Separates interleaved bytes and reads 16 * kCount of them: for three planes, bytes 0, 3, 6 go to
// the first and 1, 4, 7 to the second. Any count other than 2 or 3 is handled as 4.
template <int kCount, class V = u8x16>
VORLEX_INLINE std::array<V, kCount> load_planes(const uint8_t* from) {
  if constexpr (kCount == 2) {
    const uint8x16x2_t v = vld2q_u8(from);
    return {as<uint8_t>(v.val[0]), as<uint8_t>(v.val[1])};
  } else if constexpr (kCount == 3) {
    const uint8x16x3_t v = vld3q_u8(from);
    return {as<uint8_t>(v.val[0]), as<uint8_t>(v.val[1]), as<uint8_t>(v.val[2])};
  } else {
    const uint8x16x4_t v = vld4q_u8(from);
    return {as<uint8_t>(v.val[0]), as<uint8_t>(v.val[1]), as<uint8_t>(v.val[2]), as<uint8_t>(v.val[3])};
  }
}

// The reverse of load_planes: writes 32 bytes as a0 b0 a1 b1 and so on. The overloads for three
// and four vectors write 48 and 64.
VORLEX_INLINE void store_interleaved(uint8_t* to, u8x16 a, u8x16 b) {
  vst2q_u8(to, (uint8x16x2_t{{neon::raw(a), neon::raw(b)}}));
}

VORLEX_INLINE void store_interleaved(uint8_t* to, u8x16 a, u8x16 b, u8x16 c) {
  vst3q_u8(to, (uint8x16x3_t{{neon::raw(a), neon::raw(b), neon::raw(c)}}));
}

VORLEX_INLINE void store_interleaved(uint8_t* to, u8x16 a, u8x16 b, u8x16 c, u8x16 d) {
  vst4q_u8(to, (uint8x16x4_t{{neon::raw(a), neon::raw(b), neon::raw(c), neon::raw(d)}}));
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::simd
