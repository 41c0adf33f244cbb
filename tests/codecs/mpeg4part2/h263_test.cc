#include "vorlex/h263.h"

#include <gmock/gmock.h>

#include "vorlex/mpeg4v.h"

#include <algorithm>
#include <array>
#include <random>

#include "codecs/mpeg4part2/h263/loop_filter.h"
#include "codecs/mpeg4part2/h263/tables.h"
#include "tests/support/bit_writer.h"
#include "tests/support/cases.h"
#include "tests/support/failed_allocations.h"

namespace vorlex::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// OPPTYPE from the custom clock up to Annex T.
constexpr int kAnnexI = 1 << 6, kAnnexK = 1 << 4, kAnnexT = 1;

BitWriter& start_code(BitWriter& bits) { return bits.align().put(17, 1); }

BitWriter picture_start() { return BitWriter().put(22, 0x20).put(8, 0).put("10 000"); }

BitWriter baseline_header(int format) { return picture_start().put(3, format).put("00000 00100 0 0"); }

BitWriter plus_header(int width, int height, int modes = 0, int quant = 4) {
  BitWriter bits = picture_start().put("111 001 110").put(11, modes).put("1000 000000001 0 0001");
  bits.put(9, width / 4 - 1).put("1").put(9, height / 4).put((modes & kAnnexK) != 0 ? "00" : "").put(5, quant).put("0");
  const int address_bits = h263::address_bits((width + 15) / 16 * ((height + 15) / 16));
  return (modes & kAnnexK) != 0 ? bits.put("1").put(address_bits, 0).put("1") : bits;
}

BitWriter sorenson_header(int width, int height, int type = 0) {
  return BitWriter().put(22, 0x21).put(8, 0).put("001").put(16, width).put(16, height).put(2, type).put("0 00100 0");
}

// Macroblocks of one value.
BitWriter flat(BitWriter bits, int count, int value = 100) {
  while (count-- > 0) {
    bits.put("1 0011");
    for (int block = 0; block < 6; ++block) bits.put(8, value);
  }
  return bits;
}

// A macroblock whose first block has a DC of 100 and one more coefficient.
BitWriter one_coefficient(BitWriter bits, std::string_view code) {
  bits.put("1 00010").put(8, 100).put(code);
  for (int block = 1; block < 6; ++block) bits.put(8, 100);
  return bits;
}

// In a picture of up to 48 macroblocks.
BitWriter slice(BitWriter bits, int address) { return start_code(bits).put("1").put(6, address).put("00100 1 00"); }

std::vector<uint8_t> decoded(const Stream& stream, int width, int height, int format = VORLEXD_SF_START_CODE) {
  Picture picture(QIMGP_CS_YUV420, width, height);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_H263, format).decode(stream, picture), VORLEX_OK);
  return picture.pixels();
}

TEST(H263, RefusesWhatItCannotDecode) {
  const auto qcif_plus = [](std::string_view opptype, std::string_view rest) {
    return flat(picture_start().put("111 001 010").put(opptype).put(rest).put("0 00100 0"), 99);
  };
  const auto qcif = [](std::string_view rest) { return flat(picture_start().put("010").put(rest), 99); };
  const BitWriter small = plus_header(32, 16);
  const struct {
    const char* name;
    BitWriter bits;
    int32_t result;
  } cases[] = {
      {"baseline with Annexes D, F and PSUPP", qcif("01010 00100 0 1 11111111 0"), VORLEX_OK},
      {"inter", qcif("10000 00100 0 0"), VORLEX_ERR_DECODE},
      {"arithmetic coding", qcif("00100 00100 0 0"), VORLEX_ERR_DECODE},
      {"PB frames", qcif("00001 00100 0 0"), VORLEX_ERR_DECODE},
      {"PQUANT 0", qcif("00000 00000 0 0"), VORLEX_ERR_DECODE},
      {"multipoint", qcif("00000 00100 1 0"), VORLEX_ERR_DECODE},
      {"baseline 16CIF", flat(baseline_header(5), 6336), VORLEX_ERR_DECODE},
      {"extended with Annexes F and T", qcif_plus("00010000001 1000", "000 00 1 001"), VORLEX_OK},
      {"Annex E", qcif_plus("00100000000 1000", "000 00 0 001"), VORLEX_ERR_DECODE},
      {"Annex N", qcif_plus("00000001000 1000", "000 00 0 001"), VORLEX_ERR_DECODE},
      {"Annex R", qcif_plus("00000000100 1000", "000 00 0 001"), VORLEX_ERR_DECODE},
      {"Annex S", qcif_plus("00000000010 1000", "000 00 0 001"), VORLEX_ERR_DECODE},
      {"Annex Q", qcif_plus("00000000000 1000", "000 01 0 001"), VORLEX_ERR_DECODE},
      {"B picture", qcif_plus("00000000000 1000", "011 00 0 001"), VORLEX_ERR_DECODE},
      {"nothing to inherit", flat(picture_start().put("111 000 000000001 0 00100 0"), 99), VORLEX_ERR_DECODE},
      {"no height", flat(plus_header(16, 0), 1), VORLEX_ERR_DECODE},
      {"Sorenson at the largest width", flat(sorenson_header(4080, 1), 255), VORLEX_OK},
      {"Sorenson too wide", flat(sorenson_header(4081, 1), 256), VORLEX_ERR_DECODE},
      {"Sorenson without a size", flat(sorenson_header(0, 0), 1), VORLEX_ERR_DECODE},
      {"Sorenson inter", flat(sorenson_header(16, 16, 2), 1), VORLEX_ERR_DECODE},
      {"half a picture", flat(small, 1), VORLEX_ERR_NEED_DATA},
      {"half a macroblock", flat(small, 1).put("1 0011 11111111 11111111"), VORLEX_ERR_DECODE},
      {"bad MCBPC", flat(BitWriter(small).put("00000001"), 2), VORLEX_ERR_DECODE},
      {"bad CBPY", flat(BitWriter(small).put("1 000001"), 2), VORLEX_ERR_DECODE},
      {"bad TCOEF", flat(one_coefficient(small, "0000000001111"), 1), VORLEX_ERR_DECODE},
      {"position 63", flat(one_coefficient(small, "0000011 1 111110 00000001"), 1), VORLEX_OK},
      {"position 64", flat(one_coefficient(small, "0000011 1 111111 00000001"), 1), VORLEX_ERR_DECODE},
      {"no start code", BitWriter().put(32, ~0U).put(32, ~0U), VORLEX_ERR_DECODE},
  };
  const Stream sound = flat(small, 2).bytes();
  for (const auto& c : cases) {
    Decoder decoder(VORLEXD_CODEC_H263, VORLEXD_SF_START_CODE);
    EXPECT_EQ(decoder.decode(c.bits.bytes(), nullptr), c.result) << c.name;
  }
  EXPECT_EQ(Decoder(VORLEXD_CODEC_H263, VORLEXD_SF_FRAMED).create_result, VORLEX_ERR_INVALID);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_H263, VORLEXD_SF_LENGTH).decode(Stream{0, 0, 0, 1}, nullptr), VORLEX_ERR_NEED_DATA);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_H263, VORLEXD_SF_LENGTH).decode(Stream(4) + sound, nullptr), VORLEX_ERR_FORMAT);
}

// The entry points that H.263 and MPEG-4 Visual export beside the codec table, called as a caller of either would.
TEST(H263, EntryPointsOfBothDecodersRefuseBadCalls) {
  const struct {
    vorlexd_codec codec;
    int32_t refused_format;  // 0 where every format is taken.
    Stream stream;
  } cases[] = {
      {{q263td_create, q263td_decode, q263td_delete}, VORLEXD_SF_FRAMED, flat(plus_header(32, 16), 2).bytes()},
      {{qmp4vtd_create, qmp4vtd_decode, qmp4vtd_delete}, 0, fixture("mpeg4-plain").stream()},
  };
  for (const auto& [codec, refused_format, stream] : cases) {
    HeapWatch heap;
    int32_t err = 1;
    if (refused_format != 0) {
      EXPECT_EQ(codec.create(refused_format, &err, nullptr, nullptr), nullptr);
      EXPECT_EQ(std::exchange(err, 1), VORLEX_ERR_INVALID);
      EXPECT_EQ(codec.create(refused_format, nullptr, nullptr, nullptr), nullptr);
    }
    for_each_failed_allocation([&codec = codec, &err](const HeapWatch& failing) {
      void* context = codec.create(VORLEXD_SF_START_CODE, &err, nullptr, nullptr);
      if (!failing.has_failed()) {
        codec.destroy(context);
        return;
      }
      EXPECT_EQ(context, nullptr);
      EXPECT_EQ(std::exchange(err, 1), VORLEX_ERR_NOMEM);
    });
    EXPECT_EQ(heap.live_bytes, 0);

    void* context = codec.create(VORLEXD_SF_START_CODE, &err, nullptr, nullptr);
    ASSERT_EQ(err, VORLEX_OK);
    Stream data = stream;
    uint64_t foreign[8] = {};
    vorlexd_opts opts = {};
    const vorlexd_bs in = {data.data(), 0, static_cast<int32_t>(data.size())};
    const vorlexd_bs no_data = {nullptr, 0, 1};
    const vorlexd_bs empty = {data.data(), 0, 0};
    EXPECT_EQ(codec.decode(nullptr, &in, &opts, nullptr, nullptr), VORLEX_ERR_INVALID);
    EXPECT_EQ(codec.decode(foreign, &in, &opts, nullptr, nullptr), VORLEX_ERR_INVALID);
    EXPECT_EQ(codec.decode(context, &no_data, &opts, nullptr, nullptr), VORLEX_ERR_INVALID);
    EXPECT_EQ(codec.decode(context, &empty, &opts, nullptr, nullptr), VORLEX_ERR_INVALID);
    EXPECT_EQ(codec.decode(context, &in, nullptr, nullptr, nullptr), VORLEX_ERR_INVALID);
    // Without a destination the picture is decoded all the same, and the information filled.
    vorlexd_info info = {};
    EXPECT_EQ(codec.decode(context, &in, &opts, nullptr, &info), VORLEX_OK);
    EXPECT_EQ(info.produced, 1);
    codec.destroy(nullptr);
    codec.destroy(foreign);
    EXPECT_THAT(foreign, testing::Each(0U));
    codec.destroy(context);
    EXPECT_EQ(heap.live_bytes, 0);
  }
}

TEST(H263, DamagedMacroblockLeavesNothingBehind) {
  Decoder decoder(VORLEXD_CODEC_H263, VORLEXD_SF_START_CODE);
  Picture picture(QIMGP_CS_YUV420, 16, 16);
  ASSERT_EQ(decoder.decode(one_coefficient(plus_header(16, 16), "1111 0 0000000001111").bytes(), picture),
            VORLEX_ERR_DECODE);
  ASSERT_EQ(decoder.decode(one_coefficient(plus_header(16, 16), "0000011 1 001000 00001000").bytes(), picture),
            VORLEX_OK);
  EXPECT_EQ(picture.pixels(),
            decoded(one_coefficient(plus_header(16, 16), "0000011 1 001000 00001000").bytes(), 16, 16));
}

TEST(H263, OnlySorensonChangesSize) {
  Decoder decoder(VORLEXD_CODEC_H263, VORLEXD_SF_START_CODE);
  ASSERT_EQ(decoder.decode(flat(plus_header(100, 20), 14).bytes(), nullptr), VORLEX_OK);
  EXPECT_THAT(decoder.info, FieldsAre(112, 32, 1, 0, 0, 0, 0));
  EXPECT_EQ(decoder.decode(flat(picture_start().put("111 000 000000001 0 00100 0"), 14).bytes(), nullptr), VORLEX_OK);
  EXPECT_EQ(decoder.decode(flat(baseline_header(1), 48).bytes(), nullptr), VORLEX_ERR_DECODE);

  Decoder sorenson(VORLEXD_CODEC_SORENSON, VORLEXD_SF_START_CODE);
  ASSERT_EQ(sorenson.decode(flat(sorenson_header(16, 16), 1).bytes(), nullptr), VORLEX_OK);
  ASSERT_EQ(sorenson.decode(flat(sorenson_header(33, 16), 3).bytes(), nullptr), VORLEX_OK);
  EXPECT_EQ(sorenson.info.width, 48);
}

TEST(H263, SurvivesEveryFailedAllocation) {
  const Stream stream = fixture("h263-annex-ikt").stream();
  for_each_failed_allocation([] { return Decoder(VORLEXD_CODEC_H263, VORLEXD_SF_START_CODE); },
                             [&](Decoder& decoder, const HeapWatch& heap) {
                               const int32_t result = decoder.decode(stream, nullptr);
                               if (!heap.has_failed()) return;
                               EXPECT_EQ(result, VORLEX_ERR_DECODE);
                               EXPECT_EQ(decoder.decode(stream, nullptr), VORLEX_OK);
                             });
}

TEST(H263, UnitEntryReportsEachUnit) {
  void* context = q263td_create(VORLEXD_SF_LENGTH, nullptr, nullptr, nullptr);
  q263td_stat status;
  const auto feed = [&](const BitWriter& bits) {
    const GuardedBytes unit(bits.bytes());
    return q263td_bs(context, unit.data(), static_cast<int32_t>(unit.size()), 0, &status);
  };
  const uint8_t byte = 0;
  EXPECT_EQ(q263td_bs(nullptr, &byte, 1, 0, &status), VORLEX_ERR_INVALID);
  EXPECT_EQ(q263td_bs(context, nullptr, 1, 0, &status), VORLEX_ERR_INVALID);
  EXPECT_EQ(q263td_bs(context, &byte, 0, 0, &status), VORLEX_ERR_INVALID);
  EXPECT_EQ(q263td_bs(context, &byte, 1, 0, nullptr), VORLEX_ERR_NO_RESULT);
  EXPECT_EQ(feed(flat(slice({}, 0), 1)), VORLEX_ERR_DECODE);
  EXPECT_EQ(feed(plus_header(44, 16, kAnnexK, 0)), VORLEX_ERR_DECODE);
  EXPECT_EQ(feed(flat(slice({}, 0), 1)), VORLEX_ERR_INVALID);
  {
    HeapWatch heap;
    heap.fail_allocation(1);
    EXPECT_EQ(feed(flat(plus_header(44, 16, kAnnexK), 1)), VORLEX_ERR_NOMEM);
  }

  ASSERT_EQ(feed(flat(plus_header(44, 16, kAnnexK), 1)), VORLEX_OK);
  EXPECT_THAT(status, FieldsAre(0, 44, 16, 21, 0, 0, 0));
  EXPECT_EQ(feed(flat(slice({}, 2), 1)), VORLEX_ERR_FORMAT);
  ASSERT_EQ(feed(flat(slice(flat(slice({}, 1), 1), 2), 1).put(32, ~0U)), VORLEX_OK);
  EXPECT_THAT(status, FieldsAre(1, 44, 16, 22, 0, 0, 0));
  ASSERT_EQ(feed(BitWriter().put(22, 0x3F)), VORLEX_OK);
  EXPECT_THAT(status, FieldsAre(0, 44, 16, 3, 0, 31, 0));
  q263td_delete(context);
}

// Under Annex I a macroblock that saw its neighbours would come out brighter than they are. Slice headers carry
// SEPB2 from 1584 macroblocks (4CIF) on, as encoders write it.
TEST(H263, EveryMacroblockOfALargePictureMayBeASlice) {
  struct Size {
    int width, height, address_bits;
    bool has_sepb2;
  };
  for (const Size size : {Size{1024, 400, 13, true}, Size{704, 576, 11, true}, Size{688, 576, 11, false}}) {
    const int count = size.width / 16 * (size.height / 16);
    BitWriter bits = plus_header(size.width, size.height, kAnnexI | kAnnexK);
    for (int address = 0; address < count; ++address) {
      if (address > 0) {
        start_code(bits).put("1").put(size.address_bits, address).put(size.has_sepb2 ? "1" : "").put("00100 1 00");
      }
      bits.put("1 0 00010 0111 0");
    }
    const std::vector<uint8_t> pixels =
        decoded(length_prefixed(bits.bytes()), size.width, size.height, VORLEXD_SF_LENGTH);
    for (int y = 0; y < size.height; y += 16) {
      for (int x = 0; x < size.width; x += 16)
        ASSERT_EQ(pixels[y * size.width + x], 129) << count << ": " << x << ", " << y;
    }
  }
}

TEST(H263, HighGobNumbersSetTheQuantiser) {
  const auto with_gob = [](int number, int pquant) {
    BitWriter bits = flat(plus_header(16, 32, 0, pquant), 1);
    return decoded(one_coefficient(start_code(bits).put(5, number).put("00 10100"), "0111 0").bytes(), 16, 32);
  };
  EXPECT_EQ(with_gob(24, 4), with_gob(1, 20));
  EXPECT_NE(with_gob(25, 4), with_gob(1, 20));
}

TEST(H263, EscapeFormsAgree) {
  const auto picture = [](BitWriter header, std::string_view escape) {
    return decoded(one_coefficient(header, "0000011" + std::string(escape)).bytes(), 16, 16);
  };
  EXPECT_EQ(picture(plus_header(16, 16, kAnnexT), "1 000000 10000000 10110 111111"),
            picture(plus_header(16, 16), "1 000000 11110110"));
  EXPECT_EQ(picture(sorenson_header(16, 16), "0 1 000000 1110110"),
            picture(sorenson_header(16, 16), "1 1 000000 11111110110"));
  // Both are limited to 2047.
  EXPECT_EQ(picture(plus_header(16, 16, kAnnexT, 31), "1 111000 10000000 01000 011111"),
            picture(plus_header(16, 16, kAnnexT, 31), "1 111000 00100001"));
}

TEST(H263, SorensonPictureMayContainAStartCode) {
  BitWriter bits = sorenson_header(16, 32);
  while (bits.size_in_bits() % 8 != 3) bits.put("000000001");
  bits.put("1 0011").put(8, 0).put(8, 0).put(32, 0x84808080);
  EXPECT_EQ(decoded(flat(bits, 1).bytes(), 16, 32)[31 * 16], 100);
}

void plain_filter(uint8_t* c, ptrdiff_t step, int quant) {
  if (quant == 0) return;
  uint8_t &a = c[-2 * step], &b = c[-step], &d = c[step];
  const int delta = (a - 4 * b + 4 * *c - d) >> 3;
  const int size = std::max(0, std::abs(delta) - std::max(0, 2 * (std::abs(delta) - h263::kFilterStrength[quant])));
  const int outer = std::clamp((a - d) >> 2, -(size >> 1), size >> 1);
  b = clamp_to_byte(b + (delta < 0 ? -size : size));
  *c = clamp_to_byte(*c - (delta < 0 ? -size : size));
  a -= outer;
  d += outer;
}

// A picture wide enough for vertical edges that are filtered sixteen and eight at a time and for those left over, in
// both planes, and for horizontal edges left over by the wide vectors.
constexpr Size kDeblockedMacroblocks = {29, 3};

// One pass over the edges of a plane.
void plain_pass(std::vector<uint8_t>& plane, int side, const h263::EdgeQuants* quants, bool vertical) {
  const int width = kDeblockedMacroblocks.width * side;
  for (int y = 0; y < kDeblockedMacroblocks.height * side; ++y) {
    for (int x = 0; x < width; ++x) {
      const h263::EdgeQuants edges = quants[y / side * kDeblockedMacroblocks.width + x / side];
      const int across = (vertical ? x : y) % side;
      const int quant = across == 0 ? (vertical ? edges.left : edges.top) : across == 8 ? edges.inner : 0;
      plain_filter(&plane[y * width + x], vertical ? 1 : width, h263::chroma_quant(quant, side == 8));
    }
  }
}

TEST(H263, DeblockingByRowsEqualsTwoPlainPasses) {
  std::mt19937 random(1);
  Frame frame;
  ASSERT_TRUE(frame.allocate(kDeblockedMacroblocks));
  const int count = kDeblockedMacroblocks.width * kDeblockedMacroblocks.height;
  for (int round = 0; round < 200; ++round) {
    std::vector<h263::EdgeQuants> quants(count);
    for (int i = 0; i < count; ++i) {
      const auto quant = [&](bool exists) { return static_cast<uint8_t>(exists ? random() % 32 : 0); };
      quants[i] = {quant(true), quant(i >= kDeblockedMacroblocks.width), quant(i % kDeblockedMacroblocks.width > 0)};
    }
    const int spread = std::array{8, 60, 400}[round % 3];
    const int middle = static_cast<int>(random() % 256);
    std::vector<uint8_t> expected[3];
    for (int p = 0; p < 3; ++p) {
      const int side = p == 0 ? 16 : 8;
      expected[p].resize(count * side * side);
      for (uint8_t& sample : expected[p]) sample = clamp_to_byte(middle + int(random() % spread) - spread / 2);
      std::ranges::copy(expected[p], frame.plane(p).data);
      for (const bool vertical : {false, true}) plain_pass(expected[p], side, quants.data(), vertical);
    }
    for (int y = 0; y < kDeblockedMacroblocks.height; ++y) h263::q263td_deblock(frame, quants.data(), y, true);
    for (int p = 0; p < 3; ++p) {
      ASSERT_TRUE(std::equal(expected[p].begin(), expected[p].end(), frame.plane(p).data)) << round << " " << p;
    }
  }
}

TEST(H263, ExportedTablesHaveTheirPublicForm) {
  EXPECT_THAT(q263t_tbl_sfmt_h, ElementsAre(-1, 96, 144, 288, 576, 1152, -1, 0));
  EXPECT_THAT(q263t_tbl_blk_off_pel, ElementsAre(0, 8, 128, 136, 256, 264));
  EXPECT_THAT(std::span(q263td_tbl_iscan[3], 6), ElementsAre(0, 16, 32, 48, 1, 17));
  EXPECT_EQ(q263t_tbl_mq_dquant[1][31], -5);
}

TEST(H263, KernelsWorkOnTheMacroblockBuffer) {
  int16_t buffer[384] = {};
  const int16_t levels[] = {128, -3, 1000, 5, 1};
  const uint8_t positions[] = {0, 1, 2, 0, 1}, counts[] = {3, 0, 0, 0, 0, 2};
  q263td_zigzag_dq(levels, positions, counts, buffer, 30, 1, 1);
  EXPECT_THAT((std::array{buffer[0], buffer[1], buffer[16], buffer[264], buffer[265]}),
              ElementsAre(1024, -209, 2047, 40, 45));

  // Prediction from the left carries the first column of one block into the next.
  int16_t above[32], left[32];
  std::ranges::fill(buffer, 0);
  q263td_aic_clear(above, left, 1);
  q263td_zigzag_dq_aic(levels + 3, positions + 3, std::array<uint8_t, 6>{2}.data(), buffer, 4, 3, 0);
  q263td_aic(buffer, above, left, 3, 0);
  EXPECT_THAT((std::array{buffer[0], buffer[16], buffer[8], buffer[24], buffer[128], left[1]}),
              ElementsAre(1065, 8, 1065, 8, 1025, 8));

  uint8_t luma[16][16];
  buffer[128] = 3000;
  q263t_idct_mb(buffer, 1, 63, std::array<uint8_t, 6>{0, 1, 1}.data());
  q263t_recon_mb_cpy16x16_coef(buffer, 16, luma[0]);
  EXPECT_THAT((std::array{luma[0][0], luma[7][0], luma[0][8], luma[8][0], luma[8][8]}),
              ElementsAre(135, 132, 133, 255, 128));
  q263t_filt_hor(luma[0], 31 << 8, 16, 1);
  EXPECT_THAT((std::array{luma[7][0], luma[7][8], luma[8][8]}), ElementsAre(132, 131, 130));
}

// Annex I as written: the first row or column of a block, in raster order 16 apart, takes that of its neighbour, each
// sum limited to 12 bits, and the DC takes the DC or the mean of the neighbours' DCs.
void plain_aic_pred(int16_t* block, int16_t* above, int16_t* left, int mode, int neighbours) {
  const auto limit = [](int value) { return static_cast<int16_t>(std::clamp(value, -2048, 2047)); };
  int dc = (above[0] + left[0]) >> 1;
  if (mode == 0 && neighbours == 1) dc = above[0];
  if (mode == 0 && neighbours == 2) dc = left[0];
  if (mode == 2) dc = above[0];
  if (mode == 3) dc = left[0];
  for (int i = 1; i < 8; ++i) {
    if (mode == 2) block[i] = limit(block[i] + above[i]);
    if (mode == 3) block[16 * i] = limit(block[16 * i] + left[i]);
  }
  block[0] = static_cast<int16_t>(std::clamp((block[0] + dc) | 1, 0, 2047));
  for (int i = 0; i < 8; ++i) {
    above[i] = block[i];
    left[i] = block[16 * i];
  }
}

TEST(H263, AdvancedIntraPredictionFollowsThePlainRule) {
  std::mt19937 random(7);
  const int16_t extremes[] = {-32768, -2048, -1, 0, 1, 2047, 32767};
  for (int round = 0; round < 300; ++round) {
    int16_t block[2][8 * 16], above[2][8], left[2][8];
    for (int16_t& value : block[0]) {
      value = round % 3 == 0 ? extremes[random() % 7] : static_cast<int16_t>(int(random() % 4096) - 2048);
    }
    for (int i = 0; i < 8; ++i) {
      above[0][i] = round % 5 == 0 ? extremes[random() % 7] : static_cast<int16_t>(random() % 2048);
      left[0][i] = static_cast<int16_t>(int(random() % 4096) - 2048);
    }
    std::ranges::copy(block[0], block[1]);
    std::ranges::copy(above[0], above[1]);
    std::ranges::copy(left[0], left[1]);
    const int mode = std::array{0, 2, 3}[round % 3];
    const int neighbours = round / 3 % 4;
    q263td_aic_pred(block[0], above[0], left[0], mode, neighbours);
    plain_aic_pred(block[1], above[1], left[1], mode, neighbours);
    ASSERT_TRUE(std::ranges::equal(block[0], block[1])) << round;
    ASSERT_TRUE(std::ranges::equal(above[0], above[1])) << round;
    ASSERT_TRUE(std::ranges::equal(left[0], left[1])) << round;
  }
}

TEST(H263, TheLargestSizesOfTheHeadersEndInACode) {
  const struct {
    int codec;
    BitWriter header;
    int32_t result;
  } cases[] = {
      {VORLEXD_CODEC_H263, plus_header(2048, 2044), VORLEX_ERR_NEED_DATA},
      {VORLEXD_CODEC_SORENSON, sorenson_header(65535, 65535), VORLEX_ERR_DECODE},
  };
  for (const auto& [codec, header, result] : cases) {
    Picture picture(QIMGP_CS_YUV420, 16, 16);
    EXPECT_EQ(Decoder(codec, VORLEXD_SF_START_CODE).decode(flat(header, 1).bytes(), picture), result) << codec;
  }
}

}  // namespace
}  // namespace vorlex::test
