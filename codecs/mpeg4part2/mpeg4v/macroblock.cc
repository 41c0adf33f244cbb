/*
 * Decodes the macroblocks of an intra VOP, one per call, from the place that start() was given. In
 * the plain layout each call reads a header and its coefficients; in the partitioned layout the
 * headers of a whole video packet are read first and then used one by one. Both paths end in
 * vld_coef_mb, which adds prediction and moves the position on. A packet header can move the
 * position forward over lost macroblocks, so callers must go by the index they get back and not by
 * counting calls. With NoQuantiser the coded levels are also listed in the core record.
 */
#include "codecs/mpeg4part2/mpeg4v/macroblock.h"

#include <numeric>

#include "codecs/mpeg4part2/h263/macroblock.h"
#include "codecs/mpeg4part2/mpeg4v/quantiser.h"
#include "codecs/mpeg4part2/mpeg4v/residual.h"

namespace vorlex::mpeg4v {
namespace {

using namespace mpeg4part2;
using h263::Mcbpc;

constexpr CodeWord kMcbpcStuffing = "000000001";
// Separates the DC part of a packet from the ac_pred_flag and cbpy part.
constexpr CodeWord kDcMarker = "1101011000000000001";

VORLEX_INLINE bool is_next(BitReader& reader, CodeWord word) { return reader.peek(word.length) == word.bits; }

VORLEX_INLINE void skip_mcbpc_stuffing(BitReader& reader) {
  while (is_next(reader, kMcbpcStuffing)) reader.skip_ready(kMcbpcStuffing.length);
}

// Moves the quantiser on, and settles how the DC is coded: by the quantiser before the change, unless there was none.
VORLEX_INLINE bool read_quant(BitReader& reader, int mcbpc, bool is_first, Vop& vop, MacroblockHeader& header) {
  const int previous = vop.quant;
  header.has_dquant = (mcbpc & Mcbpc::kHasDquant) != 0;
  if (header.has_dquant) vop.quant = h263::clamp_quant(previous + h263::kDquant[reader.read(2)]);
  header.quant = static_cast<uint8_t>(vop.quant);
  // With a threshold of 15, a step from 14 to 16 still leaves separate DC codes, as 14 counts. In
  // the picture's first macroblock the new value counts, so 16 would end them.
  header.has_dc_codes = (is_first ? vop.quant : previous) < vop.dc_threshold;
  return vop.quant != 0;
}

// ac_pred_flag and cbpy.
VORLEX_INLINE bool read_luma_pattern(BitReader& reader, MacroblockHeader& header) {
  header.has_ac_prediction = reader.read_flag();
  const int cbpy = h263::vld_cbpy(reader);
  // Luma bits go above the two chroma bits, which the caller has already set: cbpy 1010 with
  // chroma 01 gives 101001. A negative cbpy spoils the pattern, but the result is then false.
  header.pattern |= cbpy * 4;
  return cbpy >= 0;
}

VORLEX_INLINE const Scan& scan_of(const MacroblockHeader& header, Source source) {
  return !header.has_ac_prediction ? kZigzagScan : source.is_above ? kHorizontalScan : kVerticalScan;
}

VORLEX_INLINE const PlacedScan& placed_scan_of(const MacroblockHeader& header, Source source) {
  // Must choose as scan_of does, or the listed positions would not be those in which the codes
  // were read.
  return !header.has_ac_prediction ? kPlacedZigzagScan : source.is_above ? kPlacedHorizontalScan : kPlacedVerticalScan;
}

}  // namespace

void list_levels(qmp4vtd_core& core, int index, const Block& block, const Scan& scan, std::optional<int> dc) {
  // The start is the sum of the earlier counts, so blocks have to be listed in order from 0.
  const int first = std::accumulate(core.counts, core.counts + index, 0);
  int end = first;
  for (int position = 0; position < Block::kSize; ++position) {
    // A DC with its own code is listed even when it is 0, and its value comes from `dc`, not from
    // the block.
    const bool is_own_dc = position == 0 && dc.has_value();
    if (!is_own_dc && block[scan[position]] == 0) continue;
    core.levels[end] = static_cast<int16_t>(is_own_dc ? dc.value_or(0) : block[scan[position]]);
    core.positions[end++] = position;
  }
  core.counts[index] = end - first;
}

void mark_avail_of_neighbor(qmp4vtd_core& core, int column, int columns, int in_packet) {
  // A neighbour counts if it exists and lies in the same packet. With 11 columns, the macroblock
  // at column 0 that is 11 after the packet's start has one above (distance 11, bit 0) and one
  // above right (distance 10, bit 3), which gives 9.
  const auto bit = [in_packet](bool exists, int distance) { return exists && distance <= in_packet ? 1 : 0; };
  core.neighbours = bit(true, columns) | bit(column > 0, 1) << 1 | bit(column > 0, columns + 1) << 2 |
                    bit(column < columns - 1, columns - 1) << 3;
}

bool MacroblockReader::allocate(Size macroblocks, bool partitioned) {
  columns_ = macroblocks.width;
  // With the index at the count there is nothing to read until start() sets it to 0.
  index_ = count_ = macroblocks.width * macroblocks.height;
  return predictors_.allocate(columns_) && (!partitioned || partition_.allocate(count_));
}

void MacroblockReader::reset() {
  predictors_.reset();
  partition_.reset();
  index_ = count_ = 0;
}

void MacroblockReader::start(const BitReader& reader, const Layer& layer, const Vop& vop) {
  reader_ = reader;
  // Kept by address, so the layer must outlive the reading of the picture. The VOP is a copy,
  // because its quantiser changes from macroblock to macroblock.
  layer_ = &layer;
  vop_ = vop;
  partition_end_ = packet_start_ = index_ = column_ = row_ = 0;
}

// Whether stuffing and sixteen zeros come next, which is also so at the end of the data.
VORLEX_INLINE bool MacroblockReader::may_be_at_resync_marker() {
  // Macroblock stuffing can stand before a marker and would hide it from the comparison.
  skip_mcbpc_stuffing(reader_);
  const Stuffing stuffing(reader_);
  return reader_.peek(stuffing.length + 16) == stuffing.bits << 16;
}

// Starts a video packet, if it is a resync marker that comes next.
bool MacroblockReader::read_packet_header() {
  const int length = Stuffing(reader_).length + kResyncMarkerBits;
  // The marker's last bit is a one. If it is 0, no packet starts here and nothing is consumed.
  if ((reader_.peek_long(length) & 1) == 0) return true;
  reader_.skip_long(length);
  const int first = qmp4vtd_vld_head_vp(reader_, *layer_, count_, vop_);
  // Catches the -1 of a bad header as well as a packet that goes back over macroblocks already
  // decoded. A jump forward is allowed and leaves a gap.
  if (first < index_) return false;
  index_ = packet_start_ = first;
  column_ = first % columns_;
  row_ = first / columns_;
  return true;
}

template <class Quantiser, bool kPartitioned>
VORLEX_INLINE Outcome MacroblockReader::vld_coef_mb(Macroblock& macroblock) {
  const MacroblockHeader& header = macroblock.header;
  const int quant = header.quant;
  const int first = header.has_dc_codes ? 1 : 0;
  const Quantiser quantiser(quant, layer_->intra_matrix);
  // The distance from the packet's start goes along, since prediction must not reach into another
  // packet.
  const Neighbourhood around = predictors_.advance(column_, index_ - packet_start_);
  // Starts as the coded blocks and gains those that get coefficients from prediction alone.
  unsigned ac_pattern = header.pattern;
  constexpr bool kFillsCore = std::is_same_v<Quantiser, NoQuantiser>;
  if constexpr (kFillsCore) mark_avail_of_neighbor(*macroblock.core, column_, columns_, index_ - packet_start_);
  BlockCodes<Quantiser> codes(reader_, quantiser);

#pragma GCC unroll 6
  for (int index = 0; index < kBlocksPerMacroblock; ++index) {
    Block& block = macroblock.blocks[index];
    Predictor& own = around.own->blocks[index];
    int16_t& dc = own.values[Predictor::kDc];
    const Source source = around.source_of(index);
    // Cleared before the DC is read, because `dc` refers to a value inside `own`.
    own = {{0}};
    if (header.has_dc_codes) {
      if constexpr (kPartitioned) {
        dc = header.dc[index];
      } else if (!vld_coef_dc(reader_, index, dc)) {
        return Outcome::kDamaged;
      }
    }
    if ((header.pattern & pattern_bit(index)) != 0) {
      const PlacedScan& scan = placed_scan_of(header, source);
      const bool sound = kPartitioned && layer_->has_reversible_codes
                             ? vld_coef_ac_rvlc<Quantiser>(reader_, first, {&block, &own, &scan, quantiser})
                             : codes.vld_coef_ac(first, block, own, scan);
      if (!sound) return Outcome::kDamaged;
    }
    if constexpr (kFillsCore) {
      // Has to come before prediction and DC reconstruction, which overwrite the coded values.
      list_levels(*macroblock.core, index, block, scan_of(header, source),
                  first != 0 ? std::optional<int>(dc) : std::nullopt);
    }
    if (header.has_ac_prediction && predict_ac(source, quant, quantiser, own, block)) ac_pattern |= pattern_bit(index);
    // The reconstructed DC goes into the predictor as well, so later blocks predict from the final
    // value and not from the coded difference.
    block[0] = dc = kDcScalers[quant][index < kLumaBlocks ? 0 : 1].reconstruct(dc, source.predictor->dc());
    own.values[Predictor::kQuant] = static_cast<int16_t>(quant);
  }
  // One test covers the whole macroblock and comes before the position moves, so one that ran past
  // the end is not reported as read.
  if (reader_.overrun()) return Outcome::kDamaged;

  macroblock.ac_pattern = ac_pattern;
  macroblock.index = index_++;
  macroblock.column = column_;
  macroblock.row = row_;
  if (++column_ == columns_) {
    column_ = 0;
    ++row_;
  }
  return Outcome::kRead;
}

template <class Quantiser>
Outcome MacroblockReader::vld_mb_ip_vop(Macroblock& macroblock) {
  reader_.refill();
  if (layer_->has_resync_markers && may_be_at_resync_marker()) [[unlikely]] {
    // Nothing but stuffing left means the data ended cleanly between two macroblocks.
    if (reader_.bits_left() == Stuffing(reader_).length) return Outcome::kEndOfData;
    if (!read_packet_header()) return Outcome::kDamaged;
  }
  MacroblockHeader& header = macroblock.header;
  const int mcbpc = h263::vld_mcbpc_i(reader_);
  header.pattern = mcbpc & Mcbpc::kChromaPattern;
  // The order of these calls is the order of the fields in the stream. A negative mcbpc stops the
  // chain before the pattern taken from it is used.
  if (mcbpc < 0 || !read_luma_pattern(reader_, header) || !read_quant(reader_, mcbpc, index_ == 0, vop_, header)) {
    return Outcome::kDamaged;
  }
  return vld_coef_mb<Quantiser, false>(macroblock);
}

// The first two partitions of a video packet.
bool MacroblockReader::vld_dp_i_vop_header() {
  if (may_be_at_resync_marker() && !read_packet_header()) return false;
  int end = index_;
  do {
    // Headers are stored by macroblock number, so vld_mb_dp finds them by index_ alone.
    MacroblockHeader& header = partition_[end];
    const int mcbpc = h263::vld_mcbpc_i(reader_);
    header.pattern = mcbpc & Mcbpc::kChromaPattern;
    if (mcbpc < 0 || !read_quant(reader_, mcbpc, end == 0, vop_, header)) return false;
    for (int block = 0; header.has_dc_codes && block < kBlocksPerMacroblock; ++block) {
      if (!vld_coef_dc(reader_, block, header.dc[block])) return false;
    }
    // Stuffing may precede the DC marker, so it must be gone before the loop looks for one.
    skip_mcbpc_stuffing(reader_);
  } while (++end < count_ && !is_next(reader_, kDcMarker));
  reader_.skip(kDcMarker.length);

  for (int index = index_; index < end; ++index) {
    if (!read_luma_pattern(reader_, partition_[index])) return false;
  }
  // Set after both partitions have been read, so headers of a damaged packet are not handed out.
  // If a packet covers 22 to 32, this is 33, and the call for 33 reads the next packet.
  partition_end_ = end;
  return true;
}

template <class Quantiser>
Outcome MacroblockReader::vld_mb_dp(Macroblock& macroblock) {
  if (index_ >= partition_end_ && !vld_dp_i_vop_header()) return Outcome::kDamaged;
  macroblock.header = partition_[index_];
  return vld_coef_mb<Quantiser, true>(macroblock);
}

// The template bodies are in this file, so each quantiser used elsewhere needs its line here.
template Outcome MacroblockReader::vld_mb_ip_vop<H263Quantiser>(Macroblock&);
template Outcome MacroblockReader::vld_mb_ip_vop<MpegQuantiser>(Macroblock&);
template Outcome MacroblockReader::vld_mb_ip_vop<NoQuantiser>(Macroblock&);
template Outcome MacroblockReader::vld_mb_dp<H263Quantiser>(Macroblock&);
template Outcome MacroblockReader::vld_mb_dp<MpegQuantiser>(Macroblock&);
template Outcome MacroblockReader::vld_mb_dp<NoQuantiser>(Macroblock&);

}  // namespace vorlex::mpeg4v
