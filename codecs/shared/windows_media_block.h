// The block syntax that MS-MPEG4 v3, WMV7, WMV8 and VC-1 have in common.
#pragma once

#include <array>
#include <cstdint>

#include "codecs/shared/run_level.h"
#include "common/bit_reader.h"
#include "platform/compiler.h"

namespace vorlex::windows_media {

namespace pattern_detail {

// The luma bits of the pattern, predicted one block after another. Only bits 5 to 2 of the symbol count here.
constexpr unsigned predict_luma(unsigned symbol, unsigned left, unsigned above, unsigned above_left) {
  const auto predict = [](unsigned beside, unsigned corner, unsigned over) {
    return over ^ ((over ^ beside) & ~(over ^ corner));  // corner == over ? beside : over, in bit 0.
  };
  const unsigned y0 = (symbol >> 5 ^ predict(left >> 4, above_left >> 2, above >> 3)) & 1;
  const unsigned y1 = (symbol >> 4 ^ predict(y0, above >> 3, above >> 2)) & 1;
  const unsigned y2 = (symbol >> 3 ^ predict(left >> 2, left >> 4, y0)) & 1;
  const unsigned y3 = (symbol >> 2 ^ predict(y2, y0, y1)) & 1;
  return y0 << 5 | y1 << 4 | y2 << 3 | y3 << 2;
}

// The nine bits that the luma bits depend on, gathered with few operations: the symbol's in bits 0 to 3, those of
// the left neighbour in 4 and 6, the corner's in 5 and those of the neighbour above in 7 and 8.
constexpr unsigned luma_index(unsigned symbol, unsigned left, unsigned above, unsigned above_left) {
  return (symbol >> 2 & 0xf) | (left & 0x14) << 2 | (above_left & 0x4) << 3 | (above & 0xc) << 5;
}

// The chain of predictions is long and serial, so a lookup is quicker.
inline constexpr auto kLuma = [] {
  std::array<uint8_t, 512> luma = {};
  for (unsigned symbol = 0; symbol < 64; symbol += 4) {
    for (unsigned left : {0x0U, 0x4U, 0x10U, 0x14U}) {
      for (unsigned above : {0x0U, 0x4U, 0x8U, 0xcU}) {
        for (unsigned above_left : {0x0U, 0x4U}) {
          luma[luma_index(symbol, left, above, above_left)] =
              static_cast<uint8_t>(predict_luma(symbol, left, above, above_left));
        }
      }
    }
  }
  return luma;
}();

}  // namespace pattern_detail

// The coded block pattern (Y0 in bit 5, Cr in bit 0) from a symbol of kIntraPattern and the patterns of three
// neighbouring macroblocks, of which a missing one is 0. SMPTE 421M 8.1.2.1.
constexpr unsigned predict_pattern(unsigned symbol, unsigned left, unsigned above, unsigned above_left) {
  return pattern_detail::kLuma[pattern_detail::luma_index(symbol, left, above, above_left)] | (symbol & 3);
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

// Reads the AC coefficients of a coded intra block, as read_run_levels() does from scan position 1 on, with its
// positions. Only a
// fixed-length escape can give a level of 0. It fails on a code that the format refuses and on a position past 63.
template <class Sink>
[[nodiscard]] VORLEX_INLINE bool read_coefficients_padded(BitReader& source, const RunLevelSet& set, Escapes& escapes,
                                                          Sink&& sink) {
  const auto special = [&set, &escapes](BitReader& reader, auto entry) {
    if (entry.level() != 0) return read_signed_code(reader, entry);
    reader.refill();
    const RunLevel value = {PrefixCode{set.code.entries, RunLevelSet::kRootBits}.read_ready(reader)};
    if (value.symbol >= 0) [[likely]] {
      const int sign = -static_cast<int>(reader.read_ready(1));
      return Coefficient{value.last(), value.run(), (value.level() ^ sign) - sign};
    }
    return value.symbol == RunLevel::kEscape ? escapes.read(reader, set) : escapes.read_gap(reader, set);
  };
  return read_run_levels(source, set.short_codes, 1, special, sink);
}

// The same for a store(scan position, level) that sees only the positions of the block.
template <class Store>
[[nodiscard]] VORLEX_INLINE bool read_coefficients(BitReader& source, const RunLevelSet& set, Escapes& escapes,
                                                   Store store) {
  struct {
    Store& store;
    VORLEX_INLINE void put(int position, int level) {
      if ((position & 64) == 0) store(position & 63, level);
    }
    VORLEX_INLINE void put_any(int position, int level) { store(position, level); }
  } sink = {store};
  return read_coefficients_padded(source, set, escapes, sink);
}

}  // namespace vorlex::windows_media
