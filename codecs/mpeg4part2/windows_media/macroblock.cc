/*
 * Decodes intra macroblocks from the bit stream into dequantised coefficients, predicting the
 * coded pattern, DC and AC from neighbours. One row of predictors serves as both the row above and
 * the current one: an entry describes the macroblock above until vld_mb() overwrites it. Entry 0
 * is the outside on the left, so column n uses entry n + 1. The constructor prepares for a
 * picture, start_slice() resets the prediction, and vld_mb() then has to run from left to right,
 * as it carries the corner from one column to the next.
 */
#include "codecs/mpeg4part2/windows_media/macroblock.h"

#include <cstdlib>

#include "codecs/mpeg4part2/scan_tables.h"

namespace vorlex::windows_media {
namespace {

using mpeg4part2::kLumaBlocks, mpeg4part2::make_scan, mpeg4part2::pattern_bit;

// Pairs each scan position with its slot in the AC predictor, at compile time. The tables go on to
// position 255, so a run that passes the end of a block still finds an entry.
constexpr PredictedScan with_places(const mpeg4part2::Scan& indexes) {
  PredictedScan scan = {mpeg4part2::padded(indexes), {}};
  for (int position = 0; position < 4 * Block::kSize; ++position) {
    scan.place[position] = AcPredictor::place_of(scan.index[position]);
  }
  return scan;
}

// Without AC prediction, with that from the left, and with that from above.
constexpr PredictedScan qmp43t_tbl_scan[] = {with_places(mpeg4part2::kZigzagScan),
                                             with_places(mpeg4part2::kVerticalScan),
                                             with_places(mpeg4part2::kHorizontalScan)};
// The order has to match the table above, since vld_mb() calculates the index.
constexpr PredictedScan qwmv7t_tbl_scan[] = {with_places(make_scan(kNormalScan)), with_places(make_scan(kVerticalScan)),
                                             with_places(make_scan(kHorizontalScan))};

// Both lists are indexed by a selector from 0 to 2. Chroma of these intra macroblocks uses the
// sets named inter.
constexpr const RunLevelSet* kLumaSets[] = {&kLowMotionIntra, &kHighMotionIntra, &kMidRateIntra};
constexpr const RunLevelSet* kChromaSets[] = {&kLowMotionInter, &kHighMotionInter, &kMidRateInter};

// Only the WMV escapes depend on the quantiser.
Escapes escapes_of(const PictureCoding& coding) {
  switch (coding.version) {
    case Version::kMsMpeg4: return Escapes::of_msmpeg4();
    case Version::kWmv7: return Escapes::of_wmv7(coding.quantiser);
    default: return Escapes::of_wmv8(coding.quantiser);
  }
}

// The DC codes are complete, so any bits are a difference.
VORLEX_INLINE int vld_coef_dc(BitReader& reader, const PrefixCode& code) {
  // This one refill has to cover the code, the eight bits of an escape and the sign, which are all
  // read without another check.
  reader.refill();
  int magnitude = code.read_ready(reader);
  if (magnitude == kDcEscape) [[unlikely]] {
    magnitude = reader.read_ready(8);
  }
  // Zero has no sign bit, and is not changed by the bit that is there in its stead.
  const int sign = -static_cast<int>(reader.peek_ready(1));
  reader.skip_ready(magnitude != 0 ? 1 : 0);
  return mpeg4part2::with_sign(magnitude, sign);
}

}  // namespace

MacroblockReader::MacroblockReader(const BitReader& reader, const PictureCoding& coding, std::span<Predictors> row)
    : reader_(reader),
      row_(row),
      has_sets_per_macroblock_(coding.has_sets_per_macroblock),
      tie_bias_(coding.version == Version::kMsMpeg4 ? 1 : 0),
      scans_(coding.version == Version::kMsMpeg4 ? qmp43t_tbl_scan : qwmv7t_tbl_scan),
      dc_scalers_{coding.luma_dc_scaler, coding.chroma_dc_scaler},
      dc_codes_{kDc[coding.dc_table][0], kDc[coding.dc_table][1]},
      escapes_(escapes_of(coding)),
      quantiser_(mpeg4part2::QuantiserStep::of(coding.quantiser)),
      values_(quantiser_) {
  choose_sets(coding.luma_set, coding.chroma_set);
  // Patterns are cleared once a picture, here, because start_slice() preserves them.
  for (Predictors& macroblock : row_) macroblock.pattern = 0;
}

void MacroblockReader::choose_sets(int luma, int chroma) {
  sets_[0] = kLumaSets[luma];
  sets_[1] = kChromaSets[chroma];
}

// Sets every DC to grey and every AC level to zero, the outside entry included. Patterns are
// carried over, so their prediction crosses slice borders.
void MacroblockReader::start_slice() {
  Predictors missing = {};
  for (int block = 0; block < kBlocksPerMacroblock; ++block) {
    missing.dc[block] = grey_dc_level(dc_scalers_[block < kLumaBlocks ? 0 : 1]);
  }
  for (Predictors& macroblock : row_) {
    missing.pattern = macroblock.pattern;
    macroblock = missing;
  }
}

VORLEX_INLINE bool MacroblockReader::vld_coef_ac(const RunLevelSet& set, const PredictedScan& scan, Block& block,
                                                 AcPredictor& predictor) {
  struct {
    Block& block;
    AcPredictor& predictor;
    const PredictedScan& scan;
    const int16_t* values;  // By level.

    VORLEX_INLINE void put(int position, int level) const {
      // The block gets the dequantised value, but the predictor keeps the plain level, because
      // neighbours predict in levels.
      block[scan.index[position]] = values[level];
      predictor.levels[scan.place[position]] = static_cast<int16_t>(level);
    }
    VORLEX_INLINE void put_any(int position, int level) const { put(position, level); }
  } sink = {block, predictor, scan, values_.by_level()};
  return read_coefficients_padded(reader_, set, escapes_, sink);
}

// Returns the pattern of blocks that may hold more than a DC, as idct_put_macroblock() expects, or
// kDamaged when the AC codes cannot be read.
int MacroblockReader::vld_mb(int column, mpeg4part2::MacroblockCoefficients& blocks) {
  const Predictors& left = row_[column];
  Predictors& own = row_[column + 1];
  // Must come before anything is written to own, which still describes the macroblock above: that
  // is the corner of the next column.
  const Corner corner = std::exchange(corner_, Corner::of(own));

  BitReader reader = reader_;
  reader.refill();
  const unsigned pattern = predict_pattern(kIntraPattern.read_ready(reader), left.pattern, own.pattern, corner.pattern);
  own.pattern = static_cast<uint8_t>(pattern);
  const bool has_ac_prediction = reader.read_ready(1) != 0;
  // A macroblock without coded blocks carries no selector, so reading one would lose the position
  // in the stream.
  if (has_sets_per_macroblock_ && pattern != 0) {
    const int selector = read_selector(reader);
    choose_sets(selector, selector);
  }

  unsigned ac_pattern = pattern;
#pragma GCC unroll 6
  for (int index = 0; index < kBlocksPerMacroblock; ++index) {
    const int chroma = index < kLumaBlocks ? 0 : 1;
    // Blocks 1 and 3 have their left neighbour in this same macroblock, so the blocks must be
    // decoded in order.
    const Predictors& beside = index == 1 || index == 3 ? own : left;
    const int dc_above = own.dc[block_above(index)];
    const int dc_beside = beside.dc[block_beside(index)];
    const int dc_corner = corner_dc(index, own, left, corner);
    // Predicts across the smaller change. With corner 100, left 104 and above 90, 4 < 10 chooses
    // above. With left 96 and above 104 the changes tie at 4: the bias of MS-MPEG4 v3 then chooses
    // above, and the WMV versions choose left.
    const bool from_above = std::abs(dc_corner - dc_beside) < std::abs(dc_corner - dc_above) + tie_bias_;
    const int dc_predicted = dc_beside ^ ((dc_beside ^ dc_above) & -int{from_above});  // Too random for a branch.
    const auto dc = static_cast<int16_t>(dc_predicted + vld_coef_dc(reader, dc_codes_[chroma]));
    own.dc[index] = dc;

    simd::i16x8 predicted = {};
    if (has_ac_prediction) {
      predicted = from_above ? own.ac[block_above(index)].line(AcPredictor::kRow)
                             : beside.ac[block_beside(index)].line(AcPredictor::kColumn);
    }
    // Comes after the prediction is copied out, since for chroma this entry is itself the one
    // above. Clearing also leaves zeros for the neighbours of an uncoded block.
    own.ac[index] = {};
    if ((pattern & pattern_bit(index)) != 0) {
      // vld_coef_ac() reads through the member, so the local reader is stored before the call and
      // fetched again after it.
      reader_ = reader;
      // Gives 0 without prediction, 1 from the left and 2 from above.
      const PredictedScan& scan = scans_[int{has_ac_prediction} << int{from_above}];
      if (!vld_coef_ac(*sets_[chroma], scan, blocks[index], own.ac[index])) return kDamaged;
      reader = reader_;
    }
    if (has_ac_prediction && simd::any(predicted)) {
      add_ac_prediction(predicted, from_above, quantiser_, own.ac[index], blocks[index]);
      // An uncoded block can gain coefficients by prediction alone, and without its bit the
      // transform would only fill it with the DC.
      ac_pattern |= pattern_bit(index);
    }
    // The scaled DC goes to the block only, while own.dc keeps the level: level 50 with scaler 8
    // stores 400.
    blocks[index][0] = static_cast<int16_t>(dc * dc_scalers_[chroma]);
  }
  reader_ = reader;
  return static_cast<int>(ac_pattern);
}

}  // namespace vorlex::windows_media
