/*
 * Rebuilds a picture from its bits one 8x8 block at a time, with a macroblock's two chroma blocks
 * after its last luma block. The samples around a block and the summaries of its luma neighbours
 * settle its orientation and code classes before its DC is read. Parsing therefore depends on
 * samples that are already rebuilt and filtered, and the two cannot be split or reordered. One
 * routine, shared by luma and chroma, then reads the levels, predicts, adds the residual and
 * filters the left and top edges. When the data runs out, the rest of the picture turns grey.
 */
#include "codecs/mpeg4part2/wmv8/x8/picture.h"

#include <cstdlib>

#include "codecs/mpeg4part2/wmv8/x8/codes.h"
#include "codecs/mpeg4part2/wmv8/x8/loop_filter.h"
#include "codecs/mpeg4part2/wmv8/x8/prediction.h"
#include "codecs/mpeg4part2/wmv8/x8/residual.h"

namespace vorlex::wmv8::x8 {
namespace {

// Two luma blocks for each of up to 255 macroblocks across, the widest frame that summaries_ can
// hold.
constexpr int kMaxBlockColumns = 2 * 255;
constexpr int kMaxFlatRange = 2;

// What a luma block's orientation was, or is expected to be.
enum Trend : uint8_t { kNoTrend, kVerticalTrend, kHorizontalTrend };

// What a luma block leaves for its neighbours, or expects from them.
struct Summary {
  uint8_t ac_count;
  Trend trend;
};

// By the expected trend and the coded rank.
constexpr uint8_t qwmv8td_x8_orient_pred_tbl[3][kOrientations] = {{0, 8, 4, 10, 11, 2, 6, 9, 1, 3, 5, 7},
                                                                  {4, 0, 8, 11, 10, 3, 5, 2, 6, 9, 1, 7},
                                                                  {8, 0, 4, 10, 11, 1, 7, 2, 6, 9, 3, 5}};

// By trend: where there is too little contrast to code an orientation, and for chroma.
constexpr Orientation kBlends[] = {kSmooth, kBlendDownColumns, kBlendAlongRows};
constexpr Orientation kStraights[] = {kSmooth, kVertical, kHorizontal};

// Only the two straight orientations leave a trend; slanted ones and both blends count as none.
constexpr Trend trend_of(Orientation orientation) {
  return orientation == kVertical ? kVerticalTrend : orientation == kHorizontal ? kHorizontalTrend : kNoTrend;
}

// A level times the step is in eighths of a sample. With step 12 the reciprocal is 5461, so a flat
// value of 100 is level 67; a coded level of -1 makes it (66 * 12 + 4) >> 3 = 99. Level 0 gives
// 101, as the prediction itself gets quantised. The value is a divisor and must not be zero.
struct DcQuantiser {
  explicit DcQuantiser(int value) : step(value), reciprocal((65536 + value / 2) / value) {}

  // A flat prediction is quantised as a DC would be, and the coded level then corrects it.
  uint8_t correct(int flat_value, int level) const {
    const int predicted = (flat_value * reciprocal * 8 + 32768) >> 16;
    return clamp_to_byte(((predicted + level) * step + 4) >> 3);
  }

  int step;
  int reciprocal;
};

// A block, once all that precedes its DC is known.
struct Plan {
  Plane samples;
  Borders borders;
  bool is_flat;
  DcClass dc_class;
  AcCoding ac;
};

class qwmv8td_x8 {
 public:
  qwmv8td_x8(const BitReader& reader, int quantiser, bool has_loop_filter, const Frame& frame)
      : codes_(reader, quantiser),
        frame_(frame),
        columns_(2 * frame.macroblocks().width),
        quantiser_(quantiser),
        has_loop_filter_(has_loop_filter),
        luma_dc_(quantiser),
        chroma_dc_(quantiser <= 4 ? quantiser : quantiser + ((quantiser + 3) >> 3)) {}

  // Luma blocks come in raster order across the picture, and a macroblock's chroma follows its last one. Returns how
  // many macroblocks of the row the data held whole, or CodeReader::kDamaged. A block that the end of the data has
  // spoilt is no damage.
  int decode_macroblock_row(int row) {
    for (int y = 2 * row; y < 2 * row + 2; ++y) {
      for (int x = 0; x < columns_; ++x) {
        // Both coordinates are odd only for the lower right luma block, the last of its
        // macroblock.
        const bool is_whole = decode_luma(x, y) && ((x & y & 1) == 0 || decode_chroma(x / 2, row));
        // Tested before damage, since reading past the end can also make a code look damaged. A
        // macroblock is whole only after its lower blocks: an overrun at x = 5 leaves two in the
        // lower row, but none in the upper.
        if (codes_.reader().overrun()) return y == 2 * row ? 0 : x / 2;
        if (!is_whole) return CodeReader::kDamaged;
      }
    }
    return columns_ / 2;
  }

  const BitReader& reader() const { return codes_.reader(); }

 private:
  Summary x8_get_pred(int x, int y) const;
  bool decode_luma(int x, int y);
  bool decode_chroma(int mb_x, int mb_y);
  int qwmv8td_x8_dec_blk(const Plan& plan, const Surroundings& around, const DcQuantiser& quantiser);

  // Shared by all blocks in turn; x8_idct_blk leaves it clear for the next one.
  mpeg4part2::Block block_;
  CodeReader codes_;
  const Frame& frame_;
  int columns_;
  int quantiser_;
  bool has_loop_filter_;
  DcQuantiser luma_dc_;
  // Its step equals the quantiser up to 4 and is coarser beyond: 8 gives 8 + (11 >> 3) = 9.
  DcQuantiser chroma_dc_;
  Summary summaries_[2][kMaxBlockColumns] = {};  // Of the latest even and odd row.
};

// The row above has the other parity. In the current row only the entries left of x are fresh; the
// rest are still from two rows up. Along the top and left borders the one usable neighbour gives
// the count, and its side gives the trend.
VORLEX_INLINE Summary qwmv8td_x8::x8_get_pred(int x, int y) const {
  constexpr Summary kOfFirstBlock = {16, kNoTrend};
  const Summary* row = summaries_[y & 1];
  const Summary* row_above = summaries_[~y & 1];
  if (y == 0) return x == 0 ? kOfFirstBlock : Summary{row[x - 1].ac_count, kHorizontalTrend};
  if (x == 0) return {row_above[0].ac_count, kVerticalTrend};

  // The corner's count matters only where x and y share a set bit: at (3, 2) it does, at (1, 2) it
  // does not.
  const Summary left = row[x - 1];
  const Summary above = row_above[x];
  const Summary corner = row_above[x - 1];
  // The format tests the whole coordinates, not their lowest bits.
  const uint8_t count = std::min({left.ac_count, above.ac_count, (x & y) != 0 ? corner.ac_count : above.ac_count});

  constexpr int kMaxQuantiserForCorner = 12;
  constexpr Trend kByCorner[] = {kNoTrend, kHorizontalTrend, kVerticalTrend};
  constexpr Trend kBySides[3][3] = {{kNoTrend, kVerticalTrend, kNoTrend},
                                    {kNoTrend, kVerticalTrend, kHorizontalTrend},
                                    {kHorizontalTrend, kHorizontalTrend, kHorizontalTrend}};
  // The sides disagree, so at a fine quantiser the corner decides: the trend is the one that the
  // corner does not have, or none if it has none. At a coarser quantiser kBySides makes this case
  // horizontal.
  if (left.trend == kVerticalTrend && above.trend == kHorizontalTrend && quantiser_ <= kMaxQuantiserForCorner) {
    return {count, kByCorner[corner.trend]};
  }
  return {count, kBySides[left.trend][above.trend]};
}

// Returns the number of ACs, or CodeReader::kDamaged.
VORLEX_INLINE int qwmv8td_x8::qwmv8td_x8_dec_blk(const Plan& plan, const Surroundings& around,
                                                 const DcQuantiser& quantiser) {
  const Orientation orientation = plan.ac.orientation;
  const Dc dc = codes_.x8_get_dc_rlf(plan.dc_class);
  const int ac_count = dc.has_ac ? codes_.x8_vld_coef_ac(plan.ac, block_) : 0;
  if (ac_count == CodeReader::kDamaged) return ac_count;

  const bool has_small_dc = std::abs(dc.level) <= 1;
  bool is_only_predicted = false;
  // A correction of at most one level goes straight into the flat value, without a transform.
  // is_only_predicted stays false here even for level 0, so the edges are still filtered.
  if (plan.is_flat && has_small_dc && !dc.has_ac) {
    x8_put_pel(quantiser.correct(flat_value_of(around), dc.level), plan.samples);
  } else {
    plan.is_flat ? x8_put_pel(flat_value_of(around), plan.samples) : qwmv8t_x8_sc(around, orientation, plan.samples);
    is_only_predicted = dc.level == 0 && !dc.has_ac;
    if (!is_only_predicted) {
      // The picture's first block has no real samples around it from which a DC could rise, so it
      // is not lifted.
      const bool is_lifted = !has_small_dc && !(plan.borders.left && plan.borders.top);
      x8_idct_blk(dc.level * quantiser.step, dc.has_ac, is_lifted ? lifting_of(orientation) : Lifting::kNone, block_,
                  plan.samples);
    }
  }

  if (has_loop_filter_) {
    // A bare prediction leaves no step at the edge that it continues.
    const auto continues = [=](Orientation way) {
      return is_only_predicted && (orientation == kSmooth || orientation == way);
    };
    // A vertical prediction continues the block above and a horizontal one the block to the left;
    // a smooth one continues both.
    if (!plan.borders.top && !continues(kVertical)) qwmv8t_x8_df_hor(plan.samples, quantiser_);
    if (!plan.borders.left && !continues(kHorizontal)) qwmv8t_x8_df_ver(plan.samples, quantiser_);
  }
  return ac_count;
}

VORLEX_INLINE bool qwmv8td_x8::decode_luma(int x, int y) {
  constexpr int kMinWeightedRank = 3;
  constexpr int kMinSurprisingRank = 5;
  const Plane samples = frame_.plane(0).at(x * kBlockSide, y * kBlockSide);
  const Borders borders = {.left = x == 0, .top = y == 0, .right = x == columns_ - 1};
  const Summary expected = x8_get_pred(x, y);
  const Surroundings around = x8_setup_comp(samples, borders);
  const int range = range_of(around);
  const bool is_flat = range <= kMaxFlatRange;
  const Trend trend = is_flat || range < quantiser_ ? kNoTrend : expected.trend;

  int rank = 0;
  Orientation orientation = borders.left || borders.top ? kSmooth : kBlends[trend];
  // Away from the borders, with quantiser 10 and a vertical trend expected, a range of 9 gives
  // kSmooth and 15 gives kBlendDownColumns. From 20 on the orientation is coded, and rank 0 is
  // kVertical. At quantiser 1 a range of 2 is flat and yet coded, with the table's row for no
  // trend.
  if (range >= 2 * quantiser_) {
    rank = codes_.x8_get_orient_vlc();
    orientation = static_cast<Orientation>(qwmv8td_x8_orient_pred_tbl[trend][rank]);
  }

  AcCoding ac = {kFurtherAc, CodeReader::kNoSwitch, rank >= kMinWeightedRank, orientation};
  // A rank of 5 or more sets the neighbours' AC count aside. Otherwise a count of 0 or 1 keeps
  // kFurtherAc without a switch.
  if (rank >= kMinSurprisingRank) {
    ac.first_class = kSurprisingAc;
  } else if (expected.ac_count > 1) {
    ac.first_class = kExpectedAc;
    ac.switch_count = expected.ac_count;
  }
  const DcClass dc_class = expected.ac_count != 0 ? kBusyLumaDc : kQuietLumaDc;
  const int ac_count = qwmv8td_x8_dec_blk({samples, borders, is_flat, dc_class, ac}, around, luma_dc_);
  // Also written for a damaged block, but no later block reads it, as the picture then ends.
  summaries_[y & 1][x] = {static_cast<uint8_t>(ac_count), trend_of(orientation)};
  return ac_count != CodeReader::kDamaged;
}

// Chroma follows the first luma block of its macroblock.
bool qwmv8td_x8::decode_chroma(int mb_x, int mb_y) {
  const Borders borders = {.left = mb_x == 0, .top = mb_y == 0, .right = 2 * mb_x + 2 == columns_};
  // This runs during the odd luma row, so the even row's summaries still belong to this
  // macroblock. Along the top only the left side can exist, so horizontal wins there, in the
  // corner too.
  const Trend trend = borders.top ? kHorizontalTrend : borders.left ? kVerticalTrend : summaries_[0][2 * mb_x].trend;
  for (int plane = 1; plane <= 2; ++plane) {
    const Plane samples = frame_.macroblock(plane, mb_x, mb_y);
    const Surroundings around = x8_setup_comp(samples, borders);
    const int range = range_of(around);
    const bool is_flat = range <= kMaxFlatRange;
    const Orientation orientation = is_flat || range < chroma_dc_.step ? kSmooth : kStraights[trend];
    const AcCoding ac = {kChromaAc, CodeReader::kNoSwitch, true, orientation};
    if (qwmv8td_x8_dec_blk({samples, borders, is_flat, kChromaDc, ac}, around, chroma_dc_) == CodeReader::kDamaged)
      return false;
  }
  return true;
}

}  // namespace

bool qwmv8td_dec_frm_x8(BitReader& reader, int quantiser, bool has_loop_filter, const Frame& frame) {
  const auto [columns, rows] = frame.macroblocks();
  qwmv8td_x8 decoder(reader, quantiser, has_loop_filter, frame);
  for (int row = 0; row < rows; ++row) {
    const int whole = decoder.decode_macroblock_row(row);
    if (whole == CodeReader::kDamaged) return false;
    // Short data is not an error. With 10 columns, 3 whole macroblocks in row 2 make everything
    // from macroblock 23 on grey, including blocks already decoded in part.
    if (whole < columns) {
      frame.fill_grey(row * columns + whole, rows * columns);
      break;
    }
  }
  // Assigned only on success, so a damaged picture does not move the caller's reader.
  reader = decoder.reader();
  return true;
}

}  // namespace vorlex::wmv8::x8
