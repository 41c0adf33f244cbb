// The exported macroblock layer of MPEG-4 Visual, one step at a time over the macroblock buffer.
#include "codecs/mpeg4part2/h263/residual.h"
#include "codecs/mpeg4part2/macroblock_buffer.h"
#include "codecs/mpeg4part2/mpeg4v/decoder.h"
#include "codecs/mpeg4part2/mpeg4v/quantiser.h"
#include "vorlex/mpeg4v.h"

using namespace vorlex;
using namespace vorlex::mpeg4part2;
using namespace vorlex::mpeg4v;

// The steps below address `blocks` through buffer_offset() and kBufferStride, and callers share
// the record's layout, so a change to either has to stop the build.
static_assert(sizeof(qmp4vtd_core::blocks) == kBufferSize * sizeof(int16_t) && sizeof(qmp4vtd_core) == 1944);

namespace {

enum MacroblockType : uint8_t { kIntra = 16, kIntraWithDquant = 18 };

// Runs one read of either reader and copies the result into the caller's record. Setting `core`
// lets the reader list levels, positions and counts while it decodes; the remaining fields are
// filled here, and only after a successful read. Success gives 0, anything else the number of the
// outcome.
template <class Reader>
int32_t read_into(qmp4vtd_core& core, Reader& reader, Outcome (Reader::*read)(Macroblock&)) {
  Macroblock macroblock;
  macroblock.core = &core;
  // A call after the last macroblock counts as damage, not as the end of data.
  const Outcome outcome = reader.is_complete() ? Outcome::kDamaged : (reader.*read)(macroblock);
  if (outcome == Outcome::kDamaged) reader.stop();
  if (outcome != Outcome::kRead) return static_cast<int32_t>(outcome);
  const MacroblockHeader& header = macroblock.header;
  // `first` is where a block's entries begin in the flat lists, the sum of the counts before it:
  // with counts of 3 and 2, block 2 begins at entry 5.
  for (int block = 0, first = 0; block < kBlocksPerMacroblock; first += core.counts[block++]) {
    store_block(macroblock.blocks[block], core.blocks + buffer_offset(block));
    // AC prediction can add coefficients that were not coded, so a block that uses it does not
    // count as DC only. The count is tested first, because a block without entries has no position
    // of its own to look at.
    core.dc_only[block] = core.counts[block] == 1 && core.positions[first] == 0 && !header.has_ac_prediction ? 1 : 0;
  }
  core.index = static_cast<uint16_t>(macroblock.index);
  core.column = static_cast<uint8_t>(macroblock.column);
  core.row = static_cast<uint8_t>(macroblock.row);
  core.dc_scalers[0] = luma_dc_scaler(header.quant);
  core.dc_scalers[1] = chroma_dc_scaler(header.quant);
  core.type = header.has_dquant ? kIntraWithDquant : kIntra;
  core.intra = 1;
  core.quant = header.quant;
  core.pattern = header.pattern;
  core.ac_pred_flag = header.has_ac_prediction ? 1 : 0;
  return 0;
}

// Replaces each coefficient of a block, from raster position `first` on, with `dequantise(position, level)`.
template <class Dequantise>
void dequantise_block(int16_t* block, int first, Dequantise dequantise) {
  for (int i = first; i < Block::kSize; ++i) {
    // The block lies in a wider buffer, so raster position 10, which is row 1 and column 2, is
    // found at kBufferStride + 2.
    const int place = i / Block::kSide * kBufferStride + i % Block::kSide;
    block[place] = static_cast<int16_t>(dequantise(i, block[place]));
  }
}

}  // namespace

int32_t qmp4vtd_vld_head_vop(void* context, const uint8_t* data, int32_t size) {
  auto* decoder = find_context<qmp4vtd_ctx>(context);
  // The size is tested while it is still signed, since a negative one would become huge as size_t.
  if (decoder == nullptr || data == nullptr || size < 1) return VORLEX_ERR_INVALID;
  return decoder->find_picture({data, static_cast<size_t>(size)});
}

int32_t qmp4vtd_vld_head_svh(void* context, const uint8_t* data, int32_t size) {
  auto* decoder = find_context<qmp4vtd_ctx>(context);
  if (decoder == nullptr || data == nullptr || size < 1) return VORLEX_ERR_INVALID;
  return decoder->short_header().vld_head_svh({data, static_cast<size_t>(size)}) ? VORLEX_OK : VORLEX_ERR_DECODE;
}

int32_t qmp4vtd_vld_mb_ip_vop(void* context, qmp4vtd_core* core) {
  auto* decoder = find_context<qmp4vtd_ctx>(context);
  // The layer decides which of the two macroblock calls applies, as a partitioned packet keeps its
  // headers apart from its coefficients. The wrong call reads nothing.
  if (decoder == nullptr || decoder->layer().is_partitioned) return QMP4VTD_ERR_MACROBLOCK;
  return read_into(*core, decoder->macroblocks(), &MacroblockReader::vld_mb_ip_vop<NoQuantiser>);
}

int32_t qmp4vtd_vld_mb_dp(void* context, qmp4vtd_core* core) {
  auto* decoder = find_context<qmp4vtd_ctx>(context);
  if (decoder == nullptr || !decoder->layer().is_partitioned) return QMP4VTD_ERR_MACROBLOCK;
  return read_into(*core, decoder->macroblocks(), &MacroblockReader::vld_mb_dp<NoQuantiser>);
}

int32_t qmp4vtd_vld_mb_svh(void* context, qmp4vtd_core* core) {
  auto* decoder = find_context<qmp4vtd_ctx>(context);
  if (decoder == nullptr) return QMP4VTD_ERR_MACROBLOCK;
  const int32_t result = read_into(*core, decoder->short_header(), &ShortHeaderReader::vld_mb_svh);
  // Written whatever the result of the read, because the short header uses one fixed DC step for
  // luma and chroma.
  core->dc_scalers[0] = core->dc_scalers[1] = h263::kIntraDcStep;
  return result;
}

// `next` runs on across the blocks, since their levels form one list. Places that are not listed
// keep what the buffer holds. The DC is scaled last, once its level is in place.
void qmp4vtd_acdc_mb_zz_intra_only(qmp4vtd_core* core) {
  for (int block = 0, next = 0; block < kBlocksPerMacroblock; ++block) {
    int16_t* to = core->blocks + buffer_offset(block);
    for (int i = 0; i < core->counts[block]; ++i, ++next) {
      to[qmp4vt_tbl_iscan_zig[core->positions[next] % Block::kSize]] = core->levels[next];
    }
    to[0] = clamp_coefficient(h263::kIntraDcStep * to[0]);
  }
}

void qmp4vtd_recon(void* context, const qmp4vtd_core* core) {
  const auto* decoder = find_context<qmp4vtd_ctx>(context);
  if (decoder == nullptr) return;
  const Frame& frame = decoder->frame();
  // The position comes from the caller's record, so one outside the frame is ignored before an
  // address is formed from it.
  if (core->column >= frame.macroblocks().width || core->row >= frame.macroblocks().height) return;
  copy_out(core->blocks, kMacroblockSide, frame.macroblock(0, core->column, core->row));
  for (const int plane : {1, 2}) {
    // Planes 1 and 2 take blocks 4 and 5, which follow the four luma blocks.
    copy_out(core->blocks + buffer_offset(kLumaBlocks + plane - 1), Block::kSide,
             frame.macroblock(plane, core->column, core->row));
  }
}

void qmp4vt_dq_mb_h263(int16_t* blocks, int32_t quant, int32_t intra) {
  const H263Quantiser quantiser(quant, {});
  for (int block = 0; block < kBlocksPerMacroblock; ++block) {
    // The intra DC has a scaler of its own, so an intra block starts at position 1 and any other
    // at 0.
    dequantise_block(blocks + buffer_offset(block), intra != 0 ? 1 : 0,
                     [quantiser](int position, int level) { return quantiser.any(position, level); });
  }
}

void qmp4vt_dq_mb_mpeg(int16_t* blocks, int32_t quant, int32_t intra, const uint8_t* dc_only, const uint16_t* matrix) {
  const auto dequantise = [=](int position, int level) {
    // For level -3, weight 16 and quantiser 5, intra gives 6 * 16 * 5 >> 4 = 30, so -30; otherwise
    // 7 * 16 * 5 >> 4 = 35, so -35. The shift works on the magnitude, which rounds towards zero.
    const int64_t doubled = 2 * std::abs(level) + (intra == 0 && level != 0 ? 1 : 0);
    // The product can exceed 32 bits, so it is formed in 64 and limited before it is narrowed.
    const int magnitude = static_cast<int>(std::min<int64_t>(doubled * matrix[position] * quant >> 4, INT16_MAX));
    return clamp_coefficient(level < 0 ? -magnitude : magnitude);
  };
  for (int block = 0; block < kBlocksPerMacroblock; ++block) {
    if (dc_only[block] == 0) dequantise_block(blocks + buffer_offset(block), 1, dequantise);
  }
}

void qmp4vt_idct_mb(int16_t* blocks, int32_t pattern, const uint8_t* dc_only, int32_t all) {
  // A nonzero `all` overrides the pattern, so that uncoded blocks are transformed too.
  idct_blocks_in_buffer(blocks, all != 0 ? kAllBlocks : pattern, dc_only);
}

void qmp4vt_idct_blk_in_mb_dc_only(int16_t* block) { idct_in_buffer(block, true); }
