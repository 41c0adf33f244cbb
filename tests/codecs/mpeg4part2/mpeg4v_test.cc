#include "vorlex/mpeg4v.h"

#include <gmock/gmock.h>

#include "codecs/mpeg4part2/mpeg4v/prediction.h"
#include "tests/support/bit_writer.h"
#include "tests/support/cases.h"
#include "tests/support/failed_allocations.h"

namespace vorlex::test {
namespace {

using testing::ElementsAre;

BitWriter unit(int type) { return BitWriter().put(24, 1).put(8, type); }

BitWriter& stuff(BitWriter& bits) { return bits.put("0").put(-bits.size_in_bits() & 7, ~0U); }
Stream closed(BitWriter bits) { return stuff(bits).bytes(); }

// A layer of version 2. The strings are its fields.
struct Vol {
  int width = 48;
  int height = 16;
  int object_type = 1;
  const char* shape = "00";
  const char* interlaced_obmc_sprite_depth = "0 1 00 0";
  const char* quant = "0";
  const char* estimation = "1";
  const char* partitioning = "0";
  const char* newpred_reduced_scalable = "000";

  Stream bytes() const {
    BitWriter bits = unit(0x20).put("0").put(8, object_type).put("1 0010 001 0001 0").put(shape).put("1").put(16, 25);
    bits.put("1 0 1").put(13, width).put("1").put(13, height).put("1").put(interlaced_obmc_sprite_depth).put(quant);
    return closed(bits.put("0").put(estimation).put("0").put(partitioning).put(newpred_reduced_scalable));
  }
};

BitWriter vop(int type = 0) { return unit(0xB6).put(2, type).put("0 1 00000 1"); }
BitWriter intra(int quant = 4, int dc_threshold = 0) { return vop().put("1").put(3, dc_threshold).put(5, quant); }

// The DC codes of a macroblock whose luma is 2 above its prediction, at a quantiser of up to 4.
const std::string kDcs = "10 10  011 011 011 11 11";
const std::string kMacroblock = "1 0 0011" + kDcs;
const std::string kStuffing = "000000001";
const std::string kDcMarker = "110 1011 0000 0000 0001";

// In a picture of three macroblocks.
BitWriter packet(BitWriter bits, int first) { return stuff(bits).put(17, 1).put(2, first).put("00100 0"); }

const Stream kPicture = closed(intra().put(kMacroblock + kMacroblock + kMacroblock));

// The first sample of each of three macroblocks.
std::array<int, 3> corners(const Stream& stream) {
  Picture picture(QIMGP_CS_YUV420, 48, 16);
  EXPECT_EQ(Decoder(VORLEXD_CODEC_MPEG4, 0).decode(stream, picture), VORLEX_OK);
  return {*picture.at(0, 0, 0), *picture.at(0, 16, 0), *picture.at(0, 32, 0)};
}

using Context = std::unique_ptr<void, void (*)(void*)>;
Context new_context() { return {qmp4vtd_create(0, nullptr, nullptr, nullptr), qmp4vtd_delete}; }

qmp4vtd_core first_macroblock(const Stream& stream, decltype(qmp4vtd_vld_mb_dp) read = qmp4vtd_vld_mb_ip_vop) {
  const Context context = new_context();
  qmp4vtd_core core = {};
  EXPECT_EQ(qmp4vtd_vld_head_vop(context.get(), stream.data(), static_cast<int32_t>(stream.size())), VORLEX_OK);
  EXPECT_EQ(read(context.get(), &core), 0);
  return core;
}

TEST(Mpeg4, RefusesWhatItCannotDecode) {
  const Stream vol = Vol().bytes();
  const Stream user_data = unit(0xB2).put(16, 0x4142).bytes();
  const struct {
    const char* name;
    Stream stream;
    int32_t result;
  } cases[] = {
      {"junk, user data, a VOP that is not coded", Stream{7, 0} + vol + user_data + closed(vop(1).put("0")) + kPicture,
       VORLEX_OK},
      {"static sprite and complexity estimation",
       Vol{.interlaced_obmc_sprite_depth = "0 1 01 11111111111111 11111111111111 11111111111111 11111111111111 "
                                           "1111111111 0",
           .estimation = "0 01 1 01100 1 00001 0111111 1 011"}
               .bytes() +
           closed(vop().put("1").put(20, 0).put("000 00100").put(kMacroblock)),
       VORLEX_OK},
      {"fine granularity", Vol{.object_type = 18}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"shape", Vol{.shape = "01"}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"interlace", Vol{.interlaced_obmc_sprite_depth = "1 1 00 0"}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"OBMC", Vol{.interlaced_obmc_sprite_depth = "0 0 00 0"}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"depth", Vol{.interlaced_obmc_sprite_depth = "0 1 00 1"}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"NEWPRED", Vol{.newpred_reduced_scalable = "100"}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"reduced resolution", Vol{.newpred_reduced_scalable = "010"}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"scalability", Vol{.newpred_reduced_scalable = "001"}.bytes(), VORLEX_ERR_UNSUPPORTED},
      {"mesh object", closed(unit(0xB5).put("0 0011")), VORLEX_ERR_UNSUPPORTED},
      {"no width", Vol{.width = 0}.bytes() + kPicture, VORLEX_ERR_DECODE},
      {"too high", Vol{.height = 4081}.bytes() + kPicture, VORLEX_ERR_DECODE},
      {"truncated layer", Stream(vol.begin(), vol.end() - 2), VORLEX_ERR_DECODE},
      {"no layer", kPicture, VORLEX_ERR_DECODE},
      {"inter", vol + closed(vop(1).put("1 0 000 00100 001")), VORLEX_ERR_DECODE},
      {"headers only", vol + user_data, VORLEX_ERR_NEED_DATA},
      {"headers and a stray byte", vol + Stream{0}, VORLEX_ERR_DECODE},
      {"short header", fixture("h263-baseline-gobs").stream(), VORLEX_ERR_DECODE},
      {"start code 80", unit(0x80).bytes() + vol + kPicture + Stream(32), VORLEX_ERR_DECODE},
      {"unknown start code", unit(0xC4).bytes() + vol + kPicture + Stream(32), VORLEX_OK},
      {"unknown start code near the end", vol + unit(0xC0).bytes() + kPicture, VORLEX_ERR_DECODE},
      {"partitioning switched on later", vol + Vol{.partitioning = "1 0"}.bytes() + kPicture, QMP4VTD_ERR_MACROBLOCK},
      {"quantiser 0", vol + closed(intra(0).put(kMacroblock)), QMP4VTD_ERR_MACROBLOCK},
      {"bad MCBPC", vol + closed(intra().put("00000001").put(kMacroblock)), QMP4VTD_ERR_MACROBLOCK},
      {"truncated macroblock", vol + closed(intra().put("1 0 0011 011")), QMP4VTD_ERR_MACROBLOCK},
      {"packet that goes back", vol + closed(packet(intra().put(kMacroblock), 0).put(kMacroblock)),
       QMP4VTD_ERR_MACROBLOCK},
      {"packet past the end", vol + closed(packet(intra(), 3).put(kMacroblock)), QMP4VTD_ERR_MACROBLOCK},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoder(VORLEXD_CODEC_MPEG4, 7).decode(c.stream, nullptr), c.result) << c.name;
}

TEST(Mpeg4, FirstLayerFixesTheSize) {
  Decoder decoder(VORLEXD_CODEC_MPEG4, 0);
  ASSERT_EQ(decoder.decode(Vol{.width = 35, .height = 9}.bytes(), nullptr), VORLEX_ERR_NEED_DATA);
  for (const Stream& stream : {kPicture, Vol{.width = 352}.bytes() + kPicture}) {
    ASSERT_EQ(decoder.decode(stream, nullptr), VORLEX_OK);
    EXPECT_THAT(decoder.info, testing::FieldsAre(35, 9, 1, 0, 0, 0, 0));
  }
}

TEST(Mpeg4, SurvivesEveryFailedAllocation) {
  const Stream stream = fixture("mpeg4-partitions-matrix").stream();
  for_each_failed_allocation([] { return Decoder(VORLEXD_CODEC_MPEG4, 0); },
                             [&](Decoder& decoder, const HeapWatch& heap) {
                               const int32_t result = decoder.decode(stream, nullptr);
                               if (!heap.has_failed()) return;
                               EXPECT_EQ(result, VORLEX_ERR_NOMEM);
                               EXPECT_EQ(decoder.decode(stream, nullptr), VORLEX_OK);
                             });
}

TEST(Mpeg4, PacketsRestartPredictionAndGapsAreGrey) {
  const Stream vol = Vol().bytes();
  EXPECT_THAT(corners(vol + kPicture), ElementsAre(130, 132, 134));
  EXPECT_THAT(corners(vol + closed(packet(intra().put(kMacroblock + kStuffing), 1).put(kMacroblock + kMacroblock))),
              ElementsAre(130, 130, 132));
  EXPECT_THAT(corners(vol + closed(packet(intra(), 1).put(kMacroblock))), ElementsAre(128, 130, 128));

  const BitWriter partitioned = intra().put("1" + kDcs + kStuffing + kDcMarker + "0 0011");
  EXPECT_THAT(corners(Vol{.partitioning = "1 0"}.bytes() +
                      closed(packet(partitioned, 2).put("1" + kDcs + kStuffing + kDcMarker + "0 0011"))),
              ElementsAre(130, 128, 130));
}

TEST(Mpeg4, ReadsEveryEscape) {
  // The DC comes with the ACs; then a level beyond the table's 27, a run beyond its 14, and one spelt out.
  const qmp4vtd_core core =
      first_macroblock(Vol().bytes() + closed(intra(4, 7)
                                                  .put("1 0 00010  110 1  0000011 0 10 0  0000011 10 10 1")
                                                  .put("0000011 11 1 000000 1 100000000001 1")));
  EXPECT_THAT((std::array{core.blocks[0], core.blocks[1], core.blocks[2 * 16 + 3], core.blocks[3 * 16 + 2]}),
              ElementsAre(126 * 8, 28, -1, -2047));
  EXPECT_THAT(core.counts, ElementsAre(4, 0, 0, 0, 0, 0));
  EXPECT_THAT(std::span(core.levels).first(4), ElementsAre(-2, 28, -1, -2047));
  EXPECT_THAT(std::span(core.positions).first(4), ElementsAre(0, 1, 17, 18));

  const qmp4vtd_core reversible = first_macroblock(
      Vol{.partitioning = "1 1"}.bytes() +
          closed(intra().put("1" + kDcs + kDcMarker + "0 00010  111 1  00001 1 000001 1 00001100100 1 0000 1")),
      qmp4vtd_vld_mb_dp);
  EXPECT_THAT((std::array{reversible.blocks[1], reversible.blocks[32]}), ElementsAre(-2, -100));
  EXPECT_THAT(reversible.dc_only, ElementsAre(0, 1, 1, 1, 1, 1));
}

TEST(Mpeg4, ShortMatrixRepeatsItsLastWeight) {
  const auto picture = [](const char* quant) {
    Picture out(QIMGP_CS_YUV420, 48, 16);
    const Stream coded = closed(intra().put("1 0 00010 011  0000011 11 1 111110 1 000000010000 1  011 011 011 11 11"));
    EXPECT_EQ(Decoder(VORLEXD_CODEC_MPEG4, 0).decode(Vol{.quant = quant}.bytes() + coded, out), VORLEX_OK);
    return out.pixels();
  };
  // The last default weight is 45.
  EXPECT_EQ(picture("1 1 00001000 00101101 00000000 0"), picture("1 0 1 00000001 00000000"));
  EXPECT_NE(picture("1 1 00001000 00001000 00000000 0"), picture("1 0 0"));
}

TEST(Mpeg4, PredictionRoundsHalvesAwayFromZero) {
  for (int scaler = 8; scaler <= mpeg4v::luma_dc_scaler(31); ++scaler) {
    for (int dc = -2048; dc < 2048; ++dc) {
      const int expected = (dc + (dc > 0 ? scaler / 2 : -(scaler / 2))) / scaler * scaler;
      ASSERT_EQ(mpeg4v::DcScaler(scaler).reconstruct(0, dc), std::clamp(expected, -2048, 2047));
    }
  }
  const simd::i16x8 levels = mpeg4v::rescale(simd::i16x8{0, 3, -3, 0, 2}, 4, 8);
  EXPECT_THAT((std::array{levels[1], levels[2], levels[3], levels[4]}), ElementsAre(2, -2, 0, 1));
}

// The decoder dequantises as it reads; the exported steps do it afterwards.
TEST(Mpeg4, ExportedStepsGiveTheDecodersPicture) {
  uint16_t weights[64];
  for (int i = 0; i < 64; ++i) weights[i] = mpeg4v::kDefaultIntraMatrix[mpeg4v::Block::index(i / 8, i % 8)];
  const struct {
    const char* fixture;
    decltype(&qmp4vtd_vld_head_vop) start;
    decltype(&qmp4vtd_vld_mb_dp) read;
  } cases[] = {{"mpeg4-packets-ac-prediction", qmp4vtd_vld_head_vop, qmp4vtd_vld_mb_ip_vop},
               {"mpeg4-partitions-matrix", qmp4vtd_vld_head_vop, qmp4vtd_vld_mb_dp},
               {"h263-baseline-gobs", qmp4vtd_vld_head_svh, qmp4vtd_vld_mb_svh}};
  for (const auto& [name, start, read] : cases) {
    const Case c = fixture(name);
    const Stream stream = c.stream();
    Picture expected(QIMGP_CS_YUV420, c.width, c.height), picture(QIMGP_CS_YUV420, c.width, c.height);
    ASSERT_EQ(Decoder(c.codec_id, c.stream_format).decode(stream, expected), VORLEX_OK);

    const Context context = new_context();
    ASSERT_EQ(start(context.get(), stream.data(), static_cast<int32_t>(stream.size())), VORLEX_OK);
    for (qmp4vtd_core core; read(context.get(), &core) == 0;) {
      if (read == qmp4vtd_vld_mb_svh) {  // The lists hold the same macroblock.
        std::ranges::fill(core.blocks, 0);
        qmp4vtd_acdc_mb_zz_intra_only(&core);
      }
      read == qmp4vtd_vld_mb_dp ? qmp4vt_dq_mb_mpeg(core.blocks, core.quant, 1, core.dc_only, weights)
                                : qmp4vt_dq_mb_h263(core.blocks, core.quant, 1);
      qmp4vt_idct_mb(core.blocks, core.pattern, core.dc_only, 1);
      qmp4vt_recon_mb_cpy16x16_coef(core.blocks, c.width, picture.at(0, 16 * core.column, 16 * core.row));
      for (const int p : {1, 2}) {
        qmp4vt_recon_mb_cpy8x8_coef(core.blocks + 248 + 8 * p, c.width / 2,
                                    picture.at(p, 8 * core.column, 8 * core.row));
      }
    }
    EXPECT_EQ(picture.difference_from(expected), "") << name;
  }
}

TEST(Mpeg4, DequantisersSaturate) {
  const std::vector<uint16_t> weights(64, 255);
  const uint8_t dc_only[6] = {};
  int16_t h263[384] = {5, 2047, -2047, -1}, mpeg[384] = {5, 2047, -2047, -1};
  qmp4vt_dq_mb_h263(h263, 30, 0);
  qmp4vt_dq_mb_mpeg(mpeg, 30, 0, dc_only, weights.data());
  EXPECT_THAT(std::span(h263).first(5), ElementsAre(329, 2047, -2047, -89, 0));
  EXPECT_THAT(std::span(mpeg).first(5), ElementsAre(5, 2047, -2048, -1434, 0));
}

TEST(Mpeg4, TheLargestSizeOfTheLayerEndsInACode) {
  Picture picture(QIMGP_CS_YUV420, 16, 16);
  const Stream stream = Vol{.width = 8191, .height = 8191}.bytes() + closed(intra().put(kMacroblock));
  EXPECT_EQ(Decoder(VORLEXD_CODEC_MPEG4, VORLEXD_SF_START_CODE).decode(stream, picture), VORLEX_ERR_DECODE);
}

}  // namespace
}  // namespace vorlex::test
