// The coefficients of a block (ITU-T H.263 5.4), dequantised as they are read.
#pragma once

#include "codecs/mpeg4part2/coefficients.h"
#include "codecs/mpeg4part2/h263/tables.h"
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

namespace residual_detail {

using mpeg4part2::QuantiserStep;

struct BlockSink {
  Block& block;
  const PaddedScan& scan;
  const int16_t* scaled;  // By level.
  QuantiserStep quantiser;

  // No ordinary code reaches the limits of a coefficient.
  VORLEX_INLINE void put(int position, int level) const { block[scan[position]] = scaled[level]; }

  VORLEX_INLINE void put_any(int position, int level) const {
    block[scan[position]] = mpeg4part2::clamp_coefficient(quantiser.dequantise(level));
  }
};

struct EscapeReader {
  Escape form;

  VORLEX_INLINE Coefficient operator()(BitReader& reader) const { return read_escape(reader, form); }
};

}  // namespace residual_detail

// The coefficients after INTRADC, and all those of an Annex I block. False for a bad code or position.
[[nodiscard]] VORLEX_INLINE bool vld_coef(BitReader& reader, Block& block, int quant, Escape escape) {
  using namespace residual_detail;
  return mpeg4part2::read_coefficients(reader, kFlatMidRateInter, 1, EscapeReader{escape},
                           BlockSink{block, mpeg4part2::kPaddedZigzagScan, mpeg4part2::kScaledLevels[quant].at(),
                                     QuantiserStep::of(quant)});
}

[[nodiscard]] VORLEX_INLINE bool vld_coef_aic(BitReader& reader, Block& block, int quant, Escape escape,
                                              const PaddedScan& scan) {
  using namespace residual_detail;
  return mpeg4part2::read_coefficients(reader, kAdvancedIntraTcoef, 0, EscapeReader{escape},
                           BlockSink{block, scan, mpeg4part2::kScaledWithoutOffset[quant].at(), {2 * quant, 0}});
}

}  // namespace vorlex::h263
