// The entries below the decode call.
#include <gmock/gmock.h>

#include "tests/codecs/realvideo/streams.h"
#include "vorlex/realvideo.h"

namespace vorlex::test::rv {
namespace {

using testing::ElementsAre, testing::FieldsAre;

// Drives the exported entry points one step at a time, on a context that is created afresh for
// each test. A format record goes in through take(), start() prepares a picture, and the later
// calls share core_: its index tells which macroblock is next, and its frame holds the planes that
// sample() reads. core_.picture points into data_, so those bytes must stay in place while a
// picture is being decoded.
class RealVideoSteps : public testing::Test {
 protected:
  ~RealVideoSteps() override { qrvxxtd_delete(context_); }

  int32_t take(const Stream& stream) {
    return qrvxxtd_bs(context_, stream.data(), static_cast<int32_t>(stream.size()), &dst_, &status_);
  }

  // Takes bare slice bits, without the record and segment table that frame() puts around them. The
  // format record has to go in first, since RV10 and RV20 bits built here name neither codec nor
  // size. core_ is not cleared, so a second start() in a test meets whatever the steps before it
  // left there.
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

  // Without its platform the context fails a frame it has just decoded. After init and flush the
  // next picture counts as resized again, although its size is still 32x16. Of the two calls on
  // the same bare picture, only the second accepts it.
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
  // The second context is 16 zero bytes on the stack, so it is a readable address that no create
  // call returned. The delete call has to leave it alone as well: freeing stack memory would bring
  // the test down.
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
  // The stream starts with the format record. The call returns an error, having no image to fill,
  // yet the lone frame after it decodes at 32x16, so an error here does not mean that the context
  // has no format.
  EXPECT_EQ(qrvxxtd_decode(context_, &in, &opts, nullptr, &info), VORLEX_ERR_DECODE);
  EXPECT_EQ(take(kRv40Frame), QRVXXTD_RESIZED);
  EXPECT_EQ(std::pair(status_.width, status_.height), std::pair(32, 16));
}

TEST_F(RealVideoSteps, DecodeAndConcealMacroblocks) {
  // 16 samples wide and 16 * 104 high gives a single column of 104 macroblocks, so macroblock n
  // starts at luma row 16 * n. The picture below has data for 1 + 1 + 99 = 101 of them and leaves
  // three undecoded.
  take(format("RV10", 0, 0, {}, 16, 16 * 104));
  EXPECT_EQ(vld_mb_ip(context_, &core_), -1);
  ASSERT_EQ(start(rv10_header() + h263_macroblock(9) + h263_macroblock(20) + repeat(99, h263_macroblock(70))), 0);
  // One call decodes one macroblock: index moves to 1, row 0 has the 9, and row 16 still has the
  // grey 128. The frame call then goes on from index 1 rather than from the start, and stops at
  // 101, where the data ends.
  EXPECT_EQ(vld_mb_ip(context_, &core_), 0);
  EXPECT_EQ(std::tuple(core_.index, sample(0, 0, 0), sample(0, 0, 16)), std::tuple(1, 9, 128));
  EXPECT_EQ(qrvd_dec_frm(context_, &core_), 0);
  EXPECT_EQ(std::pair(core_.index, sample(0, 0, 32)), std::pair(101, 70));

  // Concealment does more than fill the three missing macroblocks. Row 32 belongs to macroblock 2,
  // which was decoded as 70 and now has the 20 of macroblock 1; the last chroma row has 20 too.
  // The picture can still be ended, but it is not reported as done.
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
  // This call takes the residual as finished samples in rows of 16, not as 4x4 blocks. Chroma
  // starts at 256 with both planes side by side: [23][7] is 256 + 7 * 16 + 7, the last sample of
  // plane 1, and [23][15] lies 8 further, the last of plane 2. The -1 and the 300 show the clamp
  // to 0 and 255.
  for (auto& row : core_.residual) std::ranges::fill(row, 104);
  core_.residual[23][7] = -1;
  core_.residual[23][15] = 300;
  EXPECT_EQ(qrvd_recon(context_, &core_), 0);
  EXPECT_EQ(std::tuple(sample(0, 16, 0), sample(1, 15, 7), sample(2, 15, 7)), std::tuple(104, 0, 255));
  EXPECT_EQ(qrvd_deblock(context_), 0);
  EXPECT_EQ(std::pair(sample(0, 15, 0), sample(0, 16, 0)), std::pair(101, 103));

  // Here the decoder produces the same step of 100 to 104 by itself, with the option bit still set
  // in the format. The edge stays unfiltered, because the frame call leaves deblocking to a
  // separate call.
  ASSERT_EQ(start(rv20_header() + h263_macroblock(100) + h263_macroblock(104)), 0);
  ASSERT_EQ(qrvd_dec_frm(context_, &core_), 0);
  EXPECT_EQ(std::pair(sample(0, 15, 0), sample(0, 16, 0)), std::pair(100, 104));
}

TEST_F(RealVideoSteps, ReconstructFromACallersPrediction) {
  take(kRv40Format);
  ASSERT_EQ(start(rv40_header() + kFlat + kFlat), 0);
  ASSERT_EQ(qrvxxtd_dec_frm(context_, &core_), 0);
  // The index that the finished picture leaves in core_ is refused, so a caller has to set it to a
  // macroblock inside the picture first.
  EXPECT_EQ(qrvxxtd_mb_recon(context_, &core_), -1);

  core_.index = 1;
  // Unlike in the deblocking test, the residual is held here as 4x4 blocks, and a block counts
  // only if its pattern bit is set. Block 5 is the second across and second down, so its sample 1
  // lands at x = 16 + 4 + 1 = 21, y = 4, giving 100 + 90 = 190. Block 0 also holds 90, but bit 0
  // is clear and the prediction of 100 stands.
  core_.pattern = 1 << 5 | 1 << 23;
  core_.luma[4 * 16 + 5] = core_.luma[0] = 100;
  core_.residual[0][0] = core_.residual[5][1] = core_.residual[23][15] = 90;
  EXPECT_EQ(qrvxxtd_mb_recon(context_, &core_), 0);
  EXPECT_EQ(std::tuple(sample(0, 16, 0), sample(0, 21, 4), sample(2, 15, 7)), std::tuple(100, 190, 90));
  // This variant adds to what the picture already holds instead of to core_.luma. A second 90
  // takes 190 to 280, clamped to 255, and the chroma sample from 90 to 180. The macroblock on the
  // left keeps its 128.
  EXPECT_EQ(qrvxxtd_mb_recon_b(context_, &core_), 0);
  EXPECT_EQ(std::tuple(sample(0, 15, 0), sample(0, 21, 4), sample(2, 15, 7)), std::tuple(128, 255, 180));
  EXPECT_EQ(qrvxxtd_end_frm(context_, &dst_, &status_), 0);
  EXPECT_EQ(status_.done, 1);
}

TEST_F(RealVideoSteps, MarkMacroblocksAndTheirNeighbours) {
  take(format("RV20", 0));
  // The low bits, 3, must survive the call; bit 15 and the bits from 24 up are cleared, and bit 14
  // is set, which gives 0x4003. The other fields start out nonzero so that the test sees each one
  // being reset.
  core_.info = 0x1F00'8003;
  core_.type = core_.intra = core_.quant = core_.counts[5] = core_.dc_only[0] = 1;
  core_.pattern = 63;
  core_.residual[23][15] = 5;
  EXPECT_EQ(set_mb_not_coded(context_, &core_), 0);
  EXPECT_EQ(std::tuple(core_.info, core_.type, core_.intra, core_.quant, core_.pattern, core_.residual[23][15]),
            std::tuple(0x4003U, 255, 0, 0, 0U, 0));
  EXPECT_THAT(core_.counts, testing::Each(0));
  EXPECT_THAT(core_.dc_only, testing::Each(0));

  // Three macroblocks a row: intra in segment 0, not intra in segment 0, then two intra ones in segment 1.
  constexpr uint32_t kInfo[] = {0x8000, 0x0000, 0x8001, 0x8001, 0x0000};
  // Each case has the index, the segment, and the two expected masks, in which 1 stands for the
  // macroblock above and 2 for the one on the left. Index 4 in segment 0 has macroblock 1 above,
  // in its segment but not intra, hence 1 and 0; macroblock 3 on its left is in segment 1. Index 3
  // opens a row, so macroblock 2 is no left neighbour. Segment 256 matches 0, since only its low
  // byte is compared.
  constexpr int kCases[][4] = {
      {0, 0, 0, 0}, {1, 0, 2, 2}, {1, 256, 2, 2}, {2, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 2, 2}, {4, 0, 1, 0}, {5, 0, 2, 0},
  };
  for (const auto& [index, segment, neighbours, intra] : kCases) {
    core_.index = index;
    mark_avail_of_neighbor(&core_, segment, kInfo, 3);
    const std::pair<int, int> found = {core_.neighbours, core_.intra_neighbours};
    EXPECT_EQ(found, std::pair(neighbours, intra)) << index << " in " << segment;
  }

  // A context whose format is RV40 is refused, while the RV20 one above was accepted.
  void* other = qrvxxtd_create(VORLEXD_SF_FRAMED, nullptr, nullptr, nullptr);
  qrvxxtd_bs(other, kRv40Format.data(), static_cast<int32_t>(kRv40Format.size()), &dst_, &status_);
  EXPECT_EQ(set_mb_not_coded(other, &core_), -1);
  qrvxxtd_delete(other);
}

// Reads macroblocks through the exported readers and kernels, and compares them with what another context decoded.
class RealVideoReaders : public RealVideoSteps {
 protected:
  ~RealVideoReaders() override { qrvxxtd_delete(decoder_); }

  // Prepares the same picture in both contexts but decodes it only in decoder_. The other context
  // stays at the start, ready for the exported readers, and reader_ stands at the first bit of the
  // slice header, which the test must read before any macroblock. Both cores point at the same
  // data_. A failed assertion in here leaves only this helper, and the test goes on.
  void decode_both(const Stream& format_record, const std::string& picture) {
    take(format_record);
    qrvxxtd_bs(decoder_, format_record.data(), static_cast<int32_t>(format_record.size()), &dst_, &status_);
    ASSERT_EQ(start(picture), 0);
    decoded_ = core_;
    ASSERT_EQ(qrv_prepare_new_frm(decoder_, &decoded_), 0);
    ASSERT_EQ(qrvd_dec_frm(decoder_, &decoded_), 0);
    qcmn_bsr_init(&reader_, data_.data(), size(), nullptr);
  }

  // Reads the next macroblock from reader_, so the calls must follow the order of the columns,
  // starting at 0. Only the first macroblock row is compared.
  void expect_macroblock(int column, bool version1) {
    const int32_t mcbpc = vld_mcbpc_i(&reader_);
    const int32_t cbpy = vld_cbpy(&reader_);
    // The OR is negative as soon as either code is, so one check covers both readers.
    ASSERT_GE(mcbpc | cbpy, 0);
    // CBPY comes with its bits inverted for intra macroblocks, and the chroma bits are in the high
    // nibble of MCBPC. The code 0011 reads as 15, and 15 ^ 15 = 0 means no luma block is coded.
    core_.pattern = static_cast<uint32_t>((cbpy ^ 15) << 2 | mcbpc >> 4);
    const auto read = version1 ? vld_mb_coef_rv10 : vld_mb_coef_rv20;
    ASSERT_EQ(read(&reader_, context_, &core_, 1, 1, 0), 0);
    int16_t* buffer = &core_.residual[0][0];
    // The buffer is core_.residual itself, so coefficients of the previous macroblock would
    // otherwise remain in it.
    std::fill_n(buffer, 16 * 24, 0);
    zigzag_dq(core_.levels, core_.positions, core_.counts, buffer, 4, 1, 0, 0);
    qrv_idct_mb(buffer, 1, static_cast<int32_t>(core_.pattern), core_.dc_only);
    uint8_t samples[3][16 * 16] = {};
    qrv_recon_mb_cpy16x16_coef(buffer, 16, samples[0]);
    qrv_recon_mb_cpy8x8_coef(buffer + qrv_tbl_blk_off_pel[4], 8, samples[1]);
    qrv_recon_mb_cpy8x8_coef(buffer + qrv_tbl_blk_off_pel[5], 8, samples[2]);
    const qimgp_img& frame = decoded_.frame;
    for (int plane = 0; plane < 3; ++plane) {
      const int side = plane == 0 ? 16 : 8;
      for (int i = 0; i < side * side; ++i) {
        const int decoded = frame.plane[plane][i / side * frame.stride[plane] + column * side + i % side];
        ASSERT_EQ(samples[plane][i], decoded) << "plane " << plane << ", sample " << i;
      }
    }
  }

  void* decoder_ = qrvxxtd_create(VORLEXD_SF_FRAMED, nullptr, nullptr, nullptr);
  qrvxxtd_core decoded_ = {};
  qrvxxtd_ph header_ = {};
  qrvxxtd_sh slice_ = {};
  qcmn_bsr reader_ = {};
};

// Blocks with a run and a sign of each kind.
const std::string kCodedBlock = "110 1  0111 0";
// With the DC at position 0, kCodedBlock skips one position and puts -1 at 2, then 1 at 3 as its
// last. This one has no run: 1 at position 1, then -1 at 2.
const std::string kOtherBlock = "10 0  0111 1";

TEST_F(RealVideoReaders, ReadVersion2CoefficientsAsTheDecoderDoes) {
  decode_both(format("RV20", 0), rv20_header() + "011 11" + repeat(3, field(8, 90) + kCodedBlock) + field(8, 255) +
                                     kOtherBlock + repeat(2, field(8, 60) + kCodedBlock) + h263_macroblock(50));
  ASSERT_EQ(vld_sh_rv20(&reader_, 0, 1, &header_, &slice_, context_), 0);
  expect_macroblock(0, false);
  expect_macroblock(1, false);
  // The version 1 reader refuses a version 2 context before the coefficients matter.
  EXPECT_EQ(vld_mb_coef_rv10(&reader_, context_, &core_, 1, 1, 0), -1);
}

// The first DC of each component comes from the slice header, and the others are differences.
TEST_F(RealVideoReaders, ReadVersion1CoefficientsAsTheDecoderDoes) {
  // In the first macroblock, blocks 0, 4 and 5 go straight to their coefficients, since their DCs
  // are the three bytes in the header; blocks 1 to 3 have a difference code in front. The second
  // macroblock has no coded block, only six difference codes.
  decode_both(format("RV10", 0x10001000), rv10_header(field(24, 0x64'10'20)) + "011 11" + kCodedBlock + "011 11" +
                                              kOtherBlock + "00" + kCodedBlock + "010 0" + kCodedBlock + kOtherBlock +
                                              kCodedBlock + "1 0011 00 00 00 00 00 01 1");
  ASSERT_EQ(vld_sh_rv10(&reader_, 0, 1, &header_, &slice_, context_), 0);
  EXPECT_THAT(header_.first_dc, ElementsAre(0x64, 0x10, 0x20));
  expect_macroblock(0, true);
  expect_macroblock(1, true);
}

TEST_F(RealVideoReaders, ReadSliceHeadersThatAgreeWithTheFirst) {
  // The eight marker bits after the header show that the reader took exactly the header's bits:
  // what it reads next must be 0xAA. After a failure the position means nothing, so 0xAA is filled
  // in and only the result is of interest.
  const auto read = [this](decltype(vld_sh_rv10)* vld_sh, const std::string& bits, int first) {
    data_ = bytes(bits + "10101010");
    qcmn_bsr_init(&reader_, data_.data(), size(), nullptr);
    const int32_t result = vld_sh(&reader_, 0, first, &header_, &slice_, context_);
    return std::pair(result, result == 0 ? qcmn_bsr_read(&reader_, 8) : 0xAAU);
  };
  // This version word gives the last three bits of each slice two of the options.
  take(format("RV10", 0x30000000, 1 << 3 | 1));
  header_.options = 1 << 3 | 1;
  const auto position = [](int column, int row) { return field(6, column) + field(6, row) + field(12, 1); };
  // The closing 100 sets option 4 and clears option 1, which was set before; the 010 of the next
  // slice does the reverse. Option 8 is kept through both.
  EXPECT_EQ(read(vld_sh_rv10, "0001 0 0 00101" + field(24, 0x64'10'20) + position(0, 0) + "100", 1),
            std::pair(0, 0xAAU));
  EXPECT_EQ(std::tuple(header_.type, header_.quant, header_.options, slice_.address), std::tuple(0, 5, 1 << 3 | 4, 0));
  EXPECT_EQ(read(vld_sh_rv10, "1 0 1 00111" + field(24, 0x30'30'40) + position(1, 0) + "010", 0), std::pair(0, 0xAAU));
  EXPECT_EQ(std::tuple(header_.quant, header_.options, slice_.address, slice_.quant), std::tuple(7, 1 << 3 | 1, 1, 7));
  EXPECT_THAT(header_.first_dc, ElementsAre(0x30, 0x30, 0x40));
  EXPECT_EQ(read(vld_sh_rv10, "1 1 0 00111" + position(1, 0) + "000", 0).first, -1);
  EXPECT_EQ(read(vld_sh_rv20, "00 0 00111", 1).first, -1);
  EXPECT_EQ(vld_sh_rv10(&reader_, 0, 1, nullptr, &slice_, context_), VORLEX_ERR_INVALID);

  // Two reduced sizes: a 2-bit index, which picks 32x32, so the address has 6 bits.
  qrvxxtd_delete(context_);
  context_ = qrvxxtd_create(VORLEXD_SF_FRAMED, nullptr, nullptr, nullptr);
  // The four bytes are two sizes in units of four samples: index 1 gives 8 * 4 = 32 each way, in
  // place of the 32x16 of the record.
  take(format("RV20", 0x28000000, 2 << 16 | 1 << 3, {8, 8, 4, 4}));
  header_ = {};
  header_.options = 1 << 3;
  const auto slice = [](int type, int qp, int reference, int index, int address) {
    return field(2, type) + "1" + field(5, qp) + field(13, reference) + field(2, index) + field(6, address) + "1";
  };
  EXPECT_EQ(read(vld_sh_rv20, slice(1, 6, 77, 1, 0), 1), std::pair(0, 0xAAU));
  EXPECT_EQ(std::tuple(header_.type, header_.quant, header_.temporal_reference, header_.size_index, header_.flag),
            std::tuple(4, 6, 77, 1, 1));
  EXPECT_EQ(std::tuple(header_.width, header_.height, header_.mb_width, header_.mb_height, header_.options),
            std::tuple(32, 32, 2, 2, 1 << 3));
  EXPECT_EQ(std::tuple(slice_.address, slice_.quant, slice_.flags, slice_.segment), std::tuple(0, 6, 3, 0));
  // A later slice keeps its QP to itself: slice_.quant becomes 9 and header_.quant stays 6, from
  // the first slice.
  EXPECT_EQ(read(vld_sh_rv20, slice(2, 9, 77, 1, 2), 0), std::pair(0, 0xAAU));
  EXPECT_EQ(std::tuple(header_.quant, slice_.address, slice_.quant, slice_.segment), std::tuple(6, 2, 9, 1));
  const std::pair<const char*, std::string> disagreeing[] = {
      {"reference", slice(0, 9, 78, 1, 3)},
      {"size index", slice(0, 9, 77, 2, 3)},
      {"QP 0", slice(0, 0, 77, 1, 3)},
  };
  for (const auto& [name, bits] : disagreeing) EXPECT_EQ(read(vld_sh_rv20, bits, 0).first, -1) << name;
  EXPECT_EQ(read(vld_sh_rv20, slice(2, 9, 5, 0, 0), 1), std::pair(0, 0xAAU));
  EXPECT_EQ(std::tuple(header_.type, header_.options, header_.width), std::tuple(2, 0, 32));
}

TEST(RealVideoHeaders, ThePictureHeaderComesFromTheFormatRecord) {
  const Stream data = bytes("01");
  qcmn_bsr reader;
  qcmn_bsr_init(&reader, data.data(), static_cast<int32_t>(data.size()), nullptr);
  qrvxxtd_ph header = {};
  qrvxxtd_sh slice = {};
  qrvxxtd_fmt rv10 = {176, 144, 0xFFFF'FFFF, 1, 0, 0, 0};
  EXPECT_EQ(qrvxxtd_vld_ph_rv10(&reader, &header, &slice, &rv10), 0);
  EXPECT_EQ(std::tuple(header.version, header.options, header.width, header.height, header.mb_width, header.mb_height,
                       header.source_format),
            std::tuple(1, 0b1101, 176, 144, 11, 9, 2));
  // 4096 / 16 = 256 does not fit the 8 bits of mb_width and comes out as 0, while width keeps the
  // full value.
  rv10.width = 4096;
  EXPECT_EQ(qrvxxtd_vld_ph_rv10(&reader, &header, &slice, &rv10), 0);
  EXPECT_EQ(std::tuple(header.width, header.mb_width, header.source_format), std::tuple(4096, 0, 2));

  // Bit 5 alone cuts nothing short; the type is peeked.
  qrvxxtd_fmt rv20 = {352, 288, 0xFFFF'FF3F, 2, 30, 3, 0};
  // Options keep their low 16 bits less bit 1, so 0xFFFFFF3F becomes 0xFF3D. The type 4 comes from
  // the bits 01, which are still there for the read below.
  header = {};
  EXPECT_EQ(qrvxxtd_vld_ph_rv20(&reader, &header, &slice, &rv20), 0);
  EXPECT_EQ(std::tuple(header.version, header.sub_version, header.options, header.index_bits, header.source_format),
            std::tuple(2, 30, 0xFF3D, 2, 3));
  EXPECT_EQ(std::tuple(header.width, header.mb_width, header.mb_height, header.type), std::tuple(352, 22, 18, 4));
  EXPECT_EQ(qcmn_bsr_read(&reader, 2), 1U);

  // With bit 6 it does, and the parts do only their share.
  rv20.options = 0xFFFF'FF60;
  header = {};
  // The 99 and the zero width show what the first part leaves alone: it sets version and options,
  // and the size is filled in by the second part.
  header.source_format = 99;
  EXPECT_EQ(vld_ph_invariant_rv20(&reader, &header, &slice, &rv20), 0);
  EXPECT_EQ(std::tuple(header.version, header.options, header.index_bits, header.source_format, header.width),
            std::tuple(2, 0x20, 0, 99, 0));
  EXPECT_EQ(vld_ph_variant_rv20(&reader, &header, &slice, &rv20), 0);
  EXPECT_EQ(std::tuple(header.options, header.width, header.height), std::tuple(0x20, 352, 288));
  EXPECT_EQ(vld_ph_invariant_rv10(&reader, &header, &slice, &rv10), 0);
  EXPECT_EQ(vld_ph_variant_rv10(&reader, &header, &slice, &rv10), 0);
  EXPECT_EQ(std::tuple(header.version, header.width, header.height), std::tuple(1, 4096, 144));
  EXPECT_EQ(qrvxxtd_vld_ph_rv20(&reader, nullptr, &slice, &rv20), VORLEX_ERR_INVALID);
}

TEST(RealVideoHeaders, TheSizeCheckKnowsTheSizesOfVersions1And2) {
  struct Case {
    uint8_t version;
    uint8_t sub_version;
    int32_t width;
    int32_t height;
    int32_t result;
    uint8_t source_format;
  };
  constexpr int32_t kRefused = VORLEX_ERR_UNSUPPORTED;
  // The refused sizes are one step of four past a limit, such as 28, 2052 and 1156, or no multiple
  // of four, such as 130 and 98. The 99 must survive a refusal, so the format is written only on
  // success.
  constexpr Case kCases[] = {
      {1, 0, 128, 96, 0, 1},           {2, 10, 176, 144, 0, 2},        {2, 20, 352, 288, 0, 3},
      {2, 30, 1408, 1152, 0, 5},       {1, 0, 32, 32, 0, 7},           {1, 0, 2048, 1152, 0, 7},
      {1, 0, 28, 96, kRefused, 99},    {1, 0, 128, 28, kRefused, 99},  {1, 0, 2052, 96, kRefused, 99},
      {1, 0, 128, 1156, kRefused, 99}, {1, 0, 130, 96, kRefused, 99},  {1, 0, 128, 98, kRefused, 99},
      {2, 40, 176, 144, kRefused, 99}, {3, 0, 176, 144, kRefused, 99},
  };
  for (const Case& test : kCases) {
    qrvxxtd_ph header = {};
    header.version = test.version;
    header.sub_version = test.sub_version;
    header.source_format = 99;
    EXPECT_EQ(check_sfmt(&header, test.width, test.height), test.result) << test.width << "x" << test.height;
    EXPECT_EQ(header.source_format, test.source_format) << test.width << "x" << test.height;
  }
  EXPECT_EQ(check_sfmt(nullptr, 176, 144), VORLEX_ERR_INVALID);
  qrvxxtd_ph header = {};
  set_sfmt(&header, 704, 576);
  EXPECT_EQ(header.source_format, 4);
}

TEST(RealVideoKernels, DequantiseEachKindOfCoefficient) {
  constexpr int kBasis[4][4] = {{13, 13, 13, 13}, {17, 7, -7, -17}, {13, -13, -13, 13}, {7, -17, 17, -7}};
  for (int position = 0; position < 16; ++position) {
    int16_t blocks[24][16] = {};
    int16_t dcs[16] = {};
    blocks[1][3] = blocks[2][3] = -500;
    // A level of 16 cancels the final shift by 4, so the result is the quantiser step itself: 854
    // for the DC of block 20 and 1074 for its other coefficient.
    blocks[20][0] = blocks[20][9] = dcs[position] = 16;
    // The returned mask is the sixteen luma bits less bit 1, the one luma block in the pattern.
    // Block 2 is not in the pattern, so its -500 stays as it was, whereas block 1 is scaled and
    // wraps in 16 bits to -3558.
    EXPECT_EQ(qrvxxt_dq(blocks, dcs, 1 << 1 | 1 << 20, 31, 22, 24), 0xFFFDU);
    EXPECT_THAT((std::array{blocks[1][3], blocks[2][3], blocks[20][0], blocks[20][9]}),
                ElementsAre(static_cast<int16_t>((-500 * 2211 + 8) >> 4), -500, 854, 1074));
    const int dc = position < 2 || position == 4 ? 767 : 963;
    // Each DC position spreads over all sixteen luma blocks through the inverse transform. For
    // position 0 that is 3 * 767 * 13 * 13 >> 11 = 189 in every block.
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
  // Taking three bits first puts the codes off a byte boundary.
  qcmn_bsr_read(&reader, 3);
  EXPECT_EQ(vld_mcbpc_i(&reader), 255);
  EXPECT_EQ(vld_mcbpc_i(&reader), 0x24);
  EXPECT_EQ(vld_mcbpc_p(&reader), 0x15);
  EXPECT_EQ(vld_cbpy(&reader), 15);
  int16_t levels[64] = {};
  uint8_t positions[64] = {};
  // Starting at position 1, the first code skips one and puts -1 at 2. The second is an escape
  // with run 3, so its position is 2 + 3 + 1 = 6, and 10000000 announces a longer level: low bits
  // 1 and high bits 2 make 2 * 32 + 1 = 65. The result 3 counts the starting position too.
  ASSERT_EQ(vld_coef(&reader, 1, levels, positions, 1), 3);
  EXPECT_EQ(std::tuple(levels[1], positions[1], levels[2], positions[2]), std::tuple(-1, 2, 65, 6));
  EXPECT_EQ(vld_coef(&reader, 0, levels, positions, 0), 1);
  EXPECT_EQ(qcmn_bsr_read(&reader, 3), 7U);
  EXPECT_EQ(vld_coef_aic(&reader, 0, levels, positions, 0), -1);

  int32_t difference = 0;
  // The prefix has 5 bits and the value 7, hence 12; the four bits behind them are not counted. A
  // value with its top bit clear is negative: 1 - 127 = -126.
  EXPECT_EQ(extend_huff_table(0, 0b11110'0000001'0000, &difference), 12);
  EXPECT_EQ(difference, -126);
  EXPECT_EQ(extend_huff_table(1, 0xFF00, &difference), -1);
}

// A block of 64 coefficients fills every position; one more, or a last code past the block, fails it. Far from the end
// of the data the loop reads otherwise than near it, and an escape takes it out of the loop and back.
TEST(RealVideoKernels, ReadCodesToTheLastAndNoFurtherThanTheBlock) {
  const auto codes = [](int before, bool escape, int after, bool last) {
    std::string bits;
    for (int i = 0; i < before; ++i) bits += "100 ";   // Not last, run 0, level 1.
    if (escape) bits += "0000011 0 000000 11111110 ";  // Not last, run 0, level -2.
    for (int i = 0; i < after; ++i) bits += "101 ";    // Level -1.
    if (last) bits += "0111 0";                        // Last, run 0, level 1.
    return bits + " 0000000";
  };
  // The count is before + escape + after + last: 30 + 1 + 32 + 1 = 64 fits, and 30 + 1 + 33 + 1 =
  // 65 does not. With 30 codes before it, the escape lands at position 30, which is why level_30
  // is -2 there.
  const struct {
    std::string bits;
    int32_t count;
    int16_t level_30;
  } cases[] = {
      {codes(63, false, 0, true), 64, 1},  {codes(30, true, 32, true), 64, -2}, {codes(0, false, 0, true), 1, 0},
      {codes(64, false, 0, true), -1, 0},  {codes(30, true, 33, true), -1, 0},  {codes(65, false, 0, false), -1, 0},
      {codes(40, true, 40, false), -1, 0},
  };
  for (const auto& [bits, count, level_30] : cases) {
    for (const size_t padding : {0, 1000}) {
      Stream data = bytes(bits);
      data.resize(data.size() + padding);
      qcmn_bsr reader;
      qcmn_bsr_init(&reader, data.data(), static_cast<int32_t>(data.size()), nullptr);
      int16_t levels[64] = {};
      uint8_t positions[64] = {};
      ASSERT_EQ(vld_coef(&reader, 0, levels, positions, 0), count) << bits << ", padding " << padding;
      if (count < 0) continue;
      // No code has a run, so the last position is the count less one. The seven zero bits read
      // afterwards show that the reader stopped right behind the last code, with and without
      // padding.
      EXPECT_EQ(positions[count - 1], count - 1);
      EXPECT_EQ(levels[count - 1], 1);
      EXPECT_EQ(levels[30], level_30);
      EXPECT_EQ(qcmn_bsr_read(&reader, 7), 0U);
    }
  }
}

}  // namespace
}  // namespace vorlex::test::rv
