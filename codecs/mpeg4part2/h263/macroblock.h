// The syntax of an intra macroblock (ITU-T H.263 5.3).
#pragma once

#include <algorithm>

#include "codecs/mpeg4part2/h263/prediction.h"
#include "codecs/mpeg4part2/h263/residual.h"
#include "codecs/mpeg4part2/h263/tables.h"

namespace vorlex::h263 {

// The optional modes that shape an intra picture, and the dialects.
struct Tools {
  bool advanced_intra = false;   // Annex I.
  bool deblocking = false;       // Annex J.
  bool modified_quant = false;   // Annex T.
  bool sorenson_escape = false;  // It does not apply to Annex I blocks.
};

struct MacroblockHeader {
  unsigned pattern = 0;
  IntraMode mode = IntraMode::kDc;
};

// A symbol of kMcbpc after any stuffing, or kNoSymbol.
VORLEX_INLINE int vld_mcbpc_i(BitReader& reader) {
  int symbol = 0;
  do {
    symbol = kMcbpc.read(reader);
  } while (symbol == Mcbpc::kStuffing);
  return symbol;
}

// The pattern of an intra macroblock, or kNoSymbol.
VORLEX_INLINE int vld_cbpy(BitReader& reader) { return kCbpy.read(reader); }

constexpr int clamp_quant(int quant) { return std::clamp(quant, kMinQuant, kMaxQuant); }

VORLEX_INLINE void read_dquant(BitReader& reader, const Tools& tools, int& quant) {
  if (tools.modified_quant) {
    quant = reader.read_flag() ? quant + kModifiedDquant[reader.read(1)][quant] : reader.read(5);
  } else {
    quant += kDquant[reader.read(2)];
  }
  quant = clamp_quant(quant);
}

// DQUANT changes `quant`. False for a bad code.
VORLEX_INLINE bool vld_mb_header(BitReader& reader, const Tools& tools, int& quant, MacroblockHeader& header) {
  reader.refill();
  const int mcbpc = vld_mcbpc_i(reader);
  if (tools.advanced_intra && reader.read_flag()) {
    header.mode = reader.read_flag() ? IntraMode::kFromLeft : IntraMode::kFromAbove;
  }
  const int cbpy = vld_cbpy(reader);
  if ((mcbpc | cbpy) < 0) return false;
  header.pattern = cbpy << 2 | (mcbpc & Mcbpc::kChromaPattern);
  if ((mcbpc & Mcbpc::kHasDquant) != 0) read_dquant(reader, tools, quant);
  return true;
}

// Reads the six blocks. `read_dc(reader, block)` gives the level of a block's DC, where Annex I does not apply.
template <class ReadDc>
VORLEX_INLINE bool vld_coef_mb(BitReader& reader, const Tools& tools, int quant, MacroblockHeader header,
                               ReadDc&& read_dc, mpeg4part2::MacroblockCoefficients& blocks) {
  const Escape standard_escape = tools.modified_quant ? Escape::kExtended : Escape::kBaseline;
  const Escape escape = tools.sorenson_escape && !tools.advanced_intra ? Escape::kSorenson : standard_escape;
  BlockCodes codes(reader, quant, escape, tools.advanced_intra,
                   tools.advanced_intra ? padded_scan_of(header.mode) : mpeg4part2::kPaddedZigzagScan);
#pragma GCC unroll 6
  for (int index = 0; index < mpeg4part2::kBlocksPerMacroblock; ++index) {
    Block& block = blocks[index];
    if (index == mpeg4part2::kLumaBlocks && tools.modified_quant) codes.set_quant(chroma_quant(quant, true));
    if (!tools.advanced_intra) block[0] = static_cast<int16_t>(kIntraDcStep * read_dc(reader, index));
    if ((header.pattern & mpeg4part2::pattern_bit(index)) != 0 && !codes.vld_coef(block)) return false;
  }
  return true;
}

}  // namespace vorlex::h263
