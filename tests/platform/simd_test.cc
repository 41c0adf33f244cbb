// Holds each vector operation to its plain formula, at the width that this file is built for.
#include "platform/simd/simd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

namespace vorlex::simd {
namespace {

// Takes the exact result in 64 bits, so that nothing wraps before the clamp: 255 + 255 gives 255
// for uint8_t. The range of T must fit int64_t; the maximum of uint64_t would become -1.
template <class T>
int64_t saturate(int64_t value) {
  return std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

// Half the lanes are extreme or small, where saturation and rounding go wrong.
template <class V>
V random_vector(std::mt19937& random) {
  using T = Lane<V>;
  const T special[] = {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), 0, 1, T(-1), T(random() % 600)};
  V v = {};
  for (int i = 0; i < kLanes<V>; ++i) v[i] = random() % 2 != 0 ? special[random() % 6] : T(random());
  return v;
}

// `operation` takes two vectors; `formula` takes the lanes of the same 128 bits of each, a's then b's, and the number
// of a lane of the result.
template <class V, class Operation, class Formula>
void check_lanes(const char* name, Operation operation, Formula formula) {
  // Lanes are counted per 128 bits, since on wider vectors the operations are checked block by
  // block. The result may have other lanes than the input: widening uint8_t to 16 bits gives kIn =
  // 16 and kOut = 8.
  constexpr int kIn = 16 / sizeof(Lane<V>);
  // The fixed seed makes a failure repeat with the same vectors.
  std::mt19937 random(1);
  for (int round = 0; round < 300; ++round) {
    const V a = random_vector<V>(random);
    const V b = random_vector<V>(random);
    const auto result = operation(a, b);
    using Out = Lane<decltype(result)>;
    constexpr int kOut = 16 / sizeof(Out);
    for (int i = 0; i < kLanes<decltype(result)>; ++i) {
      int64_t in[2 * kIn];
      // Collects the block that result lane i belongs to. In the widening example, lane 9 lies in
      // block 1, so `in` gets lanes 16 to 31 of a and then of b, and the formula sees i = 1.
      for (int j = 0; j < 2 * kIn; ++j) in[j] = (j < kIn ? a : b)[i / kOut * kIn + j % kIn];
      // The cast to Out wraps the exact value, so a formula that expects saturation has to ask for
      // it. The absolute value of -32768 is 32768 in the formula and wraps to -32768 in a 16-bit
      // lane.
      ASSERT_EQ(int64_t(result[i]), int64_t(Out(formula(in, i % kOut, kIn)))) << name << ", lane " << i;
    }
  }
}

// In a formula `in` holds the lanes, `n` of each vector, and `i` is the result's lane; x and y are lane i of a and b.
#define CHECK_VECTOR(V, operation, formula)                                    \
  check_lanes<V>(                                                              \
      #V ": " #operation, [](V a, [[maybe_unused]] V b) { return operation; }, \
      [](const int64_t* in, int i, int n) {                                    \
        [[maybe_unused]] const int64_t x = in[i % n], y = in[n + i % n];       \
        return formula;                                                        \
      })
// Runs at the native width, while CHECK_VECTOR takes the vector type itself. Within a template the
// failure message says Native<T>, not the type that T stands for.
#define CHECK(T, operation, formula) CHECK_VECTOR(Native<T>, operation, formula)

template <class T>
void check_saturation_and_order() {
  CHECK(T, add_sat(a, b), saturate<T>(x + y));
  CHECK(T, sub_sat(a, b), saturate<T>(x - y));
  CHECK(T, min(a, b), std::min(x, y));
  CHECK(T, max(a, b), std::max(x, y));
  CHECK(T, select(a > 5, a, b), x > 5 ? x : y);
  CHECK(T, widen_low(a), x);
  // The upper half is that of each 128-bit block, not of the whole vector: for int16_t, n is 8 and
  // result lane 1 comes from in[5].
  CHECK(T, widen_high(a), in[n / 2 + i]);
}

TEST(Simd, Arithmetic) {
  check_saturation_and_order<uint8_t>();
  check_saturation_and_order<int8_t>();
  check_saturation_and_order<uint16_t>();
  check_saturation_and_order<int16_t>();
  CHECK(int32_t, min(a, b), std::min(x, y));
  CHECK(int32_t, max(a, b), std::max(x, y));
  CHECK(int16_t, abs(a), std::abs(x));
  CHECK(int32_t, abs(a), std::abs(x));
  CHECK(uint8_t, abs_diff(a, b), std::abs(x - y));
  CHECK(uint8_t, avg_round(a, b), (x + y + 1) >> 1);
  CHECK(uint16_t, avg_round(a, b), (x + y + 1) >> 1);
  CHECK(uint8_t, avg_floor(a, b), (x + y) >> 1);
  CHECK(uint16_t, avg_floor(a, b), (x + y) >> 1);
  // The rounding term must not overflow the lane: 127 gives 128 >> 1 = 64, where a sum wrapped to
  // 8 bits would give -64.
  CHECK(int8_t, shift_right_round<1>(a), (x + 1) >> 1);
  CHECK(int8_t, shift_right_round<3>(a), (x + 4) >> 3);
  CHECK(int16_t, shift_right_round<1>(a), (x + 1) >> 1);
  CHECK(int16_t, shift_right_round<6>(a), (x + 32) >> 6);
  // Halving a first leaves room in 32 bits for the added 512.
  CHECK(int32_t, shift_right_round<10>(a >> 1), ((x >> 1) + 512) >> 10);
  // Setting the lowest bit keeps b from being -32768. With both factors at -32768, the rounded and
  // the doubled product would be 32768, which does not fit; with -32767 the rounded one is 32767.
  CHECK(int16_t, mul_high(a, b | 1), (x * (y | 1)) >> 16);
  CHECK(int16_t, mul_high_round(a, b | 1), (x * (y | 1) + 0x4000) >> 15);
  CHECK(int16_t, mul_high_doubled(a, b | 1), (x * (y | 1)) >> 15);
  // The difference needs nine bits before the shift: 0 - 255 is -255, and the shift rounds it down
  // to -64.
  CHECK(uint8_t, sub_quarter(a, b), (x - y) >> 2);
  CHECK(int16_t, dot_low(a, 2841, b, -565), x * 2841 - y * 565);
  CHECK(int16_t, dot_high(a, -32768, b, 7), in[n / 2 + i] * -32768 + in[n + n / 2 + i] * 7);
  // The shifts keep the sum within 32 bits. Two full products of -32768 by itself would add up to
  // 2^31, one more than int32_t holds.
  CHECK(int16_t, dot_low(a, b >> 1, b, a >> 2), x * (y >> 1) + y * (x >> 2));
  CHECK(int16_t, dot_high(a, b >> 1, b, b & 7),
        in[n / 2 + i] * (in[n + n / 2 + i] >> 1) + in[n + n / 2 + i] * (in[n + n / 2 + i] & 7));
  CHECK(int16_t, product_low(a, -2841), x * -2841);
  CHECK(int16_t, product_high(a, 32767), in[n / 2 + i] * 32767);
  CHECK(int16_t, product_low(a, b), x * y);
  CHECK(int16_t, dot_add_low(widen_low(b), a, 2841, b, -565), y + x * 2841 - y * 565);
  CHECK(int16_t, dot_add_high(widen_high(a), a, -2048, b, 7),
        in[n / 2 + i] - in[n / 2 + i] * 2048 + in[n + n / 2 + i] * 7);
  CHECK(int16_t, product_add_low(widen_low(a), b, 181), x + y * 181);
  CHECK(int16_t, product_add_high(widen_high(b), a, -1609), in[n + n / 2 + i] + in[n / 2 + i] * -1609);
  // One lane of the first operand multiplies the low lanes of the second. In lane_dot below, the
  // operands come in such pairs: lane 2 of a with b, then lane 2 of b with a.
  CHECK_VECTOR(i16x8, lane_product<5>(a, b), in[5] * y);
  CHECK_VECTOR(i16x8, lane_dot<2>(a, b, b, a), in[2] * y + in[n + 2] * x);
  CHECK_VECTOR(i32x4, reverse(a), in[3 - i]);
  CHECK(int16_t, product_high(a, b), in[n / 2 + i] * in[n + n / 2 + i]);
  CHECK(uint8_t, add_pairs(a), in[2 * i] + in[2 * i + 1]);
  CHECK(int16_t, add_pairs(a, b), in[2 * i] + in[2 * i + 1]);
  // The lanes of b arrive as unsigned, so the formula reads them again as signed: 200 counts as
  // -56. After the halving the lowest sum is 2 * 255 * -64 = -32640, still within 16 bits.
  CHECK(uint8_t, dot_pairs(a, as<int8_t>(b) >> 1),  // Halved, b keeps the sums within 16 bits.
        in[2 * i] * (int8_t(in[n + 2 * i]) >> 1) + in[2 * i + 1] * (int8_t(in[n + 2 * i + 1]) >> 1));
  // The sum is a single number; splat makes a vector of it so that check_lanes can compare it.
  CHECK_VECTOR(u8x16, splat<i32x4>(sum(a)), std::accumulate(in, in + n, 0));
  CHECK_VECTOR(u8x16, sum_halves(a), std::accumulate(in + n / 2 * i, in + n / 2 * (i + 1), 0));
}

TEST(Simd, Narrowing) {
  // The formulas here use in[i] and not x, because the result has twice as many lanes as one
  // input. For int16_t, i runs to 15 and in[8] is the first lane of b, while x would start over in
  // a.
  CHECK(int16_t, narrow_sat<uint8_t>(a, b), saturate<uint8_t>(in[i]));
  CHECK(int16_t, narrow_sat<int8_t>(a, b), saturate<int8_t>(in[i]));
  CHECK(int32_t, narrow_sat<uint16_t>(a, b), saturate<uint16_t>(in[i]));
  CHECK(int32_t, narrow_sat<int16_t>(a, b), saturate<int16_t>(in[i]));
  // The outer parentheses keep the comma between the template arguments from splitting the macro's
  // argument. The shift comes before the saturation: 16384 >> 6 is 256, which becomes 255.
  CHECK(int16_t, (narrow_sat<uint8_t, 6>(a, b)), saturate<uint8_t>(in[i] >> 6));
  CHECK(int16_t, (narrow_sat<int8_t, 3>(a, b)), saturate<int8_t>(in[i] >> 3));
  CHECK(int32_t, (narrow_sat<uint16_t, 8>(a, b)), saturate<uint16_t>(in[i] >> 8));
  CHECK(int32_t, (narrow_sat<int16_t, 11>(a, b)), saturate<int16_t>(in[i] >> 11));
  // Nothing saturates here, and the cast in check_lanes keeps the low bits: 0x01234567 >> 8 is
  // 0x12345, which leaves 0x2345.
  CHECK(int32_t, narrow_wrap<8>(a, b), in[i] >> 8);
  CHECK(int32_t, narrow_wrap<14>(a, b), in[i] >> 14);
  CHECK(int32_t, (narrow_sat<int16_t, 20>(a, b)), saturate<int16_t>(in[i] >> 20));
}

template <class T>
void check_moves() {
  // Even result lanes come from a and odd ones from b: with n = 16, lane 5 is in[18], which is
  // lane 2 of b.
  CHECK(T, zip_low(a, b), in[i % 2 * n + i / 2]);
  CHECK(T, zip_high(a, b), in[i % 2 * n + n / 2 + i / 2]);
  // The last result lane is in[n], the first lane of b.
  CHECK_VECTOR(Vector<T>, slide<1>(a, b), in[i + 1]);
  if constexpr (sizeof(T) < 8) {
    CHECK(T, unzip_even(a, b), in[2 * i]);
    CHECK(T, unzip_odd(a, b), in[2 * i + 1]);
    // Interleaves the two halves of a single vector: with n = 8, lane 3 is in[5].
    CHECK(T, zip_halves(a), in[i % 2 * n / 2 + i / 2]);
  }
}

TEST(Simd, MovingLanes) {
  check_moves<uint8_t>();
  check_moves<int16_t>();
  check_moves<uint32_t>();
  check_moves<uint64_t>();
  // The mask leaves an index of 0 to 15 and the top bit, which asks for zero: 0x03 fetches in[3],
  // 0x83 gives 0.
  CHECK(uint8_t, lookup(a, b & 0x8F), y >= 128 ? 0 : in[y & 15]);
}

TEST(Simd, JoinsAndPartsHalves) {
  using Half = Vector<int16_t, sizeof(Native<int16_t>) / 2>;
  Half low = {};
  for (int i = 0; i < kLanes<Half>; ++i) low[i] = static_cast<int16_t>(i + 1);
  // Ten times the low half, so a swap of the halves shows: with halves of four lanes, both reads
  // 1, 2, 3, 4, 10, 20, 30, 40.
  const Half high = low * 10;
  const Native<int16_t> both = join(low, high);
  for (int i = 0; i < kLanes<Native<int16_t>>; ++i)
    EXPECT_EQ(both[i], (i < kLanes<Half> ? 1 : 10) * (i % kLanes<Half> + 1));
  const Half parts[] = {half<0>(both), half<1>(both)};
  for (int i = 0; i < kLanes<Half>; ++i) {
    EXPECT_EQ(parts[0][i], low[i]);
    EXPECT_EQ(parts[1][i], high[i]);
  }
}

TEST(Simd, AnyFindsEachLane) {
  EXPECT_FALSE(any(Native<uint8_t>{}));
  for (int i = 0; i < kLanes<Native<uint8_t>>; ++i) {
    Native<uint8_t> v = {};
    // The set bit moves with the lane, because any has to notice every nonzero lane and not only
    // the full masks that a comparison makes.
    v[i] = 1 << i % 8;
    EXPECT_TRUE(any(v)) << i;
  }
}

// The result is a mask of all ones when a < b. Otherwise b is taken off a and the third argument
// replaces b: 2 and 1 become 1 and 5. The cases with kTop need an unsigned comparison, as a signed
// one would take kTop for -1.
TEST(Simd, KeepIfBelowSelectsBothWordsByOneComparison) {
  constexpr uintptr_t kTop = ~uintptr_t{0};
  const struct { uintptr_t a, b; } cases[] = {{0, 1}, {1, 1}, {2, 1}, {kTop - 1, kTop}, {kTop, 0}, {0, kTop}};
  for (const auto& c : cases) {
    const bool below = c.a < c.b;
    uintptr_t a = c.a;
    uintptr_t b = c.b;
    EXPECT_EQ(keep_if_below(a, b, 5), below ? kTop : 0) << c.a << " " << c.b;
    EXPECT_EQ(a, below ? c.a : c.a - c.b);
    EXPECT_EQ(b, below ? c.b : 5);
  }
}

// The mask has the opposite sense to that of keep_if_below: zero when a lies below the rest. From
// 9 split by 5 the rest is 4, so a = 3 stays with b = 4, while a = 4 becomes 0 with b = 5. Either
// way a ends below b again.
TEST(Simd, KeepIfBelowRestTakesTheRestApart) {
  constexpr uintptr_t kTop = ~uintptr_t{0};
  // The first word is below the second, which the part splits.
  const struct {
    uintptr_t a, b, c;
  } cases[] = {{0, 1, 0},    {0, 1, 1},           {4, 9, 5},           {3, 9, 5},           {8, 9, 5},
               {0, kTop, 1}, {kTop - 2, kTop, 1}, {kTop - 1, kTop, 1}, {5, kTop, kTop - 5}, {6, kTop, kTop - 5}};
  for (const auto& c : cases) {
    const uintptr_t rest = c.b - c.c;
    const bool below = c.a < rest;
    uintptr_t a = c.a;
    uintptr_t b = c.b;
    EXPECT_EQ(keep_if_below_rest(a, b, c.c), below ? 0 : kTop) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(a, below ? c.a : c.a - rest);
    EXPECT_EQ(b, below ? rest : c.c);
  }
}

TEST(Simd, FenceKeepsTheVectors) {
  const Native<uint8_t> before = splat<Native<uint8_t>>(0x5A);
  Native<uint8_t> a = before;
  Native<int16_t> b = splat<Native<int16_t>>(-3);
  fence(a, b);
  EXPECT_FALSE(any(a != before));
  EXPECT_FALSE(any(b != splat<Native<int16_t>>(-3)));
}

// Treats the vectors as one run of lanes that holds a matrix of kRows rows, which must divide
// kSize. With two i16x8 and 4 rows, lane 1 ends up with 4 and lane 4 with 1. The numbers go up to
// kSize - 1, at most 255 in the sizes used below, so they still fit a byte.
template <class V, size_t kCount, size_t kRows>
void check_transposition() {
  constexpr size_t kSize = kCount * kLanes<V>;
  V v[kCount] = {};
  for (size_t i = 0; i < kSize; ++i) v[i / kLanes<V>][i % kLanes<V>] = i;
  transpose<kRows>(v);
  for (size_t i = 0; i < kSize; ++i) {
    ASSERT_EQ(size_t(v[i / kLanes<V>][i % kLanes<V>]), i % kRows * (kSize / kRows) + i / kRows)
        << kCount << " " << kRows;
  }
}

TEST(Simd, Transposes) {
  check_transposition<i32x4, 4, 4>();
  check_transposition<i16x8, 2, 4>();
  check_transposition<i16x8, 8, 8>();
  check_transposition<u8x16, 8, 16>();
  check_transposition<u8x16, 8, 8>();
  check_transposition<u8x16, 4, 16>();
  check_transposition<u8x16, 4, 4>();
  check_transposition<u8x16, 16, 16>();

  // Lane j of vector i starts as byte j of row i; each half of each 128 bits is a matrix of its own.
  using Bytes = Native<uint8_t>;
  constexpr int kRow = kLanes<Bytes>;
  Bytes halves[8];
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < kRow; ++j) halves[i][j] = static_cast<uint8_t>(kRow * i + j);
  }
  transpose_halves(halves);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < kRow; ++j) {
      // With 16-byte rows, byte 11 of vector 2 must be 16 * 3 + 8 + 2 = 58, which was byte 10 of
      // row 3: rows and columns trade places only within the upper eight bytes.
      ASSERT_EQ(halves[i][j], kRow * (j % 8) + (j & ~7) + i) << i << " " << j;
    }
  }
  // The same for four vectors of 16-bit lanes, whose every four lanes are a row.
  using Words = Native<int16_t>;
  constexpr int kWords = kLanes<Words>;
  Words quarters[4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < kWords; ++j) quarters[i][j] = static_cast<int16_t>(kWords * i + j);
  }
  transpose_halves(quarters);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < kWords; ++j) ASSERT_EQ(quarters[i][j], kWords * (j % 4) + (j & ~3) + i) << i << " " << j;
  }
}

using Memory = std::array<uint8_t, 4 * sizeof(Native<uint8_t>) + 2>;

// Each byte holds its own index, so a loaded value tells which address it came from.
Memory counting() {
  Memory memory;
  std::iota(memory.begin(), memory.end(), 0);
  return memory;
}

template <int kCount>
void check_interleaving() {
  using V = Native<uint8_t>;
  // Starting at byte 1 makes the address unaligned and leaves a byte on either side even with four
  // planes. The comparison of the whole array at the end then shows a store that strays outside
  // its range.
  const auto planes = load_planes<kCount, V>(counting().data() + 1);
  Memory expected = {};
  for (int i = 0; i < kCount * kLanes<V>; ++i) {
    ASSERT_EQ(planes[i % kCount][i / kCount], i + 1) << kCount;
    expected[i + 1] = i + 1;
  }
  Memory written = {};
  std::apply([&](auto... plane) { store_interleaved(written.data() + 1, plane...); }, planes);
  EXPECT_EQ(written, expected) << kCount;
}

TEST(Simd, LoadsAndStores) {
  check_interleaving<2>();
  check_interleaving<3>();
  check_interleaving<4>();

  const Memory source = counting();
  const auto blocks = load_blocks<4, Native<uint8_t>>(&source[1]);
  // Unzipping even lanes twice keeps every fourth byte: 1, 5, 9 and so on. As unzip works within
  // 128 bits, load_blocks must hand out the blocks so that this comes out in memory order at wider
  // vectors too.
  const auto quarters = unzip_even(unzip_even(blocks[0], blocks[1]), unzip_even(blocks[2], blocks[3]));
  const auto pair = load_blocks<2, Native<uint8_t>>(&source[1]);
  const auto odd = unzip_odd(pair[0], pair[1]);
  for (int i = 0; i < kLanes<Native<uint8_t>>; ++i) {
    EXPECT_EQ(quarters[i], 1 + 4 * i);
    EXPECT_EQ(odd[i], 2 + 2 * i);
  }

  u8x16 run[4];
  load_run(&source[1], run);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(run[i / 16][i % 16], i + 1);
  u8x16 folded[2];
  // Folds 64 bytes into two vectors by joining bytes that lie 16 apart with OR: the first lane is
  // 1 | 17 = 17, the first of the second vector 33 | 49 = 49.
  load_folded(&source[1], folded);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(folded[i / 16][i % 16], (i / 16 * 32 + i % 16 + 1) | (i / 16 * 32 + i % 16 + 17));

  const auto widened = load_widen<Native<int16_t>>(&source[3]);
  for (int i = 0; i < kLanes<Native<int16_t>>; ++i) EXPECT_EQ(widened[i], 3 + i);
  uint8_t narrowed[kLanes<Native<int16_t>>];
  // Lane i holds 50 * i - 50, so lane 0 is clamped from -50 to 0 and lane 7 from 300 to 255.
  store_narrow(narrowed, widened * 50 - 200);
  for (int i = 0; i < kLanes<Native<int16_t>>; ++i) EXPECT_EQ(narrowed[i], std::clamp(50 * i - 50, 0, 255));
  // Lanes without an initialiser are zero, so these two comparisons also require that the rest of
  // the vector is cleared.
  EXPECT_FALSE(any(load_half(&source[1]) != u8x16{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(any(load_quarter(&source[1]) != u8x16{1, 2, 3, 4}));
  EXPECT_FALSE(any(load_quarters(&source[9], &source[1], &source[6], &source[3]) !=
                   u8x16{9, 10, 11, 12, 1, 2, 3, 4, 6, 7, 8, 9, 3, 4, 5, 6}));

  const u8x16 halves = load_halves(&source[1], &source[21]);
  const uint8_t* low = &source[1];
  const uint8_t* high = &source[21];
  // Both pointers move on by the step of 5, not by the eight bytes that were read.
  EXPECT_FALSE(any(load_halves_and_step(low, high, 5) != halves));
  EXPECT_EQ(low, &source[6]);
  EXPECT_EQ(high, &source[26]);
  Memory written = {};
  // The low half goes to the first pointer, here the higher address. The zeros expected at bytes
  // 0, 9 and 18 show that nothing was written between the pieces.
  store_halves(&written[10], &written[1], halves);
  store_quarter<3>(&written[19], halves);
  int16_t lane = 0;
  store_lane<5>(&lane, i16x8{1, 2, 3, 4, 5, -6, 7, 8});
  EXPECT_EQ(lane, -6);
  EXPECT_EQ(written, (Memory{0, 21, 22, 23, 24, 25, 26, 27, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 25, 26, 27, 28}));

  // At the native width too, each half goes to its own place and nothing between them is written.
  constexpr int kHalf = kLanes<Native<uint8_t>> / 2;
  uint8_t placed[3 * kHalf] = {};
  store_halves(&placed[2 * kHalf], &placed[0], load<Native<uint8_t>>(&source[1]));
  for (int i = 0; i < kHalf; ++i) {
    EXPECT_EQ(placed[2 * kHalf + i], source[1 + i]);
    EXPECT_EQ(placed[i], source[1 + kHalf + i]);
    EXPECT_EQ(placed[kHalf + i], 0);
  }
}

}  // namespace
}  // namespace vorlex::simd
