// The coefficients of a block (ITU-T H.263 5.4), dequantised as they are read.
#pragma once

#include "codecs/mpeg4part2/coefficients.h"
#include "codecs/mpeg4part2/scan_tables.h"

namespace vorlex::h263 {

using mpeg4part2::Block;
using mpeg4part2::PaddedScan;
using mpeg4part2::Scan;

// How an escape codes its level.
enum class Escape : uint8_t {
  kBaseline,  // 8 bits.
  kExtended,  // Annex T: -128 is followed by 11 bits.
  kSorenson,  // 7 or 11 bits.
};

// Reads what follows the escape code.
Coefficient read_escape(BitReader& reader, Escape form);

// The level of INTRADC, in which 255 stands for 128.
VORLEX_INLINE int read_intra_dc(BitReader& reader) {
  const int code = reader.read(8);
  return code == 255 ? 128 : code;
}

// What the level of INTRADC is multiplied by.
inline constexpr int kIntraDcStep = 8;

// The coefficients after INTRADC, and all those of an Annex I block. False for a bad code or position.
[[nodiscard]] bool vld_coef(BitReader& reader, Block& block, int quant, Escape escape);
[[nodiscard]] bool vld_coef_aic(BitReader& reader, Block& block, int quant, Escape escape, const PaddedScan& scan);

}  // namespace vorlex::h263
