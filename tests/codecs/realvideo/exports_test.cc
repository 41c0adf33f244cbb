// The entries below the decode call.
#include <gmock/gmock.h>

#include "tests/codecs/realvideo/streams.h"
#include "vorlex/realvideo.h"

namespace vorlex::test::rv {
namespace {

using testing::ElementsAre, testing::FieldsAre;

class RealVideoSteps : public testing::Test {
 protected:
  ~RealVideoSteps() override { qrvxxtd_delete(context_); }

  int32_t take(const Stream& stream) {
    return qrvxxtd_bs(context_, stream.data(), static_cast<int32_t>(stream.size()), &dst_, &status_);
  }

  int32_t start(const std::string& bits) {
    data_ = bytes(bits);
    core_.picture = data_.data();
    core_.picture_size = size();
    return qrv_prepare_new_frm(context_, &core_);
  }

  int32_t size() const { return static_cast<int32_t>(data_.size()); }
  int sample(int plane, int x, int y) const { return core_.frame.plane[plane][y * core_.frame.stride[plane] + x]; }

  void* context_ = qrvxxtd_create(VORLEXD_SF_FRAMED, nullptr, nullptr, nullptr);
  Stream data_;
  qimgp_img dst_ = {};
  qrvxxtd_stat status_ = {};
  qrvxxtd_core core_ = {};
};

TEST_F(RealVideoSteps, ReportEachRecord) {
  EXPECT_EQ(take(kRv40Format), 0);
  EXPECT_THAT(status_, FieldsAre(0, 0, 0, kRv40Format.size(), 0, 0, 0));
  EXPECT_EQ(take(kRv40Frame), QRVXXTD_RESIZED);
  EXPECT_EQ(take(kRv40Frame), 0);
  EXPECT_THAT(status_, FieldsAre(1, 32, 16, kRv40Frame.size(), 1, 0, 0));

  qrvxxtd_platform_deinit(context_);
  EXPECT_EQ(take(kRv40Frame), VORLEX_ERR_DECODE);
  qrvxxtd_platform_init(context_, nullptr);
  qrvxxtd_flush(context_);
  data_ = bytes(rv40_header() + kFlat + kFlat);
  EXPECT_EQ(qrvd_dec(context_, data_.data(), size(), &dst_, &status_), VORLEX_ERR_INVALID);
  EXPECT_EQ(qrvxxtd_dec(context_, data_.data(), size(), &dst_, &status_), QRVXXTD_RESIZED);
}

TEST_F(RealVideoSteps, RefuseForeignContextsAndMissingArguments) {
  Stream stream = kRv40Format + kRv40Frame;
  vorlexd_bs in = {stream.data(), 0, static_cast<int32_t>(stream.size())};
  vorlexd_opts opts = {};
  uint32_t foreign[4] = {};
  for (void* context : {static_cast<void*>(nullptr), static_cast<void*>(foreign)}) {
    EXPECT_EQ(qrvxxtd_decode(context, &in, &opts, &dst_, nullptr), VORLEX_ERR_INVALID);
    EXPECT_EQ(qrvxxtd_bs(context, stream.data(), 4, &dst_, &status_), VORLEX_ERR_INVALID);
    qrvxxtd_delete(context);
  }
  EXPECT_EQ(qrvxxtd_decode(context_, nullptr, &opts, &dst_, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(qrvxxtd_decode(context_, &in, nullptr, &dst_, nullptr), VORLEX_ERR_INVALID);
  for (const int32_t size : {0, -1}) {
    in.size = size;
    EXPECT_EQ(qrvxxtd_decode(context_, &in, &opts, &dst_, nullptr), VORLEX_ERR_INVALID);
  }
  in = {nullptr, 0, 4};
  EXPECT_EQ(qrvxxtd_decode(context_, &in, &opts, &dst_, nullptr), VORLEX_ERR_INVALID);
  EXPECT_EQ(qrvxxtd_bs(context_, kRv40Format.data(), static_cast<int32_t>(kRv40Format.size()), &dst_, nullptr),
            VORLEX_ERR_NO_RESULT);

  // None of this was taken for the format record.
  in = {stream.data(), 0, static_cast<int32_t>(stream.size())};
  vorlexd_info info = {};
  EXPECT_EQ(qrvxxtd_decode(context_, &in, &opts, nullptr, &info), VORLEX_ERR_DECODE);
  EXPECT_EQ(take(kRv40Frame), QRVXXTD_RESIZED);
  EXPECT_EQ(std::pair(status_.width, status_.height), std::pair(32, 16));
}

TEST_F(RealVideoSteps, DecodeAndConcealMacroblocks) {
  take(format("RV10", 0, 0, {}, 16, 16 * 104));
  EXPECT_EQ(vld_mb_ip(context_, &core_), -1);
  ASSERT_EQ(start(rv10_header() + h263_macroblock(9) + h263_macroblock(20) + repeat(99, h263_macroblock(70))), 0);
  EXPECT_EQ(vld_mb_ip(context_, &core_), 0);
  EXPECT_EQ(std::tuple(core_.index, sample(0, 0, 0), sample(0, 0, 16)), std::tuple(1, 9, 128));
  EXPECT_EQ(qrvd_dec_frm(context_, &core_), 0);
  EXPECT_EQ(std::pair(core_.index, sample(0, 0, 32)), std::pair(101, 70));

  EXPECT_EQ(qrvxxtd_ec_frm(context_), 0);
  EXPECT_EQ(std::tuple(sample(0, 0, 0), sample(0, 0, 32), sample(2, 7, 8 * 104 - 1)), std::tuple(9, 20, 20));
  EXPECT_EQ(qrvxxtd_end_frm(context_, &dst_, &status_), 0);
  EXPECT_EQ(status_.done, 0);
  EXPECT_EQ(qrvxxtd_end_prv_frm(context_), -1);
}

TEST_F(RealVideoSteps, DeblockOnlyWhenAsked) {
  constexpr uint32_t kAnnexJ = 1 << 4;
  take(format("RV20", 0, kAnnexJ));
  ASSERT_EQ(start(rv20_header() + h263_macroblock(100) + h263_macroblock(100)), 0);
  ASSERT_EQ(qrvd_dec_frm(context_, &core_), 0);
  core_.index = 1;
  for (auto& row : core_.residual) std::ranges::fill(row, 104);
  core_.residual[23][7] = -1;
  core_.residual[23][15] = 300;
  EXPECT_EQ(qrvd_recon(context_, &core_), 0);
  EXPECT_EQ(std::tuple(sample(0, 16, 0), sample(1, 15, 7), sample(2, 15, 7)), std::tuple(104, 0, 255));
  EXPECT_EQ(qrvd_deblock(context_), 0);
  EXPECT_EQ(std::pair(sample(0, 15, 0), sample(0, 16, 0)), std::pair(101, 103));

  ASSERT_EQ(start(rv20_header() + h263_macroblock(100) + h263_macroblock(104)), 0);
  ASSERT_EQ(qrvd_dec_frm(context_, &core_), 0);
  EXPECT_EQ(std::pair(sample(0, 15, 0), sample(0, 16, 0)), std::pair(100, 104));
}

TEST_F(RealVideoSteps, ReconstructFromACallersPrediction) {
  take(kRv40Format);
  ASSERT_EQ(start(rv40_header() + kFlat + kFlat), 0);
  ASSERT_EQ(qrvxxtd_dec_frm(context_, &core_), 0);
  EXPECT_EQ(qrvxxtd_mb_recon(context_, &core_), -1);

  core_.index = 1;
  core_.pattern = 1 << 5 | 1 << 23;
  core_.luma[4 * 16 + 5] = core_.luma[0] = 100;
  core_.residual[0][0] = core_.residual[5][1] = core_.residual[23][15] = 90;
  EXPECT_EQ(qrvxxtd_mb_recon(context_, &core_), 0);
  EXPECT_EQ(std::tuple(sample(0, 16, 0), sample(0, 21, 4), sample(2, 15, 7)), std::tuple(100, 190, 90));
  EXPECT_EQ(qrvxxtd_mb_recon_b(context_, &core_), 0);
  EXPECT_EQ(std::tuple(sample(0, 15, 0), sample(0, 21, 4), sample(2, 15, 7)), std::tuple(128, 255, 180));
  EXPECT_EQ(qrvxxtd_end_frm(context_, &dst_, &status_), 0);
  EXPECT_EQ(status_.done, 1);
}

TEST(RealVideoKernels, DequantiseEachKindOfCoefficient) {
  constexpr int kBasis[4][4] = {{13, 13, 13, 13}, {17, 7, -7, -17}, {13, -13, -13, 13}, {7, -17, 17, -7}};
  for (int position = 0; position < 16; ++position) {
    int16_t blocks[24][16] = {};
    int16_t dcs[16] = {};
    blocks[1][3] = blocks[2][3] = -500;
    blocks[20][0] = blocks[20][9] = dcs[position] = 16;
    EXPECT_EQ(qrvxxt_dq(blocks, dcs, 1 << 1 | 1 << 20, 31, 22, 24), 0xFFFDU);
    EXPECT_THAT((std::array{blocks[1][3], blocks[2][3], blocks[20][0], blocks[20][9]}),
                ElementsAre(static_cast<int16_t>((-500 * 2211 + 8) >> 4), -500, 854, 1074));
    const int dc = position < 2 || position == 4 ? 767 : 963;
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(blocks[i][0], 3 * dc * kBasis[position / 4][i / 4] * kBasis[position % 4][i % 4] >> 11);
  }
}

TEST(RealVideoKernels, ReadCodesThroughACallersReader) {
  const Stream data = bytes(
      "101  000000001  000010  0000000001101  0011  110 1  0000011 1 000011 10000000 00001 000010  0111 0  111 "
      "00000000");
  qcmn_bsr reader;
  qcmn_bsr_init(&reader, data.data(), static_cast<int32_t>(data.size()), nullptr);
  qcmn_bsr_read(&reader, 3);
  EXPECT_EQ(vld_mcbpc_i(&reader), 255);
  EXPECT_EQ(vld_mcbpc_i(&reader), 0x24);
  EXPECT_EQ(vld_mcbpc_p(&reader), 0x15);
  EXPECT_EQ(vld_cbpy(&reader), 15);
  int16_t levels[64] = {};
  uint8_t positions[64] = {};
  ASSERT_EQ(vld_coef(&reader, 1, levels, positions, 1), 3);
  EXPECT_EQ(std::tuple(levels[1], positions[1], levels[2], positions[2]), std::tuple(-1, 2, 65, 6));
  EXPECT_EQ(vld_coef(&reader, 0, levels, positions, 0), 1);
  EXPECT_EQ(qcmn_bsr_read(&reader, 3), 7U);
  EXPECT_EQ(vld_coef_aic(&reader, 0, levels, positions, 0), -1);

  int32_t difference = 0;
  EXPECT_EQ(extend_huff_table(0, 0b11110'0000001'0000, &difference), 12);
  EXPECT_EQ(difference, -126);
  EXPECT_EQ(extend_huff_table(1, 0xFF00, &difference), -1);
}

}  // namespace
}  // namespace vorlex::test::rv
