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

// QuantiserStep::scale of every magnitude that an ordinary code can give, by quantiser: in a loop over codes, one load
// and one register in place of a multiply and two.
using ScaledMagnitudes = std::array<int16_t, 32>;

constexpr std::array<ScaledMagnitudes, 32> scale_magnitudes(bool with_offset) {
  std::array<ScaledMagnitudes, 32> scaled = {};
  for (int quant = 0; quant < 32; ++quant) {
    const QuantiserStep step = {2 * quant, with_offset ? QuantiserStep::of(quant).offset : 0};
    for (int magnitude = 1; magnitude < 32; ++magnitude) {
      scaled[quant][magnitude] = static_cast<int16_t>(step.scale(magnitude));
    }
  }
  return scaled;
}

inline constexpr auto kScaledMagnitudes = scale_magnitudes(true);
inline constexpr auto kScaledWithoutOffset = scale_magnitudes(false);  // ITU-T H.263 Annex I.

namespace coefficients_detail {

// More than any code takes with its escape and sign, so that a block of codes takes at most this many bytes.
inline constexpr int kBlockBytes = Block::kSize * 40 / 8;

template <bool kFar, class ReadEscape, class Sink>
VORLEX_INLINE bool read_codes(BitReader& stream, BitReader reader, const FlatRunLevelCode& code, int first,
                              ReadEscape& read_escape, Sink& sink) {
  const auto refill = [&reader] { kFar ? reader.refill_within() : reader.refill(); };
  for (int position = first;; ++position) {
    // A refill fills the whole window, so the next code is still there after one has been taken. Looking it up before
    // the next refill keeps that off the path from code to code.
    const FlatRunLevelCode::Entry entry = code.entries[reader.peek_ready(FlatRunLevelCode::kBits)];
    refill();
    if (entry.level() != 0) [[likely]] {
      const auto sign_on_top = static_cast<intptr_t>(reader.window() << (entry.length() - 1));
      reader.skip_ready(entry.length());
      position += entry.run();
      if (position >= Block::kSize) return false;
      sink.put(position, entry.level(), static_cast<int>(sign_on_top >> (BitReader::kWordBits - 1)));
      if (entry.last()) break;
    } else {
      if (entry.length() == 0) return false;
      reader.skip_ready(entry.length());
      stream = reader;  // The local's address is never taken, so that it stays in registers.
      const Coefficient coefficient = read_escape(stream);
      reader = stream;
      refill();
      position += coefficient.run;
      if (position >= Block::kSize) return false;
      sink.put_any(position, coefficient.level);
      if (coefficient.last) break;
    }
  }
  stream = reader;
  return true;
}

}  // namespace coefficients_detail

// Reads codes, from scan position `first` on, until one is marked as the last. False for a bad code or position.
//
//   read_escape(reader)                    reads what follows the escape code and returns a Coefficient
//   sink.put(position, magnitude, sign)    takes an ordinary code, whose magnitude is 1 to 27
//   sink.put_any(position, level)          takes an escaped one
//
// Far from the end of the data, the refills need not look for it.
template <class ReadEscape, class Sink>
VORLEX_INLINE bool read_coefficients(BitReader& stream, const FlatRunLevelCode& code, int first, ReadEscape read_escape,
                                     Sink&& sink) {
  using namespace coefficients_detail;
  BitReader reader = stream;
  reader.refill();
  return reader.has_bytes_ahead(kBlockBytes) ? read_codes<true>(stream, reader, code, first, read_escape, sink)
                                             : read_codes<false>(stream, reader, code, first, read_escape, sink);
}

}  // namespace vorlex::mpeg4part2
