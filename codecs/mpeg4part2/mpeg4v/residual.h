// The coefficients of an intra block (ISO/IEC 14496-2 7.4.1), dequantised as they are read.
#pragma once

#include "codecs/mpeg4part2/mpeg4v/prediction.h"
#include "codecs/mpeg4part2/scan_tables.h"

namespace vorlex::mpeg4v {

using mpeg4part2::Scan;

// The DC differential. False for a bad code or marker bit.
VORLEX_INLINE bool vld_coef_dc(BitReader& reader, int block, int16_t& differential) {
  constexpr int kLongestWithoutMarker = 8;
  const PrefixCode& code = block < mpeg4part2::kLumaBlocks ? kLumaDcSize : kChromaDcSize;
  reader.refill();
  const int size = PrefixCode{code.entries, kDcSizeRootBits}.read_ready(reader);
  if (size < 0) return false;
  // The upper half of the values stand for themselves, the lower half for the negative ones.
  const int negative = static_cast<int>(~static_cast<intptr_t>(reader.window()) >> (BitReader::kWordBits - 1));
  differential = static_cast<int16_t>(reader.read(size) - (negative & ((1 << size) - 1)));
  return size <= kLongestWithoutMarker || reader.read_flag();
}

// What follows the escape code of table B-16, and that of the reversible code.
Coefficient vld_coef_esc(BitReader& reader);
Coefficient vld_coef_esc_rvlc(BitReader& reader);

// By scan position, the index in a Block and, in the byte above, the place in a Predictor.
// Over the positions of a PaddedScan.
using PlacedScan = std::array<uint16_t, 4 * Block::kSize>;

constexpr PlacedScan with_places(const Scan& scan) {
  PlacedScan placed = {};
  for (int position = 0; position < 4 * Block::kSize; ++position) {
    const int index = mpeg4part2::padded(scan)[position];
    placed[position] = static_cast<uint16_t>(index | Predictor::kPlaces[index] << 8);
  }
  return placed;
}

inline constexpr PlacedScan kPlacedZigzagScan = with_places(mpeg4part2::kZigzagScan);
inline constexpr PlacedScan kPlacedHorizontalScan = with_places(mpeg4part2::kHorizontalScan);
inline constexpr PlacedScan kPlacedVerticalScan = with_places(mpeg4part2::kVerticalScan);

// Puts coefficients into a block, and notes the levels that its neighbours will need.
template <class Quantiser>
struct BlockSink {
  Block* block;
  Predictor* predictor;
  const PlacedScan* scan;
  Quantiser quantiser;

  VORLEX_INLINE void put(int position, int level) const {
    const int index = (*scan)[position] & 255;
    predictor->values[(*scan)[position] >> 8] = static_cast<int16_t>(level);
    (*block)[index] = static_cast<int16_t>(quantiser.ordinary(index, level));
  }

  VORLEX_INLINE void put_any(int position, int level) const {
    const int index = (*scan)[position] & 255;
    predictor->values[(*scan)[position] >> 8] = static_cast<int16_t>(level);
    (*block)[index] = static_cast<int16_t>(quantiser.any(index, level));
  }
};

// Reads the blocks of a macroblock one after another, with what the loop over codes reads with set up once.
template <class Quantiser>
class BlockCodes : public mpeg4part2::BlockCodes<Coefficient (*)(BitReader&), BlockSink<Quantiser>> {
 public:
  BlockCodes(BitReader& reader, Quantiser quantiser)
      : mpeg4part2::BlockCodes<Coefficient (*)(BitReader&), BlockSink<Quantiser>>(
            reader, kFlatMidRateIntra, vld_coef_esc, nullptr, nullptr, nullptr, quantiser) {}

  // These read from scan position `first` on. False for a bad code or position.
  VORLEX_INLINE bool vld_coef_ac(int first, Block& block, Predictor& predictor, const PlacedScan& scan) {
    this->sink().block = &block;
    this->sink().predictor = &predictor;
    this->sink().scan = &scan;
    return this->read(first);
  }
};

template <class Quantiser>
__attribute__((noinline)) bool vld_coef_ac_rvlc(BitReader& reader, int first, const BlockSink<Quantiser>& sink) {
  for (int position = first;; ++position) {
    const RunLevel code = {kReversibleTcoef.read(reader)};
    if (code.symbol == kNoSymbol) return false;
    const Coefficient coefficient =
        code.symbol == RunLevel::kEscape
            ? vld_coef_esc_rvlc(reader)
            : Coefficient{code.last(), code.run(), mpeg4part2::with_sign(code.level(), -reader.read(1))};
    position += coefficient.run;
    if (position >= Block::kSize) return false;
    sink.put_any(position, coefficient.level);
    if (coefficient.last) return true;
  }
}

}  // namespace vorlex::mpeg4v
