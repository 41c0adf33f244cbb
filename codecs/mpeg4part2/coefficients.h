// The loop over the coefficient codes of a block (TCOEF), for H.263, MPEG-4 Visual and RealVideo 1 and 2.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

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

// QuantiserStep::scale of every level that an ordinary code can give, with its sign, by quantiser: in a loop over
// codes, one load in place of a multiply and the sign. at(level) takes -31 to 31.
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

// What reads fields as a BitReader does.
template <class Reader>
concept FieldReader = requires(Reader& reader) {
  reader.read(1);
  reader.read_flag();
  reader.read_signed(1);
};

// What the special entries of a FlatRunLevelCode stand for, with read_escape(reader) for what follows the escape code.
// Where read_escape takes any FieldReader, this does too.
template <class ReadEscape>
struct SpecialCodes {
  ReadEscape read_escape;

  template <FieldReader Reader>
  requires std::is_invocable_v<const ReadEscape&, Reader&> VORLEX_INLINE Coefficient
  operator()(Reader& reader, FlatRunLevelCode::Entry entry) const {
    if (entry.bits() == 0) return kBadCoefficient;
    reader.skip(entry.bits());
    if (entry.level() == 0) return read_escape(reader);
    return {entry.last(), entry.run(), reader.read_flag() ? -entry.level() : entry.level()};
  }
};

// Reads codes, from scan position `first` (0 to 63) on, until one is marked as the last. False for a bad code or
// position.
//
//   read_escape(reader)                    reads what follows the escape code and returns a Coefficient
//   sink.put(position, level)              takes an ordinary code, whose level is -27 to 27 but not 0, at a position
//                                          that a PaddedScan takes (see read_run_levels)
//   sink.put_any(position, level)          takes an escaped one
template <class ReadEscape, class Sink>
VORLEX_INLINE bool read_coefficients(BitReader& stream, const FlatRunLevelCode& code, int first, ReadEscape read_escape,
                                     Sink&& sink) {
  return read_run_levels(stream, code, first, SpecialCodes<ReadEscape>{read_escape}, sink);
}

// The same for one block after another, with what the loop reads with set up once; the caller moves the sink on.
// With CodePairs for Pairs, the caller gives those of the code by pair_with() before the first block.
template <class ReadEscape, class Sink, class Pairs = run_level_detail::Unpaired>
class BlockCodes {
 public:
  // The sink is built in place from its fields: a copy of one just built would load it back whole from the narrower
  // stores that built it, which x86-64 cannot forward.
  template <class... SinkFields>
  BlockCodes(BitReader& stream, const FlatRunLevelCode& code, ReadEscape read_escape, const SinkFields&... sink)
      : special_{read_escape}, sink_{sink...}, job_{stream, code, special_, sink_} {}
  BlockCodes(const BlockCodes&) = delete;
  BlockCodes& operator=(const BlockCodes&) = delete;

  Sink& sink() { return sink_; }
  // Where Pairs is Unpaired, the loop takes a code at a time, and this does nothing.
  template <class Code>
  void pair_with(const Code& pairs) {
    if constexpr (std::is_pointer_v<decltype(job_.pairs)>) job_.pairs = &pairs;
  }

  [[nodiscard]] VORLEX_INLINE bool read(int first) const { return read_run_levels(job_, first); }

 private:
  SpecialCodes<ReadEscape> special_;
  Sink sink_;
  run_level_detail::Job<FlatRunLevelCode::kBits, SpecialCodes<ReadEscape>, Sink, Pairs> job_;
};

}  // namespace vorlex::mpeg4part2
