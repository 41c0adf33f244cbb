// Header fields and bitplane codes that the streams of tests/fixtures do not have.
#include <gtest/gtest.h>

#include <string>

#include "codecs/vc1/headers.h"
#include "tests/support/bit_writer.h"
#include "vorlex/vorlexd.h"

namespace vorlex::vc1 {
namespace {

// writer, bytes and reader are initialised in the order of their declaration, each from the one
// before, so that order has to stay.
struct Bits {
  explicit Bits(const std::string& digits) : writer(test::BitWriter().put(digits)) {}
  bool all_read() const { return reader.position() == writer.size_in_bits(); }

  test::BitWriter writer;
  std::vector<uint8_t> bytes = writer.bytes();
  BitReader reader{bytes};
};

std::string ones(int count) { return std::string(count, '1'); }  // NOLINT(modernize-return-braced-init-list)

TEST(Vc1Headers, OptionalFieldsOfTheAdvancedProfileArePassedOver) {
  // The runs of ones fill fields whose values the test does not look at. The sizes are stored as
  // half less one: 959 gives 1920 and 539 gives 1080.
  Bits sequence_bits("11" + ones(13) + "1 001110111111 001000011011 1 0 1 1 10" + "1" + ones(28) + "1 1111" + ones(16) +
                     "1 0" + ones(12) + "1" + ones(24) + "1 00010");
  qvc1td_slh sequence;
  ASSERT_EQ(qvc1td_vld_slh(sequence_bits.reader, sequence), VORLEX_OK);
  EXPECT_TRUE(sequence_bits.all_read());
  EXPECT_EQ(sequence.max_size, (Size{1920, 1080}));

  // The two fields of 8 bits answer to the count 00010 that ends the sequence header, which is why
  // the entry point is read with that header at hand.
  Bits entry_bits("10 1 1 0 1 1 10 1 1 00" + ones(2 * 8) + "1 000000000111 000000000011");
  qvc1td_elh entry;
  ASSERT_TRUE(qvc1td_vld_elh(entry_bits.reader, sequence, entry));
  EXPECT_EQ(entry.coded_size, (Size{16, 8}));

  // Three pan-scan windows, PQINDEX 9, CONDOVER for all macroblocks, and ABSPQ straight after the table choices.
  Bits picture_bits("110" + ones(8) + "10 1" + ones(3 * 64) + "1 1 01001 11 0 0000 10 0 11 1 111 10001");
  PictureHeader picture;
  ASSERT_EQ(qvc1td_vld_plh_ap(picture_bits.reader, sequence, entry, {1, 1}, picture), PictureKind::kIntra);
  EXPECT_TRUE(picture_bits.all_read());
  // The index implies the quantiser: 9 stands for a scale of 6 that is not uniform.
  EXPECT_EQ(picture.quantiser.scale, 6);
  EXPECT_FALSE(picture.uniform);
  EXPECT_EQ(picture.overlap, Overlap::kAll);
  EXPECT_EQ(picture.coding_sets[1], &kLowMotionInter);
  EXPECT_EQ(picture.variation.edges, QuantiserVariation::kAllEdges);
  // 111 announces a quantiser given in full, and 10001 is 17.
  EXPECT_EQ(picture.variation.alternative, 17);
}

TEST(Vc1Headers, OptionalFieldsOfTheMainProfileArePassedOver) {
  // The flags set here bring optional fields into the picture header; if one were not passed over,
  // the index after them would be read from the wrong bits.
  qvc1td_slm sequence;
  sequence.multiresolution = sequence.extended_mv = sequence.overlap = true;
  sequence.range_reduction = sequence.b_frames = sequence.interpolation = true;
  const std::pair<const char*, int> implicit_quantisers[] = {
      {"01011", 8}, {"01100", 9}, {"11100", 25}, {"11101", 27}, {"11111", 31}};
  for (const auto& [index, quantiser] : implicit_quantisers) {
    Bits bits("1 11 1 01" + ones(7) + index + "111 11 0 0 0");
    PictureHeader picture;
    ASSERT_EQ(qvc1td_vld_plh(bits.reader, sequence, picture), PictureKind::kIntra);
    EXPECT_TRUE(bits.all_read());
    EXPECT_EQ(picture.quantiser.scale, quantiser);
    // The sequence allows overlap in all the cases, but it takes effect from a quantiser of 9 on,
    // not from an index of 9: index 11 stands for 8 and has none.
    EXPECT_EQ(picture.overlap, quantiser >= 9 ? Overlap::kAll : Overlap::kNone);
  }
}

TEST(Vc1Bitplane, DecodesEveryMode) {
  // In the first case the leading 1 inverts the plane and 10 is the mode that codes flags in
  // pairs. Five being odd, the first flag stands alone as 1; then 100 is 1 0 and 101 is 0 1.
  // Inverted, 11001 is 00110.
  const struct {
    Size size;
    const char* bits;
    std::string flags;  // Empty for a failure.
  } cases[] = {
      {{5, 1}, "1 10  1 100 101", "00110"},
      {{2, 2}, "1 001  101 0", "1011"},
      {{2, 2}, "0 010  0 1 01", "0001"},
      {{2, 2}, "1 011  0 1 01", "1110"},
      {{5, 3},
       "0 11  0011 00011 0111  1 001",
       "00111"
       "00011"
       "10010"},
      {{4, 3},
       "0 0001  0010 1",
       "1111"
       "1111"
       "1111"},
      {{3, 3},
       "0 11  00010 00011  1 010",
       "010"
       "110"
       "001"},
      {{4, 5},
       "0 11  1 0011  1 10101  1 011",
       "1011"
       "0000"
       "1000"
       "0010"
       "1000"},
      {{3, 2}, "0 11  00010 00001", ""},
      {{3, 2}, "0 11  00011 00011 1", ""},
  };
  for (const auto& [size, digits, expected] : cases) {
    SCOPED_TRACE(digits);
    Bits bits(digits);
    Bitplane plane;
    ASSERT_TRUE(plane.allocate(size));
    ASSERT_EQ(plane.bitplane_decoding(bits.reader, size), !expected.empty());
    std::string flags;
    while (flags.size() < expected.size()) flags += plane.flag(bits.reader, flags.size()) ? '1' : '0';
    EXPECT_EQ(flags, expected);
    // After a failure the place where the reader stopped is left open, so it is checked for
    // decoded planes alone.
    EXPECT_TRUE(expected.empty() || bits.all_read());
  }
}

}  // namespace
}  // namespace vorlex::vc1
