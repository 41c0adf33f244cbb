/*
 * Decodes one intra macroblock at a time into dequantised DC values and AC levels that are still
 * quantised. For each block, a DC differential is read and added to a prediction from the left or
 * from above; the same choice then picks the scan and the source of AC prediction. What later
 * macroblocks need stays in two rows of Predictors, which next_row() swaps, so macroblocks must
 * come from left to right and next_row() must follow each row. After a failure the current entry
 * may be half written.
 */
#include "codecs/vc1/macroblock.h"

#include <cstdlib>

#include "codecs/shared/windows_media_tables.h"
#include "platform/simd/simd.h"

namespace vorlex::vc1 {
namespace {

using simd::i16x8;
using Scan = std::array<uint8_t, kBlockSize>;

// Swaps row and column, so that index 10 (row 1, column 2) becomes 17. The first column of a block
// is thus contiguous in memory, and its first row is every eighth level, as predict_ac() expects.
constexpr Scan transposed(Scan scan) {
  for (uint8_t& index : scan) index = index % kBlockSide * kBlockSide + index / kBlockSide;
  return scan;
}

// Where a block's AC coefficients are predicted from.
enum Direction : uint8_t { kNoPrediction, kFromLeft, kFromAbove };

// Indexed by Direction, so the order must match that enum.
constexpr Scan qvc1t_tbl_iscan_intra[] = {transposed(windows_media::kNormalScan),
                                          transposed(windows_media::kVerticalScan),
                                          transposed(windows_media::kHorizontalScan)};

// DQScale: the reciprocal of a step.
constexpr int kDqScaleBits = 18;
// Entry i is 2^18 / i, rounded. The largest AC step is 2 * 31 + 1 = 63, hence 64 entries; entry 0
// stays zero and is no valid divisor.
constexpr auto qvc1td_tbl_dqscale = [] {
  std::array<int32_t, 2 * Quantiser::kMax + 2> scales = {};
  for (size_t i = 1; i < scales.size(); ++i) scales[i] = ((1 << kDqScaleBits) + i / 2) / i;
  return scales;
}();

// Computes level * from_step / to_step without a division. A level of 10 going from 7 to 5 gives
// (70 * 52429 + 131072) >> 18 = 14. The product can exceed 32 bits, hence the int64_t.
int16_t rescale(int level, int from_step, int to_step) {
  if (from_step == to_step) return static_cast<int16_t>(level);
  return static_cast<int16_t>((int64_t{level * from_step} * qvc1td_tbl_dqscale[to_step] + (1 << (kDqScaleBits - 1))) >>
                              kDqScaleBits);
}

// A macroblock, and those around it. The border stands in for missing ones.
struct Neighbourhood {
  enum Place : uint8_t { kHere, kLeft, kAbove, kCorner };

  Predictors* here;
  const Predictors* above;

  VORLEX_INLINE const Predictors& operator[](Place place) const {
    // Index -1 is valid even at mb_x = 0, as each row has a border entry before its first
    // macroblock.
    return (place == kHere || place == kLeft ? here : above)[place == kLeft || place == kCorner ? -1 : 0];
  }
};

struct BlockAt {
  Neighbourhood::Place place;
  uint8_t block;
};

struct BlockNeighbours {
  BlockAt left;
  BlockAt corner;
  BlockAt above;
};

// Luma blocks are numbered 0 1 over 2 3, and chroma blocks 4 and 5 look only at their own kind.
// Blocks 1 to 3 refer to earlier blocks of the same macroblock, so blocks must be decoded in
// order.
constexpr auto kNeighbours = [] {
  using enum Neighbourhood::Place;
  return std::array<BlockNeighbours, kBlocks>{{
      {{kLeft, 1}, {kCorner, 3}, {kAbove, 2}},
      {{kHere, 0}, {kAbove, 2}, {kAbove, 3}},
      {{kLeft, 3}, {kLeft, 1}, {kHere, 0}},
      {{kHere, 2}, {kHere, 0}, {kHere, 1}},
      {{kLeft, 4}, {kCorner, 4}, {kAbove, 4}},
      {{kLeft, 5}, {kCorner, 5}, {kAbove, 5}},
  }};
}();

struct DcPrediction {
  int level;
  bool from_above;
};

// If the left block is closer to the corner than the one above is, values change little downwards,
// and the block above predicts better. With left 50, corner 48 and above 60, 2 < 12 selects 60. A
// tie goes to the left.
VORLEX_INLINE DcPrediction choose_predictor(int left, int corner, int above) {
  const bool from_above = std::abs(left - corner) < std::abs(above - corner);
  return {from_above ? above : left, from_above};
}

// Among macroblocks that are all there and have one quantiser.
VORLEX_INLINE DcPrediction get_dc_pred_i(Neighbourhood around, int block) {
  const auto [left, corner, above] = kNeighbours[block];
  return choose_predictor(around[left.place].dc[left.block], around[corner.place].dc[corner.block],
                          around[above.place].dc[above.block]);
}

// In the advanced profile, at the border and where quantisers differ.
__attribute__((noinline)) DcPrediction predict_rescaled_dc(Neighbourhood around, int block) {
  const auto dc = [around](BlockAt at) {
    return rescale(around[at.place].dc[at.block], around[at.place].dc_step, around.here->dc_step);
  };
  const auto [left, corner, above] = kNeighbours[block];
  // With neither neighbour there, this takes the left border, whose DC is 0 in the advanced
  // profile.
  if (around[above.place].ac_step == 0) return {dc(left), false};
  if (around[left.place].ac_step == 0) return {dc(above), true};
  return choose_predictor(dc(left), dc(corner), dc(above));
}

// The two finest quantisers have `extra_bits` more of precision. Every bit string is a code.
VORLEX_INLINE int vld_coef_dc(BitReader& reader, PrefixCode code, int extra_bits) {
  reader.ensure(code.root_bits + 1);
  int magnitude = code.read_ready(reader);
  // Settled before the escape is read, so an escaped value has a sign bit even if it turns out to
  // be 0.
  const int sign_bits = magnitude != 0;
  if (magnitude == windows_media::kDcEscape) [[unlikely]] {
    magnitude = reader.read(8 + extra_bits);
    reader.ensure(1);
  } else if (extra_bits != 0 && magnitude != 0) {
    // Each code now covers a range: with two extra bits, 1 stands for 1 to 4 and 2 for 5 to 8.
    // Code 3 with extra bits 2 gives (2 << 2) + 1 + 2 = 11.
    magnitude = ((magnitude - 1) << extra_bits) + 1 + reader.read(extra_bits);
    reader.ensure(1);
  }
  // The sign is 0 or -1. It is peeked even for a zero magnitude, which either value leaves at 0,
  // and is then not skipped.
  const int sign = -static_cast<int>(reader.peek_ready(1));
  reader.skip_ready(sign_bits);
  return (magnitude ^ sign) - sign;
}

// Only the positions that are read get written, so `levels` must arrive zeroed.
__attribute__((noinline)) bool vld_coef_ac(BitReader& reader, const RunLevelSet& set, windows_media::Escapes& escapes,
                                           const Scan& scan, int16_t* levels) {
  return windows_media::read_coefficients(reader, set, escapes,
                                          [&scan, levels](int position, int level) { levels[scan[position]] = level; });
}

// Adds the first column or row of the predicting block, and keeps the block's own for its neighbours.
__attribute__((noinline)) void predict_ac(Neighbourhood around, int block, Direction direction, int16_t* levels) {
  Predictors& here = *around.here;
  auto column = simd::load<i16x8>(levels);
  i16x8 row = {0, levels[8], levels[16], levels[24], levels[32], levels[40], levels[48], levels[56]};
  if (direction != kNoPrediction) {
    const BlockAt at = direction == kFromAbove ? kNeighbours[block].above : kNeighbours[block].left;
    const Predictors& source = around[at.place];
    const Predictors::FirstLevels& first = source.levels[at.block];
    auto predicted = simd::load<i16x8>(direction == kFromAbove ? first.row : first.column);
    if (source.ac_step != here.ac_step) [[unlikely]] {
      // AC levels scale by the step less one, unlike DC: from step 8 to step 6 the ratio is 7 / 5.
      for (int i = 1; i < kBlockSide; ++i) predicted[i] = rescale(predicted[i], source.ac_step - 1, here.ac_step - 1);
    }
    // Nothing to add and nothing coded: the pattern bit stays clear, so neighbours take the levels
    // as zero and never read the stale entry.
    if ((here.coded_pattern & pattern_bit(block)) == 0 && !simd::any(predicted)) return;
    if (direction == kFromAbove) {
      row += predicted;
#pragma GCC unroll 8
      for (int i = 1; i < kBlockSide; ++i) levels[i * kBlockSide] = row[i];
    } else {
      column += predicted;
      simd::store(levels, column);
    }
  }
  // These are the levels after prediction, so a prediction can carry on through a chain of blocks.
  simd::store(here.levels[block].column, column);
  simd::store(here.levels[block].row, row);
  here.ac_pattern |= pattern_bit(block);
}

// Both candidates are looked up, as a branch on the direction would be mispredicted.
VORLEX_INLINE bool predictor_has_levels(Neighbourhood around, int block, bool from_above) {
  const auto has_levels = [around](BlockAt at) { return (around[at.place].ac_pattern & pattern_bit(at.block)) != 0; };
  // Bit 0 is for the left and bit 1 for above, so shifting by `from_above` brings the chosen one
  // down.
  const int both = has_levels(kNeighbours[block].left) + 2 * has_levels(kNeighbours[block].above);
  return (both >> from_above & 1) != 0;
}

}  // namespace

MacroblockParser::MacroblockParser(const PictureHeader& picture, Size macroblocks, BitReader& reader,
                                   std::span<Predictors> memory)
    : picture_(picture),
      macroblocks_(macroblocks),
      reader_(reader),
      escapes_(windows_media::Escapes::of_vc1(picture.quantiser.scale,
                                              picture.variation.kind != QuantiserVariation::Kind::kNone)),
      current_row_(&memory[macroblocks.width + 2]),
      above_row_(&memory[1]) {
  // The simple and main profiles predict from the border as from any macroblock: it is mid-grey.
  constexpr int kGreyDc = 1024;
  const int dc_step = picture.quantiser.dc_step();
  // These entries are the row above with its border, and the border of the current row. The rest
  // are written before they are read.
  for (Predictors& border : memory.first(macroblocks.width + 2)) {
    std::fill_n(border.dc, kBlocks, picture.is_biased() ? 0 : (kGreyDc + dc_step / 2) / dc_step);
    border.coded_pattern = border.ac_pattern = 0;
    // A step of 0 matches no real one, which sends blocks at the border to predict_rescaled_dc().
    // In the other profiles the border has the picture's step and passes for a neighbour.
    border.ac_step = picture.advanced ? 0 : picture.quantiser.ac_step();
    border.dc_step = dc_step;
  }
}

VORLEX_INLINE Quantiser MacroblockParser::get_mquant(BitReader& reader, int mb_x, int mb_y) const {
  using enum QuantiserVariation::Kind;
  using enum QuantiserVariation::Edges;
  const QuantiserVariation& variation = picture_.variation;
  if (variation.kind == kNone) [[likely]]
    return picture_.quantiser;
  if (variation.kind == kPerMacroblock) {
    constexpr int kAbsolute = 7;
    const int difference = reader.read(3);
    // The sum can pass 31, as with 30 + 6; qvc1td_vld_mb() checks the range.
    return {difference == kAbsolute ? reader.read(5) : picture_.quantiser.scale + difference};
  }
  const unsigned edges = (mb_x == 0 ? kLeft : 0) | (mb_y == 0 ? kTop : 0) |
                         (mb_x == macroblocks_.width - 1 ? kRight : 0) |
                         (mb_y == macroblocks_.height - 1 ? kBottom : 0);
  const bool alternative = variation.kind == kBilevel ? reader.read_flag() : (edges & variation.edges) != 0;
  return alternative ? Quantiser{variation.alternative} : picture_.quantiser;
}

bool MacroblockParser::qvc1td_vld_mb(int mb_x, int mb_y, Macroblock& macroblock) {
  using enum Neighbourhood::Place;
  const Neighbourhood around = {current_row_ + mb_x, above_row_ + mb_x};
  Predictors& here = *around.here;
  const int index = mb_y * macroblocks_.width + mb_x;
  // Works on a local copy, which must be written back before the AC reader uses `reader_`, fetched
  // again afterwards, and written back at the end.
  BitReader reader = reader_;

  reader.refill();
  const unsigned coded_pattern =
      windows_media::predict_pattern(windows_media::kIntraPattern.read_ready(reader), around[kLeft].coded_pattern,
                                     around[kAbove].coded_pattern, around[kCorner].coded_pattern);
  const bool predicts_ac = picture_.ac_prediction.flag(reader, index);
  macroblock.overlap = picture_.overlap == Overlap::kPerMacroblock ? picture_.overlap_flags.flag(reader, index)
                                                                   : picture_.overlap == Overlap::kAll;
  const Quantiser quantiser = get_mquant(reader, mb_x, mb_y);
  if (quantiser.scale < 1 || quantiser.scale > Quantiser::kMax) return false;
  const int ac_step = quantiser.ac_step();
  const int dc_step = quantiser.dc_step();
  // The entry still holds an older macroblock. It must be reset before the loop, as blocks 1 to 3
  // consult it through kHere.
  here.coded_pattern = coded_pattern;
  here.ac_pattern = 0;
  here.ac_step = ac_step;
  here.dc_step = dc_step;

  // Equal AC steps mean equal scales and so equal DC steps, which lets the DC levels be compared
  // as they are.
  const bool alike =
      around[kLeft].ac_step == ac_step && around[kAbove].ac_step == ac_step && around[kCorner].ac_step == ac_step;
  // Two bits at scale 1, one at scale 2, none from 3 on.
  const int extra_dc_bits = std::max(3 - quantiser.scale, 0);
  const PrefixCode* dc_codes = windows_media::kDc[picture_.high_motion_dc];
#pragma GCC unroll 6
  for (int block = 0; block < kBlocks; ++block) {
    const bool chroma = block >= kLumaBlocks;
    const int differential = vld_coef_dc(reader, dc_codes[chroma], extra_dc_bits);
    const auto [predicted, from_above] = alike ? get_dc_pred_i(around, block) : predict_rescaled_dc(around, block);
    here.dc[block] = static_cast<int16_t>(predicted + differential);
    // Neighbours predict from the quantised value, so only the output is multiplied by the step.
    macroblock.dc[block] = static_cast<int16_t>(here.dc[block] * dc_step);

    const bool coded = (coded_pattern & pattern_bit(block)) != 0;
    if (!coded && !predicts_ac) continue;
    // The direction selects the scan even if the predicting block turns out to have no levels.
    const Direction direction = predicts_ac ? static_cast<Direction>(kFromLeft + from_above) : kNoPrediction;
    if (coded) {
      reader_ = reader;
      if (!vld_coef_ac(reader_, *picture_.coding_sets[chroma], escapes_, qvc1t_tbl_iscan_intra[direction],
                       macroblock.levels[block])) {
        return false;
      }
      reader = reader_;
    }
    const bool inherits = predicts_ac && predictor_has_levels(around, block, from_above);
    // A coded block goes through this even without prediction, as its first row and column must be
    // kept for its neighbours.
    if (coded || inherits) predict_ac(around, block, inherits ? direction : kNoPrediction, macroblock.levels[block]);
  }
  reader_ = reader;
  macroblock.ac_pattern = here.ac_pattern;
  macroblock.step = ac_step;
  macroblock.dead_zone = picture_.uniform ? 0 : quantiser.scale;
  return true;
}

}  // namespace vorlex::vc1
