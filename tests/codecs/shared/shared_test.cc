/*
 * Checks the helpers that the codecs share: prefix codes, run-level sets with their paired lookup,
 * and the cutting of a byte stream into units. The tests do not depend on each other and build
 * their input with a bit writer or from byte lists. The paired lookup is held to the single one it
 * must agree with; the other tests write out what they expect.
 */
#include <gmock/gmock.h>

#include "codecs/shared/framing.h"
#include "codecs/shared/prefix_code.h"
#include "codecs/shared/run_level.h"
#include "tests/support/bit_writer.h"
#include "tests/support/decoder.h"

namespace vorlex::test {
namespace {

using testing::ElementsAre;

constexpr Code kCodes[] = {{5, "1"}, {-7, "011"}, {70000, "0100"}, {1, "0000000000000000000000000001"}, {2, "0000001"}};

TEST(PrefixCode, ReadsThroughEveryLevelAndKnowsUnusedPatterns) {
  constexpr PrefixCode kCode = make_prefix_code<kCodes, 3>();
  BitWriter writer;
  for (const Code& code : kCodes) writer.put(code.word.length, code.word.bits);
  // 0101 begins none of the five words: 0100 differs in the fourth bit and 011 in the third. The
  // read after the five good ones must therefore give kNoSymbol.
  const Stream stream = writer.put("0101").bytes();
  BitReader reader(stream);
  for (const Code& code : kCodes) EXPECT_EQ(kCode.read(reader), code.symbol);
  EXPECT_EQ(kCode.read(reader), kNoSymbol);
}

TEST(RunLevelSet, DerivesTheLimitsOfTheStandard) {
  // The index into max_level[0] is the run, so run 0 goes up to level 27 in a code that is not the
  // last. The index into max_run[1] is the level, and the part checked starts at level 1, which
  // goes up to run 20.
  EXPECT_THAT(std::span(kMidRateIntra.max_level[0]).first(6), ElementsAre(27, 10, 5, 4, 3, 3));
  EXPECT_THAT(std::span(kMidRateIntra.max_run[1]).subspan(1, 4), ElementsAre(20, 6, 1, 0));
}

// Every entry gives what two lookups of the FlatCode give, one after the other; a code alone, and the codes that the
// pairs cannot hold, are where they must be.
TEST(CodePairs, AgreeWithTheCodesOneAtATime) {
  constexpr int kBits = FlatRunLevelCode::kBits;
  int both = 0;
  for (int bits = 0; bits < 1 << kBits; ++bits) {
    const auto pair = kMidRateInterPairs.entries[bits];
    const auto first = kFlatMidRateInter.entries[bits];
    if (first.is_special()) {
      EXPECT_EQ(pair.packed, 0U) << bits;
      continue;
    }
    ASSERT_NE(pair.packed, 0U) << bits;
    EXPECT_EQ(pair.first_advance(), first.advance()) << bits;
    EXPECT_EQ(pair.first_level(), first.signed_level()) << bits;
    // Shifts the first code out and fills up with zeros from the right. A second code longer than
    // the bits that remain would rest on those zeros, which is why a pair must fit in kBits as a
    // whole.
    const auto second = kFlatMidRateInter.entries[(bits << first.bits()) & ((1 << kBits) - 1)];
    if (pair.second_advance() == 0) {
      EXPECT_EQ(pair.bits(), first.bits()) << bits;
      EXPECT_EQ(pair.second_level(), first.signed_level()) << bits;
      EXPECT_TRUE(first.last() || second.is_special() || first.bits() + second.bits() > kBits) << bits;
      continue;
    }
    ++both;
    EXPECT_FALSE(first.last()) << bits;
    EXPECT_EQ(pair.bits(), first.bits() + second.bits()) << bits;
    EXPECT_EQ(pair.second_advance(), second.advance()) << bits;
    EXPECT_EQ(pair.second_level(), second.signed_level()) << bits;
  }
  EXPECT_GT(both, 1 << (kBits - 1));  // Most patterns begin with two short codes.
}

TEST(Framing, TakesUnitsAndRefusesBadLengths) {
  const Stream stream = length_prefixed({1, 2}) + ivf_framed({3}) + Stream{0, 0, 0, 1};
  Bytes input = stream, unit;
  ASSERT_EQ(take_length_prefixed(input, unit), VORLEX_OK);
  EXPECT_THAT(unit, ElementsAre(1, 2));
  ASSERT_EQ(take_ivf_frame(input, unit), VORLEX_OK);
  EXPECT_THAT(unit, ElementsAre(3));
  // The four bytes left are a length of 1 with nothing after it, which asks for more data. In the
  // cases below one byte follows the length, and a length that is zero or goes past the end is a
  // format error.
  EXPECT_EQ(take_length_prefixed(input, unit), VORLEX_ERR_NEED_DATA);

  for (const Stream& bad :
       {Stream{0, 0, 0, 0, 9}, Stream{0, 0, 0, 2, 9}, Stream{255, 255, 255, 255, 9}, Stream{1, 0, 0, 0, 9}}) {
    input = bad;
    EXPECT_EQ(take_length_prefixed(input, unit), VORLEX_ERR_FORMAT);
    EXPECT_EQ(take_ivf_frame(input, unit), VORLEX_ERR_FORMAT);
  }
}

TEST(Framing, FindsAStartCodeWhereverItLies) {
  for (size_t at = 3; at < 50; ++at) {
    // With at = 3 the bytes are 0 0 2 0 0 0 1 9 9 9. The code 0 0 1 lies at 4, after the extra
    // zero, and a search from 5 meets just 0 1 and returns the size. At 20 and 40 nothing follows
    // the code.
    GuardedBytes data(Stream{0, 0, 2} + Stream(at - 3, 9) + Stream{0, 0, 0, 1} + Stream(at % 20, 9));
    EXPECT_EQ(find_start_code(data.span()), at + 1);
    EXPECT_EQ(find_start_code(data.span(), at + 2), data.size());
  }
}

TEST(Framing, RemovesEmulationPrevention) {
  // A 3 is dropped right after two zeros, and the count of zeros starts again after a drop, so in
  // 0 0 3 0 3 the second 3 stays. A 3 at the very end is dropped too.
  const Stream unit = {0, 3, 0, 0, 3, 3, 0, 0, 3, 0, 3, 0, 0, 3};
  Stream out(unit.size());
  EXPECT_THAT(remove_emulation_prevention(unit, out.data()), ElementsAre(0, 3, 0, 0, 3, 0, 0, 0, 3, 0, 0));
}

}  // namespace
}  // namespace vorlex::test
