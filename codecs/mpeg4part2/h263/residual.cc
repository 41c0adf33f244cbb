#include "codecs/mpeg4part2/h263/residual.h"

#include "codecs/mpeg4part2/h263/tables.h"

namespace vorlex::h263 {
namespace {

using namespace mpeg4part2;

struct BlockSink {
  Block& block;
  const PaddedScan& scan;
  const int16_t* scaled;  // By level.
  QuantiserStep quantiser;

  // No ordinary code reaches the limits of a coefficient.
  VORLEX_INLINE void put(int position, int level) const { block[scan[position]] = scaled[level]; }

  VORLEX_INLINE void put_any(int position, int level) const {
    block[scan[position]] = clamp_coefficient(quantiser.dequantise(level));
  }
};

struct EscapeReader {
  Escape form;

  VORLEX_INLINE Coefficient operator()(BitReader& reader) const { return read_escape(reader, form); }
};

}  // namespace

__attribute__((noinline)) Coefficient read_escape(BitReader& reader, Escape form) {
  const int level_bits = form != Escape::kSorenson ? 8 : reader.read_flag() ? 11 : 7;
  Coefficient coefficient = {reader.read_flag(), reader.read(6), reader.read_signed(level_bits)};
  if (form == Escape::kExtended && coefficient.level == -128) {
    const int low = reader.read(5);
    coefficient.level = reader.read_signed(6) * 32 + low;
  }
  return coefficient;
}

bool vld_coef(BitReader& reader, Block& block, int quant, Escape escape) {
  return read_coefficients(reader, kFlatMidRateInter, 1, EscapeReader{escape},
                           BlockSink{block, kPaddedZigzagScan, kScaledLevels[quant].at(), QuantiserStep::of(quant)});
}

bool vld_coef_aic(BitReader& reader, Block& block, int quant, Escape escape, const PaddedScan& scan) {
  return read_coefficients(reader, kAdvancedIntraTcoef, 0, EscapeReader{escape},
                           BlockSink{block, scan, kScaledWithoutOffset[quant].at(), {2 * quant, 0}});
}

}  // namespace vorlex::h263
