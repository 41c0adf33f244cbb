/*
 * Checks the shared helpers for memory, fills, block copies and logarithms on fixed values, many
 * of them at the edge of a range.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/heap/buffer.h"
#include "tests/support/heap.h"
#include "vorlex/qcmn.h"

namespace vorlex::test {
namespace {

TEST(Memory, BlocksAreAlignedAndImpossibleSizesRefused) {
  HeapWatch heap;
  for (const int size : {0, 1, 31, 33, 1000}) {
    void* block = qcmn_malloc_align32(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0U);
    std::memset(block, 0, size);
    qcmn_mfree_fast_align32(block);
  }
  EXPECT_EQ(qcmn_malloc_align32(-1), nullptr);
  EXPECT_EQ(qcmn_malloc_fast_align32(INT32_MAX), nullptr);

  Buffer<uint32_t> buffer;
  ASSERT_TRUE(buffer.allocate_zeroed(5));
  EXPECT_EQ(buffer[4], 0U);
  // The byte count is 4 GiB + 4, which would wrap to 4 in 32 bits.
  EXPECT_FALSE(buffer.allocate((int64_t{1} << 30) + 1));
  heap.fail_allocation(1);
  // The buffer is still in scope at the next check, so the failed call must have released the five
  // elements it held.
  EXPECT_FALSE(buffer.allocate(1));
  EXPECT_EQ(heap.live_bytes, 0);
}

TEST(Fills, WriteWholeStepsAndThenBytes) {
  const struct {
    qcmn_mset_fn* fill;
    int count, pattern_bytes, all_bytes;
  } cases[] = {{qcmn_mset_x128, 1, 128, 128}, {qcmn_mset_x128, 129, 256, 256}, {qcmn_mset_x64, 255, 128, 128},
               {qcmn_mset_x64a, 70, 64, 70},  {qcmn_mset_x64a, 63, 0, 63},     {qcmn_mset_x32, 95, 64, 64},
               {qcmn_mset_x32ax4, 40, 32, 40}};
  for (const auto& c : cases) {
    std::array<uint8_t, 300> written = {}, expected = {};
    // The pattern lies in memory as 1, 2, 3, 4, and bytes after the whole steps get its lowest
    // byte: a count of 70 means 64 bytes of pattern and six ones. Zeros behind them reveal a write
    // that goes too far.
    for (int i = 0; i < c.all_bytes; ++i) expected[i] = i < c.pattern_bytes ? 1 + i % 4 : 1;
    c.fill(written.data(), 0x04030201, c.count);
    EXPECT_EQ(written, expected) << c.count;
  }

  std::array<uint32_t, 65> words;
  words.fill(9);
  // The count is in words; 64 bytes would leave words[63] at 9.
  qcmn_mclr_x64(words.data(), 64);
  EXPECT_EQ(words[0] + words[63] + words[64], 9U);

  char rows[] = "........";
  qcmn_blk_mcpy(rows, "abcdef", 4, 3, 2, 2);
  EXPECT_STREQ(rows, "ab..de..");
}

TEST(Logarithms, RoundBothWays) {
  const struct {
    uint32_t x;
    int floor, ceil;
  } cases[] = {{0, -1, -1}, {1, 0, 0}, {3, 1, 2}, {4, 2, 2}, {5, 2, 3}, {0xFFFFFFFF, 31, 32}};
  for (const auto& c : cases) {
    // Zero has -1 as its logarithm, which makes its count of leading zeros 32.
    EXPECT_EQ(qcmn_floor_log2(c.x), c.floor);
    EXPECT_EQ(qcmn_ceil_log2(c.x), c.ceil);
    EXPECT_EQ(qcmn_bsr_clz_in_code(c.x), 31 - c.floor);
  }
}

}  // namespace
}  // namespace vorlex::test
