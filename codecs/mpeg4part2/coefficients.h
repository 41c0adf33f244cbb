// The loop over the coefficient codes of a block (TCOEF), for H.263, MPEG-4 Visual and RealVideo 1 and 2.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>

#include "codecs/mpeg4part2/block.h"
#include "codecs/shared/run_level.h"
#include "common/bit_reader.h"

namespace vorlex::mpeg4part2 {

// It runs past any block.
inline constexpr Coefficient kBadCoefficient = {.run = Block::kSize};

// `sign` is 0 or -1.
constexpr int with_sign(int magnitude, int sign) { return (magnitude ^ sign) - sign; }

constexpr int16_t clamp_coefficient(int value) {
  if (value >= kMinCoefficient && value <= kMaxCoefficient) [[likely]] {
    return static_cast<int16_t>(value);
  }
  return value < 0 ? kMinCoefficient : kMaxCoefficient;
}

// The uniform quantiser of ITU-T H.263 6.2.1.
struct QuantiserStep {
  int step;
  int offset;

  static constexpr QuantiserStep of(int quant) { return {2 * quant, (quant - 1) | 1}; }

  // For a magnitude that is not 0.
  constexpr int scale(int magnitude) const { return magnitude * step + offset; }

  // Not yet limited.
  int dequantise(int level) const { return level == 0 ? 0 : with_sign(scale(std::abs(level)), level >> 31); }
};

// QuantiserStep::scale of every level that an ordinary code can give, with its sign, by quantiser: in a loop over codes,
// one load in place of a multiply and the sign. at(level) takes -31 to 31.
struct ScaledLevels {
  static constexpr int kLargest = 31;

  const int16_t* at() const { return values + kLargest; }

  int16_t values[2 * kLargest + 1];
};

constexpr std::array<ScaledLevels, 32> scale_levels(bool with_offset) {
  std::array<ScaledLevels, 32> scaled = {};
  for (int quant = 0; quant < 32; ++quant) {
    const QuantiserStep step = {2 * quant, with_offset ? QuantiserStep::of(quant).offset : 0};
    for (int level = -ScaledLevels::kLargest; level <= ScaledLevels::kLargest; ++level) {
      const int scaled_level = level < 0 ? -step.scale(-level) : level > 0 ? step.scale(level) : 0;
      scaled[quant].values[level + ScaledLevels::kLargest] = static_cast<int16_t>(scaled_level);
    }
  }
  return scaled;
}

inline constexpr auto kScaledLevels = scale_levels(true);
inline constexpr auto kScaledWithoutOffset = scale_levels(false);  // ITU-T H.263 Annex I.

// Reads codes, from scan position `first` (0 to 63) on, until one is marked as the last. False for a bad code or
// position.
//
//   read_escape(reader)                    reads what follows the escape code and returns a Coefficient
//   sink.put(position, level)              takes an ordinary code, whose level is -27 to 27 but not 0; the position
//                                          may be up to 127 before the block fails (see read_run_levels)
//   sink.put_any(position, level)          takes an escaped one
template <class ReadEscape, class Sink>
VORLEX_INLINE bool read_coefficients(BitReader& stream, const FlatRunLevelCode& code, int first, ReadEscape read_escape,
                                     Sink&& sink) {
  const auto special = [&read_escape](BitReader& reader, FlatRunLevelCode::Entry entry) {
    if (entry.level() != 0) return read_signed_code(reader, entry);
    if (entry.bits() == 0) return kBadCoefficient;
    reader.skip(static_cast<int>(entry.bits()));
    return read_escape(reader);
  };
  return read_run_levels(stream, code, first, special, sink);
}

}  // namespace vorlex::mpeg4part2
