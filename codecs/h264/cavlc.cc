// The syntax elements of a slice in Exp-Golomb codes and CAVLC (ITU-T H.264 9.1, 9.2).
#include <algorithm>
#include <array>
#include <bit>

#include "codecs/h264/cavlc_tables.h"
#include "codecs/h264/rbsp.h"
#include "codecs/h264/slice_data.h"
#include "platform/simd/width.h"

namespace vorlex::h264 {
namespace {

constexpr int kTokenBits = 8;
constexpr PrefixCode q264td_tbl_coeff_token[] = {
    make_prefix_code<kCoeffToken0, kTokenBits>(),
    make_prefix_code<kCoeffToken2, kTokenBits>(),
    make_prefix_code<kCoeffToken4, kTokenBits>(),
    make_prefix_code<kCoeffToken8, kTokenBits>(),
};
constexpr PrefixCode q264td_tbl_coeff_token_dc_c = make_prefix_code<kCoeffTokenChromaDc, kTokenBits>();

// The coeff_token lookup by the sum of the two neighbours' counts, which also shows whether they are there (9.2.1).
// Each block's lookup waits for the counts of the blocks before it, so it takes one load, not a code number first.
constexpr auto q264t_tbl_nc_to_vlc_num = [] {
  std::array<const PrefixCode::Entry*, 2 * Border::kNoCount + 1> lookups = {};
  for (unsigned sum = 0; sum < lookups.size(); ++sum) {
    const unsigned nc = sum < Border::kNoCount ? (sum + 1) / 2 : sum % Border::kNoCount;
    lookups[sum] = q264td_tbl_coeff_token[std::min<int>(std::bit_width(nc / 2), 3)].entries;
  }
  return lookups;
}();

struct ShortCode {
  uint8_t value;
  uint8_t length;  // 0 where the code is longer than the lookup.
};

// A lookup by the next kBits bits for each row of codes. Row 0 is left empty, as the rows are counted from 1.
template <int kBits, size_t kRows, size_t kValues>
constexpr auto make_short_lookups(const char* const (&codes)[kRows][kValues]) {
  std::array<std::array<ShortCode, 1 << kBits>, kRows + 1> lookups = {};
  for (size_t row = 0; row < kRows; ++row) {
    for (size_t value = 0; value < kValues && codes[row][value] != nullptr; ++value) {
      const auto [bits, length] = CodeWord(codes[row][value]);
      if (length > kBits) continue;
      const ShortCode code = {static_cast<uint8_t>(value), static_cast<uint8_t>(length)};
      std::fill_n(&lookups[row + 1][bits << (kBits - length)], 1 << (kBits - length), code);
    }
  }
  return lookups;
}

constexpr int kTotalZerosBits = 6;
constexpr int kLongestTotalZeros = 9;
constexpr int kRunBits = 3;
constexpr int kLongestRun = 11;
constexpr int kManyZeros = 7;
constexpr auto q264td_tbl_total_zeros = make_short_lookups<kTotalZerosBits>(kTotalZerosCodes);
constexpr auto q264td_tbl_total_zeros_len_dc_c = make_short_lookups<kTotalZerosBits>(kChromaDcTotalZerosCodes);
constexpr auto q264td_tbl_run_before = make_short_lookups<kRunBits>(kRunBeforeCodes);

constexpr int kFirstEscapePrefix = 14;
constexpr int kMaxLevelPrefix = 19;  // Longer ones give levels beyond 16 bits.
constexpr int kMaxSuffixLength = 6;

class CavlcReader {
 public:
  VORLEX_INLINE explicit CavlcReader(const Slice& slice)
      : bits_(slice.payload), payload_(slice.payload), trailing_bits_(count_trailing_bits(slice.payload)) {
    bits_.seek(slice.header_bits);
  }

  static constexpr bool kShortModes = true;

  VORLEX_INLINE void fail() { has_failed_ = true; }
  VORLEX_INLINE bool has_failed() const { return has_failed_ || bits_.overrun(); }
  VORLEX_INLINE bool has_more_macroblocks() const { return q264td_bs_is_more_rbsp_data(bits_, trailing_bits_); }
  VORLEX_INLINE bool ends_soundly() { return q264td_bs_read_rbsp_trailing_bits(bits_); }

  VORLEX_INLINE int mb_type(const Border& /*left*/, const Border& /*above*/) { return ue_up_to(kMbTypePcm); }
  VORLEX_INLINE bool transform_size_8x8(const Border& /*left*/, const Border& /*above*/) { return bits_.read_flag(); }
  VORLEX_INLINE int chroma_mode(const Border& /*left*/, const Border& /*above*/) { return ue_up_to(kChromaPlane); }
  VORLEX_INLINE int qp_delta() { return q264td_bs_read_se(bits_); }
  VORLEX_INLINE void no_qp_delta() {}

  VORLEX_INLINE int coded_block_pattern(const Border& /*left*/, const Border& /*above*/) {
    return q264td_tbl_me_to_cbp[ue_up_to(std::size(q264td_tbl_me_to_cbp) - 1)];
  }

  // What reads the block modes of one macroblock.
  VORLEX_INLINE CavlcReader& block_modes() { return *this; }

  // A 1 for the predicted mode, or a 0 and three bits for one of the others.
  VORLEX_INLINE int block_mode(int predicted) {
    const auto code = static_cast<int>(bits_.peek(4));
    const int is_predicted = -(code >> 3);
    bits_.skip_ready(4 - (is_predicted & 3));
    return (predicted & is_predicted) | ((code + (code >= predicted ? 1 : 0)) & ~is_predicted);
  }

  VORLEX_INLINE const uint8_t* pcm_samples() {
    if (bits_.read(bits_.bits_to_byte_boundary()) != 0) fail();
    const int64_t position = bits_.position();
    bits_.seek(position + 8 * kPcmBytes);
    return bits_.overrun() ? nullptr : &payload_[position / 8];
  }

  // The blocks return their number of levels.
  template <BlockKind kKind>
  VORLEX_INLINE int block(int left_count, int above_count, const Step* steps, int16_t* out) {
    const PrefixCode code = {q264t_tbl_nc_to_vlc_num[left_count + above_count], kTokenBits};
    return q264td_vld_cavlc<kLevelsInBlock[kKind]>(code, steps, out);
  }

  VORLEX_INLINE int luma_dc(const Border& left, const Border& above, int16_t* out) {
    return block<kLumaDcBlock>(left.counts[0], above.counts[0], q264t_tbl_pel_dc_to_mb_l.data(), out);
  }

  VORLEX_INLINE int chroma_dc(const Border& /*left*/, const Border& /*above*/, int /*plane*/, int16_t* out) {
    return q264td_vld_cavlc<kLevelsInBlock[kChromaDcBlock]>(q264td_tbl_coeff_token_dc_c, kChromaDcSteps.data(), out);
  }

  VORLEX_INLINE void block_8x8(uint8_t* left, uint8_t* above, const Step* steps, int16_t* out) {
    for (int list = 0; list < 4; ++list) {
      left[list >> 1] = above[list & 1] =
          block<kLuma4x4Block>(left[list >> 1], above[list & 1], steps + 16 * list, out);
    }
  }

 private:
  VORLEX_INLINE int refuse() {
    fail();
    return 0;
  }

  VORLEX_INLINE int ue_up_to(uint32_t limit) {
    const uint32_t value = q264td_bs_read_ue(bits_);
    return value <= limit ? static_cast<int>(value) : refuse();
  }

  VORLEX_INLINE int leading_zeros() const { return std::countl_zero(bits_.window() | 1); }

  VORLEX_INLINE int read_escaped_level_code(int prefix, int suffix_length) {
    if (prefix > kMaxLevelPrefix) return refuse();
    bits_.skip_ready(prefix + 1);
    if (prefix == kFirstEscapePrefix)
      return (prefix << suffix_length) + bits_.read(suffix_length == 0 ? 4 : suffix_length);
    return (15 << std::max(suffix_length, 1)) + bits_.read(prefix - 3) + (1 << (prefix - 3)) - 4096;
  }

  VORLEX_INLINE int read_level_code(int suffix_length) {
    bits_.refill();
    const int prefix = leading_zeros();
    if (prefix >= kFirstEscapePrefix) [[unlikely]] {
      return read_escaped_level_code(prefix, suffix_length);
    }
    // The 1 that ends the prefix is read with the suffix, and counts for one step of the prefix.
    return ((prefix - 1) << suffix_length) + static_cast<int>(bits_.read_ready(prefix + 1 + suffix_length));
  }

  static VORLEX_INLINE int level_of(int code) { return ((code / 2U + 1) ^ -(code & 1)) + (code & 1); }

  // 9.2.2, from the highest frequency down.
  VORLEX_INLINE void vld_cavlc_lev(int count, int trailing_ones, int* levels) {
    const auto signs = static_cast<int>(bits_.peek_ready(3));
    levels[0] = 1 - (signs >> 1 & 2);
    levels[1] = 1 - (signs & 2);
    levels[2] = 1 - (signs << 1 & 2);
    bits_.skip_ready(trailing_ones);
    if (count == trailing_ones) return;

    // After fewer than three trailing ones the next level is known not to be 1 or -1.
    const int is_large = trailing_ones < 3 ? 1 : 0;
    int code = read_level_code(count > 10 ? is_large : 0) + 2 * is_large;
    levels[trailing_ones] = level_of(code);
    for (int i = trailing_ones + 1, suffix_length = 1; i < count; ++i) {
      // The length grows once a code reaches 3 << length (6, 12, ... 96), found by a shift rather than by a load that
      // the next read would wait for.
      suffix_length += static_cast<int>((code >> suffix_length >= 3) & (suffix_length < kMaxSuffixLength));
      code = read_level_code(suffix_length);
      levels[i] = level_of(code);
    }
  }

  template <int kSize>
  VORLEX_INLINE int vld_cavlc_total_zeros(int count) {
    bits_.refill();
    const ShortCode code = (kSize == 4 ? q264td_tbl_total_zeros_len_dc_c[count]
                                       : q264td_tbl_total_zeros[count])[bits_.peek_ready(kTotalZerosBits)];
    if (code.length != 0) [[likely]] {
      bits_.skip_ready(code.length);
      return code.value;
    }
    // Only a lone level has longer codes: 0000011 for 9, 0000010 for 10, and so on down to 000000001 for 15.
    const int zeros = leading_zeros();
    if (zeros >= kLongestTotalZeros) return refuse();
    const int length = std::min(zeros + 2, kLongestTotalZeros);
    return 2 * zeros - static_cast<int>(bits_.read_ready(length) & 1);
  }

  VORLEX_INLINE int vld_cavlc_run(int zeros_left) {
    bits_.ensure(kLongestRun);
    const int row = std::min(zeros_left, kManyZeros);
    const uint32_t next = bits_.peek_ready(kRunBits);
    if ((next | (row ^ kManyZeros)) == 0) [[unlikely]] {
      const int zeros = leading_zeros();
      if (zeros + 4 > zeros_left) return refuse();
      bits_.skip_ready(zeros + 1);
      return zeros + 4;
    }
    // With no zeros left this reads nothing, which is cheaper than a branch.
    const ShortCode code = q264td_tbl_run_before[row][next];
    bits_.skip_ready(code.length);
    return code.value;
  }

  template <int kSize>
  VORLEX_INLINE int q264td_vld_cavlc(PrefixCode token_code, const Step* steps, int16_t* out) {
    bits_.refill();
    const int token = token_code.read_ready(bits_);
    if (token == 0) return 0;
    const int count = token >> 2;
    if (static_cast<unsigned>(count) > kSize) return refuse();

    int levels[16];
    vld_cavlc_lev(count, token & 3, levels);
    int zeros_left = count < kSize ? vld_cavlc_total_zeros<kSize>(count) : 0;
    if (count + zeros_left > kSize) return refuse();
    const int* level = levels;
    for (int before = count - 1;; --before) {
      steps[before + zeros_left].put(*level++, out);
      if (before == 0) return count;
      zeros_left -= vld_cavlc_run(zeros_left);
    }
  }

  BitReader bits_;
  Bytes payload_;
  int trailing_bits_;
  bool has_failed_ = false;
};

[[gnu::flatten]] void decode(const Slice& slice, SliceEnd& end) {
  CavlcReader reader(slice);
  end = q264td_dec_slice(reader, slice);
}

}  // namespace

VORLEX_ANY_WIDTH(decode_cavlc_slice, (const Slice& slice, SliceEnd& end), (slice, end), decode)

}  // namespace vorlex::h264
