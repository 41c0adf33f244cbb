// The coefficients of a block (ITU-T H.263 5.4), dequantised as they are read.
#pragma once

#include <type_traits>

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

// Reads what follows the escape code, from a BitReader or from the window of a loop over codes.
template <class Reader>
VORLEX_INLINE Coefficient read_escape(Reader& reader, Escape form) {
  const int level_bits = form != Escape::kSorenson ? 8 : reader.read_flag() ? 11 : 7;
  Coefficient coefficient = {reader.read_flag(), reader.read(6), reader.read_signed(level_bits)};
  if (form == Escape::kExtended && coefficient.level == -128) [[unlikely]] {
    const int low = reader.read(5);
    coefficient.level = reader.read_signed(6) * 32 + low;
  }
  return coefficient;
}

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
  Block* block;
  const PaddedScan& scan;
  const int16_t* scaled;  // By level.
  QuantiserStep quantiser;

  static const int16_t* scaled_of(int quant, bool advanced_intra) {
    return (advanced_intra ? mpeg4part2::kScaledWithoutOffset : mpeg4part2::kScaledLevels)[quant].at();
  }

  static QuantiserStep quantiser_of(int quant, bool advanced_intra) {
    return advanced_intra ? QuantiserStep{2 * quant, 0} : QuantiserStep::of(quant);
  }

  VORLEX_INLINE void set_quant(int quant, bool advanced_intra) {
    scaled = scaled_of(quant, advanced_intra);
    quantiser = quantiser_of(quant, advanced_intra);
  }

  // No ordinary code reaches the limits of a coefficient.
  VORLEX_INLINE void put(int position, int level) const { (*block)[scan[position]] = scaled[level]; }

  VORLEX_INLINE void put_any(int position, int level) const {
    (*block)[scan[position]] = mpeg4part2::clamp_coefficient(quantiser.dequantise(level));
  }
};

struct EscapeReader {
  Escape form;

  template <class Reader>
  VORLEX_INLINE Coefficient operator()(Reader& reader) const {
    return read_escape(reader, form);
  }
};

// Where they do not pay, the loop takes a code at a time.
using Pairs = std::conditional_t<run_level_detail::kPairsPay, TcoefPairs, run_level_detail::Unpaired>;

}  // namespace residual_detail

// Reads the blocks of a macroblock, one after another, with one quantiser at a time.
class BlockCodes
    : public mpeg4part2::BlockCodes<residual_detail::EscapeReader, residual_detail::BlockSink, residual_detail::Pairs> {
 public:
  // Annex I codes all coefficients of a block, with their own table.
  BlockCodes(BitReader& reader, int quant, Escape escape, bool advanced_intra, const PaddedScan& scan)
      : mpeg4part2::BlockCodes<residual_detail::EscapeReader, residual_detail::BlockSink, residual_detail::Pairs>(
            reader, advanced_intra ? kAdvancedIntraTcoef : kFlatMidRateInter, {escape}, nullptr, scan,
            residual_detail::BlockSink::scaled_of(quant, advanced_intra),
            residual_detail::BlockSink::quantiser_of(quant, advanced_intra)),
        advanced_intra_(advanced_intra) {
    pair_with(advanced_intra ? kAdvancedIntraPairs : kMidRateInterPairs);
  }

  void set_quant(int quant) { sink().set_quant(quant, advanced_intra_); }

  // The coefficients after INTRADC, or all those of an Annex I block. False for a bad code or position.
  [[nodiscard]] VORLEX_INLINE bool vld_coef(Block& block) {
    sink().block = &block;
    return read(advanced_intra_ ? 0 : 1);
  }

 private:
  bool advanced_intra_;
};

}  // namespace vorlex::h263
