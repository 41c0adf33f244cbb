// The vector operations on x86-64: SSE4.1, and AVX2 in the wide build. simd.h says what each one does.
#pragma once

#ifdef VORLEX_SIMD_WIDE_BUILD
#include <immintrin.h>
// The argument survives only in the wide build, since _mm256 names are declared there alone.
// Several uses begin with `else` and attach to the `if constexpr` just before them, so nothing may
// come between the two.
#define VORLEX_IF_WIDE(...) __VA_ARGS__
#else
#include <smmintrin.h>
#define VORLEX_IF_WIDE(...)
#endif

#include <array>

#include "platform/simd/vector.h"

namespace vorlex::simd {
// The name of this namespace differs between the two builds, so a template compiled at both widths
// gives two distinct symbols and the linker cannot merge a function holding AVX2 code into the
// 128-bit build.
inline namespace VORLEX_SIMD_WIDTH {

inline constexpr bool kNativePlaneLoads = false;
inline constexpr bool kFewerScalarInstructions = false;
inline constexpr bool kNativeTransposes = false;
inline constexpr bool kNativeDotPairs = true;
inline constexpr bool kNativeDoubledProducts = false;
inline constexpr bool kNativeShiftingNarrows = false;
#ifdef VORLEX_SIMD_WIDE_BUILD
inline constexpr bool kNativeJoins = true;
#else
inline constexpr bool kNativeJoins = false;
#endif

// V cannot be deduced and must be named. The copy through memcpy permits any alignment and any
// type in memory, and serves scalars and __m128i as well as the vector types.
template <class V>
VORLEX_INLINE V load(const void* from) {
  V v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

template <class V>
VORLEX_INLINE void store(void* to, V v) {
  std::memcpy(to, &v, sizeof v);
}

// Defines `name` from lanes of type In to lanes of type Out as one instruction, at each width.
#define VORLEX_OP_AT(bytes, name, Out, In, intrinsic)                               \
  VORLEX_INLINE Vector<Out, bytes> name(Vector<In, bytes> a, Vector<In, bytes> b) { \
    return as<Out>(intrinsic(as<long long>(a), as<long long>(b)));                  \
  }
// Defines one overload for each width under the same name, so templates below call it without
// asking for the size. The casts to long long are there because the integer intrinsics take
// vectors of that lane type.
#define VORLEX_OP(name, Out, In, instruction)        \
  VORLEX_OP_AT(16, name, Out, In, _mm_##instruction) \
  VORLEX_IF_WIDE(VORLEX_OP_AT(32, name, Out, In, _mm256_##instruction))
#define VORLEX_LANE_OP(name, T, instruction) VORLEX_OP(name, T, T, instruction)

VORLEX_LANE_OP(add_sat, uint8_t, adds_epu8)
VORLEX_LANE_OP(add_sat, int8_t, adds_epi8)
VORLEX_LANE_OP(add_sat, uint16_t, adds_epu16)
VORLEX_LANE_OP(add_sat, int16_t, adds_epi16)
VORLEX_LANE_OP(sub_sat, uint8_t, subs_epu8)
VORLEX_LANE_OP(sub_sat, int8_t, subs_epi8)
VORLEX_LANE_OP(sub_sat, uint16_t, subs_epu16)
VORLEX_LANE_OP(sub_sat, int16_t, subs_epi16)
VORLEX_LANE_OP(min, uint8_t, min_epu8)
VORLEX_LANE_OP(min, int8_t, min_epi8)
VORLEX_LANE_OP(min, uint16_t, min_epu16)
VORLEX_LANE_OP(min, int16_t, min_epi16)
VORLEX_LANE_OP(min, int32_t, min_epi32)
VORLEX_LANE_OP(max, uint8_t, max_epu8)
VORLEX_LANE_OP(max, int8_t, max_epi8)
VORLEX_LANE_OP(max, uint16_t, max_epu16)
VORLEX_LANE_OP(max, int16_t, max_epi16)
VORLEX_LANE_OP(max, int32_t, max_epi32)
VORLEX_LANE_OP(avg_round, uint8_t, avg_epu8)
VORLEX_LANE_OP(avg_round, uint16_t, avg_epu16)
VORLEX_LANE_OP(mul_high, int16_t, mulhi_epi16)
VORLEX_LANE_OP(mul_high_round, int16_t, mulhrs_epi16)
VORLEX_LANE_OP(add_pairs, int16_t, hadd_epi16)
VORLEX_LANE_OP(lookup, uint8_t, shuffle_epi8)

namespace x86 {

// Negates a lane of a where the lane of b is negative, clears it where that is zero and keeps it
// otherwise.
VORLEX_LANE_OP(apply_sign, int16_t, sign_epi16)
VORLEX_LANE_OP(apply_sign, int32_t, sign_epi32)
VORLEX_LANE_OP(unpack_low, uint8_t, unpacklo_epi8)
VORLEX_LANE_OP(unpack_low, uint16_t, unpacklo_epi16)
VORLEX_LANE_OP(unpack_low, uint32_t, unpacklo_epi32)
VORLEX_LANE_OP(unpack_low, uint64_t, unpacklo_epi64)
VORLEX_LANE_OP(unpack_high, uint8_t, unpackhi_epi8)
VORLEX_LANE_OP(unpack_high, uint16_t, unpackhi_epi16)
VORLEX_LANE_OP(unpack_high, uint32_t, unpackhi_epi32)
VORLEX_LANE_OP(unpack_high, uint64_t, unpackhi_epi64)
VORLEX_OP(pack_unsigned, uint8_t, int16_t, packus_epi16)
VORLEX_OP(pack_unsigned, uint16_t, int32_t, packus_epi32)
VORLEX_OP(pack_signed, int8_t, int16_t, packs_epi16)
VORLEX_OP(pack_signed, int16_t, int32_t, packs_epi32)
VORLEX_OP(multiply_pairs, uint16_t, uint8_t, maddubs_epi16)
VORLEX_OP(multiply_pairs, int32_t, int16_t, madd_epi16)

template <class V>
VORLEX_INLINE auto as_unsigned(V v) {
  // The unpack overloads exist for unsigned lanes only; a zip moves bits without reading them, so
  // signed lanes pass through this cast and back.
  return as<std::make_unsigned_t<Lane<V>>>(v);
}

// j and k in turn. Unlike a zip, this folds into one constant.
template <class V>
VORLEX_INLINE V splat_pair(int16_t j, int16_t k) {
  // j lands in the low lane of each pair and k in the high one. The cast keeps the sign of j out
  // of k: j = -1 and k = 2 give 0x0002FFFF, where adding a plain -1 would have lowered k to 1.
  return as<int16_t>(splat<Like<int32_t, V>>(k * 65536 + static_cast<uint16_t>(j)));
}

// The signed type of twice the size of V's lanes.
template <class V>
using Wider = std::conditional_t<sizeof(Lane<V>) == 1, int16_t, int32_t>;

// Rearranges each 128-bit half: byte i comes from byte Rule(i), or is zero where that lies outside 0 to 15.
template <auto Rule, class V>
VORLEX_INLINE V permute(V v) {
  // The table is worked out at compile time. Both halves of a wide vector get the same sixteen
  // indexes, because lookup() counts from the start of each half.
  static constexpr auto kIndexes = [] {
    std::array<uint8_t, sizeof(V)> indexes{};
    for (size_t i = 0; i < sizeof(V); ++i) {
      const int from = Rule(static_cast<int>(i % 16));
      // An index with its top bit set makes lookup() give zero, so results of several permutes
      // that fill different bytes can be ORed together.
      indexes[i] = from >= 0 && from < 16 ? from : 0x80;
    }
    return indexes;
  }();
  return lookup(v, load<V>(kIndexes.data()));
}

// Rules for permute(). Gathering takes a block of interleaved bytes to one plane's vector; scattering goes back.
template <int kPlane, int kBlock>
constexpr int gather3(int i) {
  // Byte i of a plane is byte 3 * i + kPlane of the 48, counted here from the start of the block.
  // For plane 1 and block 1, i = 5 gives 0 and i = 10 gives 15, while i = 11 gives 18, which
  // permute() turns into zero; block 2 supplies that byte.
  return 3 * i + kPlane - 16 * kBlock;
}

template <int kPlane, int kBlock>
constexpr int scatter3(int i) {
  // Place p of the 48 belongs to plane p % 3 and takes its byte p / 3. Byte 0 of block 1 is place
  // 16, so it comes from byte 5 of plane 1 and is zero in the other two planes.
  return (16 * kBlock + i) % 3 == kPlane ? (16 * kBlock + i) / 3 : -1;
}

// A transposition of 4 by 4 bytes: the four bytes of each plane become one word. Byte 6 of the
// result comes from byte 9, the third byte of plane 1.
constexpr int gather4(int i) { return i % 4 * 4 + i / 4; }

// Two bytes of each word, from byte kFirst on.
template <int kFirst>
constexpr int gather_middle(int i) {
  // From i = 8 on the index is 16 or more, so permute() leaves the upper eight bytes zero and the
  // result sits in the low half.
  return i / 2 * 4 + kFirst + i % 2;
}

template <int kPattern, class V>
VORLEX_INLINE V unzip_words(V a, V b) {
  // The pattern has two bits for each lane; the first two lanes are picked from a and the last two
  // from b. The cast to float only satisfies the intrinsic, and no arithmetic is done on the
  // lanes.
  if constexpr (sizeof(V) == 16) return as<Lane<V>>(_mm_shuffle_ps(as<float>(a), as<float>(b), kPattern));
  VORLEX_IF_WIDE(else return as<Lane<V>>(_mm256_shuffle_ps(as<float>(a), as<float>(b), kPattern));)
}

// Block `index` of a run of kCount 16-byte blocks; the upper half of a wide vector belongs to the following run.
template <int kCount, class V>
VORLEX_INLINE V load_block(const uint8_t* run, int index) {
  const uint8_t* from = run + 16 * index;
  if constexpr (sizeof(V) == 16) return load<V>(from);
  // With three blocks to a run, wide vector 0 holds blocks 0 and 3, and vector 1 holds blocks 1
  // and 4. Each half then sees a complete run of its own, which is what shuffles confined to a
  // half need.
  VORLEX_IF_WIDE(else return as<uint8_t>(_mm256_set_m128i(load<__m128i>(from + 16 * kCount), load<__m128i>(from)));)
}

template <class V, size_t kCount>
VORLEX_INLINE void store_blocks(uint8_t* run, const V (&blocks)[kCount]) {
#pragma GCC unroll 4
  // In the wide case each vector holds block i of the first run below and block i of the second
  // above, so memory order is all lower halves first and then all upper ones.
  for (size_t i = 0; i < kCount; ++i) {
    if constexpr (sizeof(V) == 16) store(run + 16 * i, blocks[i]);
#ifdef VORLEX_SIMD_WIDE_BUILD
    if constexpr (sizeof(V) == 32) {
      // Vector i in memory takes the 16-byte blocks 2 * i and 2 * i + 1; past kCount they are
      // upper halves, hence the remainder.
      const __m256i first = as<long long>(blocks[2 * i % kCount]);
      const __m256i second = as<long long>(blocks[(2 * i + 1) % kCount]);
      // With three vectors, i = 0 joins the lower halves of 0 and 1, i = 1 the lower half of 2
      // with the upper half of 0, and i = 2 the upper halves of 1 and 2. The middle case arises
      // only for an odd count.
      store(run + 32 * i, 2 * i >= kCount      ? _mm256_permute2x128_si256(first, second, 0x31)
                          : 2 * i + 1 < kCount ? _mm256_permute2x128_si256(first, second, 0x20)
                                               : _mm256_permute2x128_si256(first, second, 0x30));
    }
#endif
  }
}

}  // namespace x86

#ifdef VORLEX_SIMD_WIDE_BUILD
template <class V>
VORLEX_INLINE Vector<Lane<V>, 2 * sizeof(V)> join_natively(V low, V high) {
  static_assert(sizeof(V) == 16);
  // The intrinsic takes the upper half first.
  return as<Lane<V>>(_mm256_set_m128i(as<long long>(high), as<long long>(low)));
}
#endif

template <class V>
VORLEX_INLINE V abs(V a) {
  // Each lane takes its own sign: negative ones are negated, zero stays zero. Negating the most
  // negative value wraps back to itself.
  return x86::apply_sign(a, a);
}

template <class V>
VORLEX_INLINE V abs_diff(V a, V b) {
  // One of the two differences saturates to zero, so the OR is the other: 3 and 10 give 0 | 7.
  return sub_sat(a, b) | sub_sat(b, a);
}

// (a + 255 - b + 1) >> 1 is 128 more: halved again, 64 more. Bytes have no signed shift here.
template <class V>
VORLEX_INLINE Like<int8_t, V> sub_quarter(V a, V b) {
  // The complement of b is 255 - b. For 3 and 10 the average of 3 and 245 is 124, halved 62, less
  // 64 is -2, the same as -7 >> 2. The subtraction wraps in unsigned bytes and the cast reads the
  // result as signed.
  return as<int8_t>((avg_round(a, ~b) >> 1) - 64);
}

template <class V>
VORLEX_INLINE V avg_floor(V a, V b) {
  // The rounded average is one too high exactly where the sum is odd, which the lowest bit of a ^
  // b tells. For 4 and 7 it is 6, less 1 is 5, and the sum never needs a ninth bit.
  return avg_round(a, b) - ((a ^ b) & 1);
}

// The high half of the product, shifted up, and the top bit of the low half.
template <class V>
VORLEX_INLINE V mul_high_doubled(V a, V b) {
  // The shift leaves the lowest bit clear for the OR. The product 200 * 200 = 40000 has a high
  // half of 0 and its bit 15 set, giving 1, which is 40000 >> 15. The cast to unsigned keeps the
  // second shift from spreading that bit.
  return (mul_high(a, b) << 1) | as<int16_t>(as<uint16_t>(a * b) >> 15);
}

template <int kShift, class V>
VORLEX_INLINE V shift_right_round(V a) {
  // Multiplying by 1 << (15 - n) makes the rounding shift by 15 one by n, with the sum formed in
  // more than 16 bits so it cannot overflow. For n = 3 and a = 20: (20 * 4096 + 0x4000) >> 15 = 3.
  // The shift must be at least 1, since 1 << 15 does not fit the lane.
  if constexpr (sizeof(Lane<V>) == 2) return mul_high_round(a, splat<V>(1 << (15 - kShift)));
  if constexpr (sizeof(Lane<V>) == 1) {
    // Bytes have no shift of their own; a rounded halving of the last bit takes the average with 0, biased by 128.
    const V high = kShift == 1 ? a : a >> (kShift - 1);
    // Flipping the top bit maps signed bytes to unsigned ones in the same order. For n = 2 and a =
    // -5, the first shift gives -3, biased 125; its average with 128 is 127, and flipping back
    // gives -1, which is (-5 + 2) >> 2.
    return as<int8_t>(avg_round(as<uint8_t>(high ^ -128), splat<Like<uint8_t, V>>(0x80)) ^ 0x80);
  }
  return (a + (1 << (kShift - 1))) >> kShift;
}

template <class V>
VORLEX_INLINE V zip_low(V a, V b) {
  return as<Lane<V>>(x86::unpack_low(x86::as_unsigned(a), x86::as_unsigned(b)));
}

template <class V>
VORLEX_INLINE V zip_high(V a, V b) {
  return as<Lane<V>>(x86::unpack_high(x86::as_unsigned(a), x86::as_unsigned(b)));
}

// Interleaves rows two by two, then pairs, then words; the last round puts each column of the low halves beside the
// same column of the high halves. A 256-bit vector does so in each of its halves.
template <class V>
requires(sizeof(Lane<V>) == 1) VORLEX_INLINE void transpose_halves(V (&v)[8]) {
  // All rounds write to locals, so v can be overwritten at the end without losing a row that is
  // still needed.
  Like<uint16_t, V> pairs[2][4];  // Of the low halves, then of the high halves.
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    pairs[0][i] = as<uint16_t>(zip_low(v[2 * i], v[2 * i + 1]));
    pairs[1][i] = as<uint16_t>(zip_high(v[2 * i], v[2 * i + 1]));
  }
  Like<uint64_t, V> columns[2][4];  // Two columns to each.
#pragma GCC unroll 2
  for (int half = 0; half < 2; ++half) {
    const auto* p = pairs[half];
    // The first two hold rows 0 to 3, columns 0 to 3 and then 4 to 7; the last two hold rows 4 to
    // 7 likewise. That is why 0 is zipped with 2 below, and 1 with 3.
    const Like<uint32_t, V> quads[] = {as<uint32_t>(zip_low(p[0], p[1])), as<uint32_t>(zip_high(p[0], p[1])),
                                       as<uint32_t>(zip_low(p[2], p[3])), as<uint32_t>(zip_high(p[2], p[3]))};
    columns[half][0] = as<uint64_t>(zip_low(quads[0], quads[2]));
    columns[half][1] = as<uint64_t>(zip_high(quads[0], quads[2]));
    columns[half][2] = as<uint64_t>(zip_low(quads[1], quads[3]));
    columns[half][3] = as<uint64_t>(zip_high(quads[1], quads[3]));
  }
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    v[2 * i] = as<Lane<V>>(zip_low(columns[0][i], columns[1][i]));
    v[2 * i + 1] = as<Lane<V>>(zip_high(columns[0][i], columns[1][i]));
  }
}

template <class V>
requires(sizeof(Lane<V>) == 2) VORLEX_INLINE void transpose_halves(V (&v)[4]) {
  // The first two hold the low halves, rows 0 and 1 and then rows 2 and 3; the last two do the
  // same for the high halves.
  const Like<uint32_t, V> pairs[] = {as<uint32_t>(zip_low(v[0], v[1])), as<uint32_t>(zip_low(v[2], v[3])),
                                     as<uint32_t>(zip_high(v[0], v[1])), as<uint32_t>(zip_high(v[2], v[3]))};
  const Like<uint64_t, V> low[] = {as<uint64_t>(zip_low(pairs[0], pairs[1])),
                                   as<uint64_t>(zip_high(pairs[0], pairs[1]))};
  const Like<uint64_t, V> high[] = {as<uint64_t>(zip_low(pairs[2], pairs[3])),
                                    as<uint64_t>(zip_high(pairs[2], pairs[3]))};
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    v[2 * i] = as<Lane<V>>(zip_low(low[i], high[i]));
    v[2 * i + 1] = as<Lane<V>>(zip_high(low[i], high[i]));
  }
}

template <class V>
VORLEX_INLINE V zip_halves(V a) {
  if constexpr (sizeof(Lane<V>) == 1) {
    return as<Lane<V>>(x86::permute<[](int i) { return i % 2 * 8 + i / 2; }>(as<uint8_t>(a)));
  } else {
    // Zipping the vector's upper 64 bits with themselves brings them down to the low half, where
    // zip_low can reach them.
    return zip_low(a, as<Lane<V>>(zip_high(as<uint64_t>(a), as<uint64_t>(a))));
  }
}

template <class V>
VORLEX_INLINE Like<int32_t, V> dot_low(V a, int16_t j, V b, int16_t k) {
  // The zip places a and b in neighbouring lanes, a0 b0 a1 b1, so one multiply-add forms a0 * j +
  // b0 * k in each word. The sum wraps only when all four factors are -32768.
  return x86::multiply_pairs(zip_low(a, b), x86::splat_pair<V>(j, k));
}

template <class V>
VORLEX_INLINE Like<int32_t, V> dot_high(V a, int16_t j, V b, int16_t k) {
  return x86::multiply_pairs(zip_high(a, b), x86::splat_pair<V>(j, k));
}

template <class V>
VORLEX_INLINE Like<int32_t, V> product_low(V a, int16_t j) {
  // Zeros stand beside the lanes of a, so the second product of each pair vanishes and the full
  // 32-bit product remains.
  return x86::multiply_pairs(zip_low(a, V{}), x86::splat_pair<V>(j, 0));
}

template <class V>
VORLEX_INLINE Like<int32_t, V> product_high(V a, int16_t j) {
  return x86::multiply_pairs(zip_high(a, V{}), x86::splat_pair<V>(j, 0));
}

template <class V>
VORLEX_INLINE Like<int32_t, V> product_add_low(Like<int32_t, V> s, V a, int16_t j) {
  return s + product_low(a, j);
}

template <class V>
VORLEX_INLINE Like<int32_t, V> product_add_high(Like<int32_t, V> s, V a, int16_t j) {
  return s + product_high(a, j);
}

template <class V>
VORLEX_INLINE Like<int32_t, V> dot_add_low(Like<int32_t, V> s, V a, int16_t j, V b, int16_t k) {
  return s + dot_low(a, j, b, k);
}

template <class V>
VORLEX_INLINE Like<int32_t, V> dot_add_high(Like<int32_t, V> s, V a, int16_t j, V b, int16_t k) {
  return s + dot_high(a, j, b, k);
}

template <class V>
VORLEX_INLINE Like<int32_t, V> product_low(V a, V j) {
  return x86::multiply_pairs(zip_low(a, V{}), zip_low(j, V{}));
}

template <class V>
VORLEX_INLINE Like<int32_t, V> product_high(V a, V j) {
  return x86::multiply_pairs(zip_high(a, V{}), zip_high(j, V{}));
}

VORLEX_INLINE i32x4 reverse(i32x4 a) { return __builtin_shufflevector(a, a, 3, 2, 1, 0); }

template <class V>
VORLEX_INLINE Like<int32_t, V> dot_low(V a, V j, V b, V k) {
  return x86::multiply_pairs(zip_low(a, b), zip_low(j, k));
}

template <class V>
VORLEX_INLINE Like<int32_t, V> dot_high(V a, V j, V b, V k) {
  return x86::multiply_pairs(zip_high(a, b), zip_high(j, k));
}

template <int kLane>
VORLEX_INLINE i32x4 lane_product(i16x8 a, i16x8 j) {
  // The chosen lane is spread over a whole vector, so that the lane-by-lane product_low() can be
  // used.
  return product_low(splat<i16x8>(a[kLane]), j);
}

template <int kLane>
VORLEX_INLINE i32x4 lane_dot(i16x8 a, i16x8 j, i16x8 b, i16x8 k) {
  return dot_low(splat<i16x8>(a[kLane]), j, splat<i16x8>(b[kLane]), k);
}

template <class V>
VORLEX_INLINE Like<uint16_t, V> add_pairs(V a) {
  // The instruction saturates at 32767, but two bytes times 1 add up to at most 510.
  return x86::multiply_pairs(a, splat<V>(1));
}

template <class V>
VORLEX_INLINE Like<int16_t, V> dot_pairs(V a, Like<int8_t, V> b) {
  // The order of the operands matters: the instruction reads the first as unsigned and the second
  // as signed, whatever the declared lane types say. Its sums saturate, and 255 * 127 * 2 would
  // already be too large.
  return as<int16_t>(x86::multiply_pairs(a, as<uint8_t>(b)));
}

VORLEX_INLINE u64x2 sum_halves(u8x16 a) { return as<uint64_t>(_mm_sad_epu8(as<long long>(a), _mm_setzero_si128())); }

VORLEX_INLINE int sum(u8x16 a) {
  // The differences from zero add up to one sum for each eight bytes, at most 2040, in the low
  // bits of each 64-bit half. Read as words, these are lanes 0 and 2.
  const i32x4 halves = as<int32_t>(_mm_sad_epu8(as<long long>(a), _mm_setzero_si128()));
  return halves[0] + halves[2];
}

template <class V>
VORLEX_INLINE bool any(V a) {
  // The test yields 1 when a & a has no bit set, so 0 means that some bit is.
  if constexpr (sizeof(V) == 16) return _mm_testz_si128(as<long long>(a), as<long long>(a)) == 0;
  VORLEX_IF_WIDE(else return _mm256_testz_si256(as<long long>(a), as<long long>(a)) == 0;)
}

// Each vector or scalar is taken as changed here, one after the other, so that what it holds is computed before and
// what uses it after. No instruction comes of it.
template <class... V>
VORLEX_INLINE void fence(V&... values) {
  (..., [](auto& v) {
    // Integers are held in a general register and everything else in a vector register; the wrong
    // constraint would force a move or fail to compile.
    if constexpr (std::is_integral_v<std::remove_reference_t<decltype(v)>>) {
      asm volatile("" : "+r"(v));
    } else {
      asm volatile("" : "+x"(v));
    }
  }(values));
}

// Two selections by conditional moves, where the compiler might branch, on the flags of the subtraction itself.
VORLEX_INLINE uintptr_t keep_if_below(uintptr_t& a, uintptr_t& b, uintptr_t b_else) {
  uintptr_t below;
  uintptr_t kept;
  // For a = 3 and b = 5 the subtraction borrows, so a stays 3, b stays 5 and the mask is all ones;
  // for a = 7 they become 2 and b_else, and the mask is 0. Conditional moves leave the flags
  // alone, so all three later instructions see the same borrow. kept is written before b and
  // b_else are last read, hence the early-clobber mark.
  asm("mov %[a], %[kept]\n\t"
      "sub %[b], %[kept]\n\t"
      "cmovb %[a], %[kept]\n\t"
      "cmovae %[b_else], %[b]\n\t"
      "sbb %[below], %[below]"
      : [kept] "=&r"(kept), [b] "+r"(b), [below] "=r"(below)
      : [a] "r"(a), [b_else] "r"(b_else)
      : "cc");
  a = kept;
  return below;
}

// The same where b is taken apart: the flags come from adding c to a - b, which is ready before c, so that the
// selections follow c by one step.
VORLEX_INLINE uintptr_t keep_if_below_rest(uintptr_t& a, uintptr_t& b, uintptr_t c) {
  // This needs a < b on entry: the difference then wraps below zero, and adding c carries out
  // exactly when a >= b - c. With a not below b there would be no such carry to go by.
  uintptr_t kept = a - b;
  uintptr_t at_least;
  b -= c;
  // For a = 7, b = 10, c = 4 the sum -3 + 4 carries: a becomes 1, b becomes 4 and the mask is all
  // ones. For a = 5 it does not: a stays 5, b is the 6 already computed and the mask is 0.
  asm("add %[c], %[kept]\n\t"
      "cmovnc %[a], %[kept]\n\t"
      "cmovc %[c], %[b]\n\t"
      "sbb %[at_least], %[at_least]"
      : [kept] "+&r"(kept), [b] "+r"(b), [at_least] "=r"(at_least)
      : [a] "r"(a), [c] "r"(c)
      : "cc");
  a = kept;
  return at_least;
}

template <class V>
VORLEX_INLINE auto widen_low(V a) {
  // Zipping with itself puts a copy of the lane in the upper part of the wider one, and the
  // arithmetic shift extends its sign: byte 0xFE becomes 0xFEFE, then 0xFFFE, which is -2.
  // Unsigned lanes take zeros above instead, and the result type is signed either way.
  if constexpr (std::is_signed_v<Lane<V>>) return as<x86::Wider<V>>(zip_low(a, a)) >> (8 * sizeof(Lane<V>));
  return as<x86::Wider<V>>(zip_low(a, V{}));
}

template <class V>
VORLEX_INLINE auto widen_high(V a) {
  if constexpr (std::is_signed_v<Lane<V>>) return as<x86::Wider<V>>(zip_high(a, a)) >> (8 * sizeof(Lane<V>));
  return as<x86::Wider<V>>(zip_high(a, V{}));
}

template <class T, int kShift = 0, class V>
VORLEX_INLINE Like<T, V> narrow_sat(V a, V b) {
  // Both packs read their input as signed, so the shift must be arithmetic, and a negative value
  // becomes 0 in an unsigned T.
  if constexpr (std::is_signed_v<T>) {
    return x86::pack_signed(a >> kShift, b >> kShift);
  } else {
    return x86::pack_unsigned(a >> kShift, b >> kShift);
  }
}

template <int kShift, class V>
VORLEX_INLINE Like<int16_t, V> narrow_wrap(V a, V b) {
  // The packs clamp, so the low bits are picked by bytes instead: the shift moves by the odd bits
  // and the rule by whole bytes. For n = 12 that is a shift by 4 and bytes 1 and 2 of each word;
  // for n = 16, no shift and bytes 2 and 3.
  constexpr auto kRule = x86::gather_middle<kShift / 8>;
  return as<int16_t>(zip_low(as<uint64_t>(x86::permute<kRule>(as<uint8_t>(a >> kShift % 8))),
                             as<uint64_t>(x86::permute<kRule>(as<uint8_t>(b >> kShift % 8)))));
}

template <class V>
VORLEX_INLINE V unzip_even(V a, V b) {
  if constexpr (sizeof(Lane<V>) == 4) {
    return x86::unzip_words<0x88>(a, b);
  } else {
    using Pair = x86::Wider<V>;
    // Clearing the odd lanes leaves each pair between 0 and the largest unsigned lane, so the
    // saturating pack changes nothing.
    constexpr Pair kLow = (1 << 8 * sizeof(Lane<V>)) - 1;
    return as<Lane<V>>(x86::pack_unsigned(as<Pair>(a) & kLow, as<Pair>(b) & kLow));
  }
}

template <class V>
VORLEX_INLINE V unzip_odd(V a, V b) {
  if constexpr (sizeof(Lane<V>) == 4) {
    return x86::unzip_words<0xDD>(a, b);
  } else {
    using Pair = x86::Wider<V>;
    constexpr int kShift = 8 * sizeof(Lane<V>);
    // The arithmetic shift makes each odd lane a small signed number that the signed pack passes
    // unclamped. An unsigned 200 travels as -56 and comes out with the same bits.
    return as<Lane<V>>(x86::pack_signed(as<Pair>(a) >> kShift, as<Pair>(b) >> kShift));
  }
}

template <int kCount, class V>
VORLEX_INLINE V slide(V a, V b) {
  // The intrinsic takes the upper source first, hence b before a, and counts bytes rather than
  // lanes.
  return as<Lane<V>>(_mm_alignr_epi8(as<long long>(b), as<long long>(a), kCount * sizeof(Lane<V>)));
}

template <class V = u8x16>
VORLEX_INLINE V load_half(const void* from) {
  // Exactly eight bytes are read, so the source may end right after them.
  uint64_t half;
  std::memcpy(&half, from, sizeof half);
  return as<Lane<V>>(u64x2{half, 0});
}

template <class V>
VORLEX_INLINE void store_half(void* to, V v) {
  const uint64_t half = as<uint64_t>(v)[0];
  std::memcpy(to, &half, sizeof half);
}

// The upper half is stored from its lane, which is one instruction; taken apart first, it was two.
template <class V>
VORLEX_INLINE void store_halves(void* low, void* high, V v) {
  if constexpr (sizeof(V) == 16) {
    store_half(low, v);
    const uint64_t upper = as<uint64_t>(v)[1];
    std::memcpy(high, &upper, sizeof upper);
  }
  // Here each half is 16 bytes, so both places receive twice as much as from a 128-bit vector.
  VORLEX_IF_WIDE(else {
    store(low, _mm256_castsi256_si128(as<long long>(v)));
    store(high, _mm256_extracti128_si256(as<long long>(v), 1));
  })
}

template <class V = u8x16, class Byte>
VORLEX_INLINE V load_halves_and_step(Byte*& low, Byte*& high, ptrdiff_t step) {
  // Both loads come before the pointers move. The pointers are the caller's own, changed through
  // the references, and the step may be negative.
  const auto v = as<Lane<V>>(zip_low(load_half<u64x2>(low), load_half<u64x2>(high)));
  low += step;
  high += step;
  return v;
}

VORLEX_INLINE u8x16 load_quarters(const void* first, const void* second, const void* third, const void* fourth) {
  const auto word = [](const void* from) { return load<uint32_t>(from); };
  return as<uint8_t>(u32x4{word(first), word(second), word(third), word(fourth)});
}

template <int kQuarter = 0, class V>
VORLEX_INLINE void store_quarter(void* to, V v) {
  store<uint32_t>(to, as<uint32_t>(v)[kQuarter]);
}

template <int kLane, class V>
VORLEX_INLINE void store_lane(Lane<V>* to, V v) {
  static_assert(sizeof(Lane<V>) == 2);
  *to = v[kLane];
}

template <class V = i16x8>
VORLEX_INLINE V load_widen(const uint8_t* from) {
  if constexpr (sizeof(V) == 16) return as<Lane<V>>(_mm_cvtepu8_epi16(as<long long>(load_half(from))));
  // This conversion runs across both halves, so 16 bytes land in order of memory, unlike
  // widen_low() on a wide vector.
  VORLEX_IF_WIDE(else return as<Lane<V>>(_mm256_cvtepu8_epi16(load<__m128i>(from)));)
}

template <class V>
VORLEX_INLINE void store_narrow(uint8_t* to, V v) {
  const auto twice = as<long long>(x86::pack_unsigned(v, v));
  if constexpr (sizeof(V) == 16) store_half(to, twice);
  // Packing within halves leaves the wanted bytes in 64-bit lanes 0 and 2; the permutation brings
  // them together in the low 128 bits.
  VORLEX_IF_WIDE(else store(to, _mm256_castsi256_si128(_mm256_permute4x64_epi64(twice, 0x08)));)
}

template <int kCount, class V = u8x16>
VORLEX_INLINE std::array<V, kCount> load_blocks(const uint8_t* from) {
  std::array<V, kCount> blocks;
#pragma GCC unroll 8
  for (int i = 0; i < kCount; ++i) blocks[i] = x86::load_block<kCount, V>(from, i);
  return blocks;
}

template <class V, size_t kCount>
VORLEX_INLINE void load_run(const void* from, V (&run)[kCount]) {
#pragma GCC unroll 8
  for (size_t i = 0; i < kCount; ++i) run[i] = load<V>(static_cast<const uint8_t*>(from) + sizeof(V) * i);
}

template <class V, size_t kCount>
VORLEX_INLINE void load_folded(const void* from, V (&folded)[kCount]) {
  const auto* bytes = static_cast<const uint8_t*>(from);
#pragma GCC unroll 8
  // Reads 2 * kCount whole vectors; a bit set in either of a pair survives, which is enough for a
  // later test with any().
  for (size_t i = 0; i < kCount; ++i)
    folded[i] = load<V>(bytes + 2 * sizeof(V) * i) | load<V>(bytes + (2 * i + 1) * sizeof(V));
}

template <int kCount, class V = u8x16>
VORLEX_INLINE std::array<V, kCount> load_planes(const uint8_t* from) {
  using x86::gather3, x86::gather4, x86::permute;
  const std::array<V, kCount> blocks = load_blocks<kCount, V>(from);
  if constexpr (kCount == 2) {
    return {unzip_even(blocks[0], blocks[1]), unzip_odd(blocks[0], blocks[1])};
  } else if constexpr (kCount == 3) {
    const auto [a, b, c] = blocks;
    // Each byte of a plane comes from just one of the three blocks and is zero in the other two
    // permutes. Plane 0 takes six bytes from a and five each from b and c.
    return {permute<gather3<0, 0>>(a) | permute<gather3<0, 1>>(b) | permute<gather3<0, 2>>(c),
            permute<gather3<1, 0>>(a) | permute<gather3<1, 1>>(b) | permute<gather3<1, 2>>(c),
            permute<gather3<2, 0>>(a) | permute<gather3<2, 1>>(b) | permute<gather3<2, 2>>(c)};
  } else {
    // Each vector now has one word per plane. Zipping p with r and q with s first, and then the
    // results, puts the words in the order p, q, r, s; zipping p with q first would swap the
    // middle two.
    const auto p = as<uint32_t>(permute<gather4>(blocks[0]));
    const auto q = as<uint32_t>(permute<gather4>(blocks[1]));
    const auto r = as<uint32_t>(permute<gather4>(blocks[2]));
    const auto s = as<uint32_t>(permute<gather4>(blocks[3]));
    return {as<uint8_t>(zip_low(zip_low(p, r), zip_low(q, s))), as<uint8_t>(zip_high(zip_low(p, r), zip_low(q, s))),
            as<uint8_t>(zip_low(zip_high(p, r), zip_high(q, s))),
            as<uint8_t>(zip_high(zip_high(p, r), zip_high(q, s)))};
  }
}

template <class V>
VORLEX_INLINE void store_interleaved(uint8_t* to, V a, V b) {
  // In the wide build each zip gives a block of the first run below and of the second above, the
  // layout that store_blocks() expects.
  x86::store_blocks(to, {zip_low(a, b), zip_high(a, b)});
}

template <class V>
VORLEX_INLINE void store_interleaved(uint8_t* to, V a, V b, V c) {
  using x86::permute, x86::scatter3;
  // Each line is one block of 16 bytes, in which the three permutes fill separate places and so
  // can be ORed.
  x86::store_blocks(to, {permute<scatter3<0, 0>>(a) | permute<scatter3<1, 0>>(b) | permute<scatter3<2, 0>>(c),
                         permute<scatter3<0, 1>>(a) | permute<scatter3<1, 1>>(b) | permute<scatter3<2, 1>>(c),
                         permute<scatter3<0, 2>>(a) | permute<scatter3<1, 2>>(b) | permute<scatter3<2, 2>>(c)});
}

template <class V>
VORLEX_INLINE void store_interleaved(uint8_t* to, V a, V b, V c, V d) {
  // a is zipped with c and b with d first, so that the second zip yields a0 b0 c0 d0.
  x86::store_blocks(to, {zip_low(zip_low(a, c), zip_low(b, d)), zip_high(zip_low(a, c), zip_low(b, d)),
                         zip_low(zip_high(a, c), zip_high(b, d)), zip_high(zip_high(a, c), zip_high(b, d))});
}

#undef VORLEX_LANE_OP
#undef VORLEX_OP
#undef VORLEX_OP_AT
#undef VORLEX_IF_WIDE

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::simd
