/*
 * Reads the AC coefficients of X8 blocks and writes them, dequantised, in the scan order that
 * suits the block's orientation. Each symbol is either a run, level and last flag, or an escape
 * that is followed by explicit bits. The choice of a code sits in the stream just before its first
 * use and then holds for the life of the CodeReader, so blocks must be read in coding order, with
 * one CodeReader for a picture.
 */
#include "codecs/mpeg4part2/wmv8/x8/codes.h"

#include "codecs/mpeg4part2/scan_tables.h"
#include "codecs/shared/windows_media_tables.h"

namespace vorlex::wmv8::x8 {
namespace {

using mpeg4part2::Block, mpeg4part2::make_scan, mpeg4part2::Scan;

// Quantisers up to and including 12 choose from the fine tables, 13 and above from the coarse
// ones.
constexpr int kMaxFineQuantiser = 12;

// An escape that stands for a range of runs or of levels.
struct RangeEscape {
  // The bits read are added to the least run or level below. So {3, 0, 16, 1} covers runs 16 to 23
  // at level 1, and {0, 3, 0, 17} levels 17 to 24 at run 0.
  uint8_t run_bits;
  uint8_t level_bits;
  uint8_t run;
  uint8_t level;
};

// clang-format off
constexpr Scan qwmv8t_tbl_iscan_x8[] = {
    make_scan({ 0,  8,  1,  2,  9, 16, 24, 17, 10,  3,  4, 11, 18, 25, 32, 40,
               48, 56, 41, 33, 26, 19, 12,  5,  6, 13, 20, 27, 34, 49, 57, 58,
               50, 42, 35, 28, 21, 14,  7, 15, 22, 29, 36, 43, 51, 59, 60, 52,
               44, 37, 30, 23, 31, 38, 45, 53, 61, 62, 54, 46, 39, 47, 55, 63}),
    make_scan(windows_media::kHorizontalScan),
    make_scan(windows_media::kVerticalScan),
};
constexpr uint8_t kScanOfOrientation[kOrientations] = {0, 2, 0, 1, 1, 1, 0, 2, 2, 0, 1, 2};

// By scan position, in 256ths.
constexpr int16_t qwmv8td_x8_quant_tbl[Block::kSize] = {
    256, 256, 256, 256, 256, 256, 259, 262, 265, 269, 272, 275, 278, 282, 285, 288,
    292, 295, 299, 303, 306, 310, 314, 317, 321, 325, 329, 333, 337, 341, 345, 349,
    353, 358, 362, 366, 371, 375, 379, 384, 389, 393, 398, 403, 408, 413, 417, 422,
    428, 433, 438, 443, 448, 454, 459, 465, 470, 476, 482, 488, 493, 499, 505, 511,
};

// Indexed by the escape number. The first 13 rows do not end the block, and kFirstLastRange must
// move with that border.
constexpr RangeEscape qwmv8td_x8_ac_esc_tbl[] = {
    {3, 0, 16, 1}, {3, 0, 24, 1}, {2, 0, 4, 2}, {3, 0, 8, 2}, {5, 0, 32, 1}, {4, 0, 16, 2},
    {0, 2, 0, 5}, {0, 2, 0, 9}, {0, 2, 0, 13}, {0, 3, 0, 17}, {0, 3, 0, 25}, {0, 2, 1, 4}, {0, 3, 1, 8},
    // These end the block.
    {2, 0, 16, 1}, {2, 0, 20, 1}, {2, 0, 24, 1}, {2, 0, 28, 1}, {4, 0, 32, 1}, {4, 0, 48, 1},
    {2, 0, 4, 2}, {3, 0, 8, 2}, {4, 0, 16, 2},
    {0, 2, 0, 5}, {0, 3, 0, 9}, {0, 4, 0, 17}, {0, 2, 1, 4}, {0, 3, 1, 8},
};

// The run in the high digit, and the level less one in the low digit.
constexpr uint8_t qwmv8td_x8_ac_mix_tbl[32] = {
    0x22, 0x32, 0x33, 0x53, 0x23, 0x42, 0x43, 0x63, 0x24, 0x52, 0x34, 0x73, 0x25, 0x62, 0x44, 0x83,
    0x26, 0x72, 0x35, 0x54, 0x27, 0x82, 0x45, 0x64, 0x28, 0x92, 0x36, 0x74, 0x29, 0xA2, 0x46, 0x84,
};
// clang-format on

enum Escape : uint8_t { kFirstLastRange = 13, kListed = 27, kListedLast, kShortLevel, kLongLevel };
// Checks the total only, not where the rows that end the block begin.
static_assert(std::size(qwmv8td_x8_ac_esc_tbl) == kListed);

// The level is a magnitude; its sign comes next.
VORLEX_INLINE Coefficient read_escape(BitReader& reader, int escape) {
  if (escape < kListed) {
    const RangeEscape range = qwmv8td_x8_ac_esc_tbl[escape];
    return {escape >= kFirstLastRange, range.run + reader.read(range.run_bits),
            range.level + reader.read(range.level_bits)};
  }
  if (escape < kShortLevel) {
    // Five bits of 7 pick 0x63, which is run 6 and level 4.
    const int pair = qwmv8td_x8_ac_mix_tbl[reader.read(5)];
    return {escape == kListedLast, pair >> 4, (pair & 15) + 1};
  }
  // The stream has level, run and last flag in this order, the reverse of the members of
  // Coefficient, so the first two are read into locals. Levels reach 16 in the short form and 128
  // in the long one.
  const int level = reader.read(escape == kLongLevel ? 7 : 4) + 1;
  const int run = reader.read(6);
  return {reader.read_flag(), run, level};
}

VORLEX_INLINE Coefficient x8_get_ac_rlf(BitReader& reader, Lookup code) {
  reader.refill();
  const RunLevel value = {PrefixCode{code, kRootBits}.read_ready(reader)};
  if (value.symbol >= 0) [[likely]] {
    return {value.last(), value.run(), value.level()};
  }
  // Up to 14 bits of escape and the sign can follow the code. Escapes are stored as complements,
  // so a symbol of -28 is escape 27.
  reader.refill();
  return read_escape(reader, ~value.symbol);
}

}  // namespace

// has_weights_ is read through reader_, which must therefore be declared before it. The caller's
// own reader does not move.
CodeReader::CodeReader(const BitReader& reader, int quantiser)
    : reader_(reader),
      quantiser_(mpeg4part2::QuantiserStep::of(quantiser)),
      is_fine_(quantiser <= kMaxFineQuantiser),
      has_weights_(reader_.read_flag()) {}

// Takes the reader as an argument because x8_vld_coef_ac works on a local copy, and reader_ is out
// of date meanwhile. Two classes share each group of tables but choose separately: with a fine
// quantiser, kExpectedAc and kFurtherAc both use group 3.
VORLEX_INLINE Lookup CodeReader::x8_set_ac_tbl(BitReader& reader, AcClass ac_class) {
  Lookup& code = ac_codes_[ac_class];
  if (code == nullptr) [[unlikely]] {
    const int group = (is_fine_ ? 2 : 0) + (ac_class >= kExpectedAc ? 1 : 0);
    code = qwmv8td_x8_ac_tbl[group * kCodesToChoose + reader.read(3)];
  }
  return code;
}

// The block must be empty, since positions that a run skips are not written. Position 0, the DC,
// is never touched.
int CodeReader::x8_vld_coef_ac(AcCoding coding, Block& block) {
  const Scan& scan = qwmv8t_tbl_iscan_x8[kScanOfOrientation[coding.orientation]];
  const bool is_weighted = has_weights_ && coding.may_be_weighted;
  BitReader reader = reader_;
  Lookup code = x8_set_ac_tbl(reader, coding.first_class);
  int count = 0;
  for (int position = 0;;) {
    // Comes before the symbol is read, as the choice of the new code may lie in between. Each
    // symbol moves on by at least one position, so a valid block has at most 63 and never reaches
    // kNoSwitch.
    if (++count == coding.switch_count) code = x8_set_ac_tbl(reader, kFurtherAc);
    const Coefficient coefficient = x8_get_ac_rlf(reader, code);
    // From position 0, a run of 2 leads to position 3. A run of 63 leads to 64, which is damage.
    position += coefficient.run + 1;
    if (position >= Block::kSize) [[unlikely]] {
      count = kDamaged;
      break;
    }
    int value = mpeg4part2::with_sign(quantiser_.scale(coefficient.level), -static_cast<int>(reader.read_ready(1)));
    // The sign is already applied, so the shift rounds towards minus infinity: at position 9,
    // weight 269, 10 stays 10 but -10 becomes -11.
    if (is_weighted) value = value * qwmv8td_x8_quant_tbl[position] >> 8;
    block[scan[position]] = static_cast<int16_t>(value);
    if (coefficient.last) break;
  }
  reader_ = reader;
  return count;
}

}  // namespace vorlex::wmv8::x8
