/*
 * Parses an intra picture of baseline H.263: first its header, then one macroblock per call in
 * raster order. vld_head_svh() has to succeed first, as it sets the quantiser and the counts that
 * vld_mb_svh() divides by. Levels go unscaled into the blocks and, through list_levels(), to the
 * core.
 */
#include "codecs/mpeg4part2/mpeg4v/short_header.h"

#include "codecs/mpeg4part2/h263/headers.h"
#include "codecs/mpeg4part2/mpeg4v/quantiser.h"
#include "codecs/mpeg4part2/mpeg4v/residual.h"
#include "frontend/output/frame.h"

namespace vorlex::mpeg4v {

using namespace mpeg4part2;

bool ShortHeaderReader::vld_head_svh(Bytes unit) {
  constexpr int kStartMarker = 0x20;
  constexpr int kMaxGroups = 18;
  reader_ = BitReader(unit);
  // Cleared before the first check, so that a rejected header leaves a picture that is_complete()
  // reports as finished.
  group_start_ = index_ = count_ = 0;
  if (reader_.read(22) != kStartMarker) return false;
  reader_.skip(8);  // temporal_reference
  if (reader_.read(2) != 0b10) return false;
  reader_.skip(3);  // Split screen, document camera, freeze release.
  const Size macroblocks = macroblocks_of(h263::kSourceSizes[reader_.read(3)]);
  reader_.skip(1);  // picture_coding_type
  if (macroblocks.empty() || reader_.read(4) != 0) return false;
  quant_ = reader_.read(5);
  if (reader_.read_flag()) return false;
  h263::skip_extra_information(reader_);
  columns_ = macroblocks.width;
  // With 36 macroblock rows a group spans 2 of them; with 18 or fewer it spans one.
  group_size_ = columns_ * divide_up(macroblocks.height, kMaxGroups);
  count_ = columns_ * macroblocks.height;
  return true;
}

Outcome ShortHeaderReader::vld_mb_svh(Macroblock& macroblock) {
  // A group may come without a header. Then the quantiser runs on and group_start_ stays, so the
  // neighbours above still count as available.
  if (index_ > 0 && index_ % group_size_ == 0) {
    if (const std::optional<int> quant = h263::q263td_vld_head_gob(reader_)) {
      quant_ = *quant;
      group_start_ = index_;
    }
  }
  mark_avail_of_neighbor(*macroblock.core, index_ % columns_, columns_, index_ - group_start_);
  // The copy peeks at the code for has_dquant, and reader_ stays put for vld_mb_header() to read
  // the same bits.
  BitReader ahead = reader_;
  macroblock.header.has_dquant = (h263::vld_mcbpc_i(ahead) & h263::Mcbpc::kHasDquant) != 0;
  h263::MacroblockHeader header;
  if (!h263::vld_mb_header(reader_, {}, quant_, header) || quant_ == 0) return Outcome::kDamaged;

  const auto read_escape = [](BitReader& reader) { return h263::read_escape(reader, h263::Escape::kBaseline); };
  for (int index = 0; index < kBlocksPerMacroblock; ++index) {
    Block& block = macroblock.blocks[index];
    const int dc = h263::read_intra_dc(reader_);
    block[0] = static_cast<int16_t>(h263::kIntraDcStep * dc);
    // Nothing is predicted here, but the sink notes each level in a predictor and needs one to
    // write to.
    Predictor unused;
    const BlockSink<NoQuantiser> sink = {&block, &unused, &kPlacedZigzagScan, {quant_, block}};
    const bool is_coded = (header.pattern & pattern_bit(index)) != 0;
    if (is_coded && !read_coefficients(reader_, kFlatMidRateInter, 1, read_escape, sink)) return Outcome::kDamaged;
    list_levels(*macroblock.core, index, block, kZigzagScan, dc);
  }
  // One check covers all six blocks. index_ advances only after it, so a damaged macroblock is not
  // counted.
  if (reader_.overrun()) return Outcome::kDamaged;

  macroblock.header.pattern = static_cast<uint8_t>(header.pattern);
  macroblock.header.quant = static_cast<uint8_t>(quant_);
  macroblock.column = index_ % columns_;
  macroblock.row = index_ / columns_;
  macroblock.index = index_++;
  return Outcome::kRead;
}

}  // namespace vorlex::mpeg4v
