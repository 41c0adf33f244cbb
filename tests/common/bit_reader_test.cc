/*
 * Checks two families of bit readers against known answers. BitReader and the calls of qcmn_bsr
 * that take the most significant bit first are driven by random operations and compared with
 * bits_at, which works out each bit by itself; fixed bytes cover the end of the data and the calls
 * that take the least significant bit first.
 */
#include "common/bit_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/guarded_bytes.h"
#include "vorlex/qcmn.h"

namespace vorlex::test {
namespace {

GuardedBytes random_bytes(size_t size, std::mt19937& random) {
  GuardedBytes bytes(size);
  for (uint8_t& byte : bytes.span()) byte = random();
  return bytes;
}

// Bits past the end count as 0, which BitReader has to match.
uint32_t bits_at(Bytes data, size_t position, int count) {
  uint32_t bits = 0;
  for (size_t i = position; i < position + count; ++i) {
    bits = bits << 1 | (i / 8 < data.size() ? data[i / 8] >> (7 - i % 8) & 1 : 0);
  }
  return bits;
}

TEST(BitReader, FollowsThePlainFormulaUpToAndPastTheEnd) {
  std::mt19937 random(1);
  for (int round = 0; round < 400; ++round) {
    const GuardedBytes data = random_bytes(round % 40, random);
    const int size = 8 * data.size();
    BitReader reader(data.span());
    // Goes on past the end, since position must keep counting there while bits_left turns
    // negative. Standing exactly at the end is not yet an overrun.
    for (int position = 0; position < size + 100;) {
      ASSERT_EQ(reader.position(), position);
      ASSERT_EQ(reader.bits_left(), size - position);
      ASSERT_EQ(reader.overrun(), position > size);
      ASSERT_EQ(reader.remaining_bytes().size(), std::max(size - position, 0) / 8U);
      int n = random() % 33;
      ASSERT_EQ(reader.peek_long(n), bits_at(data.span(), position, n));
      if (n > BitReader::kMaxFieldBits) {
        ASSERT_EQ(reader.read_long(n), bits_at(data.span(), position, n));
      } else if (n == 1) {
        reader.align();
        // The distance to the next byte boundary: 3 from position 13, 0 from position 16.
        n = -position & 7;
      } else if (n % 5 == 0 && position + n <= size) {
        reader.skip_long(n);
      } else {
        ASSERT_EQ(uint32_t(reader.read(n)), bits_at(data.span(), position, n));
      }
      position += n;
    }
    reader.seek(INT64_MAX / 2);
    EXPECT_TRUE(reader.overrun());
  }
}

TEST(Bsr, ReadsPeeksAndSkipsAcrossRefills) {
  std::mt19937 random(2);
  const GuardedBytes data = random_bytes(2000, random);
  qcmn_bsr reader;
  qcmn_bsr_init(&reader, data.data(), data.size(), nullptr);
  // Stops 64 bits short of the end, where other rules hold. The furthest look ahead is 33 bits.
  for (size_t position = 0; position + 64 < 8 * data.size();) {
    int n = 1 + random() % 32;
    ASSERT_EQ(qcmn_bsr_peek(&reader, n), bits_at(data.span(), position, n));
    switch (random() % 5) {
      case 0: ASSERT_EQ(qcmn_bsr_read(&reader, n), bits_at(data.span(), position, n)); break;
      case 1: ASSERT_GE(qcmn_bsr_skip(&reader, n), 0); break;
      // Moves by n alone; the 33 - n bits behind them are just looked at.
      case 2: ASSERT_EQ(qcmn_bsr_skip_peek(&reader, n, 33 - n), bits_at(data.span(), position + n, 33 - n)); break;
      // Sets n to 1, so that the shared step below fits the single bit.
      case 3: ASSERT_EQ(uint32_t(qcmn_bsr_read1(&reader)), bits_at(data.span(), position, n = 1)); break;
      default: qcmn_bsr_skip_to_align8(&reader), n = -position & 7;
    }
    position += n;
  }
}

TEST(Bsr, PadsTheLastReadAndThenAnswersAllOnes) {
  const uint8_t data[] = {0x80};
  qcmn_bsr reader;
  EXPECT_EQ(qcmn_bsr_peek(qcmn_bsr_init(&reader, data, 1, nullptr), 32), 0x80000000);
  // Twelve bits from one byte: the read that crosses the end succeeds, with four zeros added. From
  // then on reads give all ones, skips and single bits give -1, and peeks give 0.
  EXPECT_EQ(qcmn_bsr_read(qcmn_bsr_init(&reader, data, 1, nullptr), 12), 0x800U);
  EXPECT_EQ(qcmn_bsr_peek(&reader, 32), 0U);
  EXPECT_EQ(qcmn_bsr_read1(&reader), -1);
  EXPECT_EQ(qcmn_bsr_read(&reader, 3), 0xFFFFFFFF);
  EXPECT_EQ(qcmn_bsr_skip(&reader, 3), -1);
  EXPECT_EQ(qcmn_bsr_skip_peek(&reader, 3, 3), 0U);
  uint8_t bit = 7;
  EXPECT_EQ(qcmn_bsr_read1_value(&reader, &bit), -1);
  EXPECT_EQ(bit, 7);
  EXPECT_EQ(qcmn_bsr_read1_value(qcmn_bsr_init(&reader, data, 1, nullptr), &bit), 0);
  EXPECT_EQ(bit, 1);
}

TEST(Bsr, LeastSignificantFirst) {
  const uint8_t data[] = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED};
  qcmn_bsr reader;
  qcmn_bsr_init(&reader, data, sizeof data, qcmn_bsr_le_flush);
  EXPECT_EQ(qcmn_bsr_le_read(&reader, 4), 0x1U);
  qcmn_bsr_le_skip(&reader, 4);
  // Nibbles come low half first, so after the 1 and the skipped 2 follow 3 to 9, the first of them
  // lowest. The align then drops the A.
  EXPECT_EQ(qcmn_bsr_le_read(&reader, 28), 0x9876543U);
  qcmn_bsr_le_skip_to_align8(&reader);
  EXPECT_EQ(qcmn_bsr_le_read(&reader, 16), 0xEDCBU);
  EXPECT_EQ(qcmn_bsr_le_read(&reader, 1), 0xFFFFFFFF);
}

}  // namespace
}  // namespace vorlex::test
