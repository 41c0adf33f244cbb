// The block syntax that MS-MPEG4 v3, WMV7, WMV8 and VC-1 have in common.
#pragma once

#include <cstdint>

#include "codecs/shared/run_level.h"
#include "common/bit_reader.h"
#include "platform/compiler.h"

namespace vorlex::windows_media {

// The coded block pattern (Y0 in bit 5, Cr in bit 0) from a symbol of kIntraPattern and the patterns of three
// neighbouring macroblocks, of which a missing one is 0. SMPTE 421M 8.1.2.1.
constexpr unsigned predict_pattern(unsigned symbol, unsigned left, unsigned above, unsigned above_left) {
  const auto predict = [](unsigned beside, unsigned corner, unsigned over) {
    return over ^ ((over ^ beside) & ~(over ^ corner));  // corner == over ? beside : over, in bit 0.
  };
  const unsigned y0 = (symbol >> 5 ^ predict(left >> 4, above_left >> 2, above >> 3)) & 1;
  const unsigned y1 = (symbol >> 4 ^ predict(y0, above >> 3, above >> 2)) & 1;
  const unsigned y2 = (symbol >> 3 ^ predict(left >> 2, left >> 4, y0)) & 1;
  const unsigned y3 = (symbol >> 2 ^ predict(y2, y0, y1)) & 1;
  return y0 << 5 | y1 << 4 | y2 << 3 | y3 << 2 | (symbol & 3);
}

// The code 0, 10, 11 for 0, 1, 2, by which coding sets are chosen.
VORLEX_INLINE int read_selector(BitReader& reader) { return reader.read_flag() ? 1 + reader.read(1) : 0; }

// The three escapes of a run-level code. The first fixed-length escape of a picture or slice also codes the sizes of
// its fields, so each of those starts with a new object.
class Escapes {
 public:
  // A run that leaves any block.
  static constexpr int kInvalidRun = 64;

  Escapes() = default;
  static constexpr Escapes of_msmpeg4() { return {Form::kMsMpeg4, Gap::kNextCode}; }
  static constexpr Escapes of_wmv7(int quantiser) { return {wmv_form(quantiser), Gap::kNextCode}; }
  static constexpr Escapes of_wmv8(int quantiser) { return {wmv_form(quantiser), Gap::kFirstSymbol}; }
  static constexpr Escapes of_vc1(int quantiser, bool quantiser_varies) {
    return {quantiser < 8 || quantiser_varies ? Form::kVc1Fine : Form::kCoarse, Gap::kInvalid};
  }

  // Reads what follows the escape code. An escape within an escape gives kInvalidRun.
  Coefficient read(BitReader& reader, const RunLevelSet& set);

  // Reads bits that are no code: nine zeros, in the mid-rate sets. Where the format refuses them it gives kInvalidRun.
  Coefficient read_gap(BitReader& reader, const RunLevelSet& set) const;

 private:
  // MS-MPEG4 has constant sizes; the others differ in how they code the size of the level.
  enum class Form : uint8_t { kMsMpeg4, kWmvFine, kVc1Fine, kCoarse };

  // What bits that are no code stand for: the 11-bit code that follows them, or a level of 1 that takes no bits.
  enum class Gap : uint8_t { kInvalid, kNextCode, kFirstSymbol };

  constexpr Escapes(Form form, Gap gap) : form_(form), gap_(gap) {}
  static constexpr Form wmv_form(int quantiser) { return quantiser < 8 ? Form::kWmvFine : Form::kCoarse; }

  RunLevel symbol_of_gap(BitReader& reader, const RunLevelSet& set) const;
  Coefficient read_fixed_length(BitReader& reader);
  int read_level_size(BitReader& reader) const;

  Form form_ = Form::kMsMpeg4;
  Gap gap_ = Gap::kInvalid;
  int level_bits_ = 0;  // 0 until the sizes are read.
  int run_bits_ = 0;
};

// Reads the AC coefficients of a coded intra block, and calls store(scan position, level) for each. Only a
// fixed-length escape can give a level of 0. It fails on a code that the format refuses and on a position past 63.
template <class Store>
[[nodiscard]] VORLEX_INLINE bool read_coefficients(BitReader& source, const RunLevelSet& set, Escapes& escapes,
                                                   Store store) {
  constexpr int kLastPosition = 63;
  const PrefixCode code = {set.code.entries, RunLevelSet::kRootBits};
  BitReader reader = source;
  for (int position = 0;;) {
    reader.refill();
    const auto entry = set.short_codes.entries[reader.peek_ready(decltype(set.short_codes)::kBits)];
    if (entry.level() != 0) [[likely]] {
      const auto sign_on_top = static_cast<intptr_t>(reader.window() << (entry.length() - 1));
      reader.skip_ready(entry.length());
      position += entry.run() + 1;
      if (position > kLastPosition) [[unlikely]] {
        source = reader;
        return false;
      }
      const int sign = static_cast<int>(sign_on_top >> (BitReader::kWordBits - 1));
      store(position, (entry.level() ^ sign) - sign);
      if (!entry.last()) continue;
      source = reader;
      return true;
    }
    const RunLevel value = {code.read_ready(reader)};
    if (value.symbol >= 0) [[likely]] {
      const int sign = -static_cast<int>(reader.read_ready(1));
      position += value.run() + 1;
      if (position > kLastPosition) [[unlikely]] {
        source = reader;
        return false;
      }
      store(position, (value.level() ^ sign) - sign);
      if (!value.last()) continue;
      source = reader;
      return true;
    }
    source = reader;  // The local's address is never taken, so that it stays in registers.
    const Coefficient escaped =
        value.symbol == RunLevel::kEscape ? escapes.read(source, set) : escapes.read_gap(source, set);
    position += escaped.run + 1;
    if (position > kLastPosition) return false;
    store(position, escaped.level);
    if (escaped.last) return true;
    reader = source;
  }
}

}  // namespace vorlex::windows_media
