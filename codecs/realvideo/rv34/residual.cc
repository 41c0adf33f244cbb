#include "codecs/realvideo/rv34/residual.h"

#include <bit>
#include <cstring>

namespace vorlex::realvideo::rv34 {
namespace {

constexpr int kGroupSize = 4;
using Quad = std::array<int16_t, kGroupSize>;

// What follows a group's code is, for each coefficient that is not 0, perhaps an escape and then a sign. The signs are
// gathered into one number and looked up, so the only branch is the loop over the escapes.
struct alignas(16) Group {
  static constexpr int kEscapeBits = 5;

  Quad magnitudes;     // Those of escapes are the least they can be.
  uint32_t escapes;    // For each, from the low end: its position (2 bits), the signs before it (2 bits), and a 1.
  uint8_t last_signs;  // How many follow the last escape.
  uint8_t sign_row;    // Where its rows of `signs` start.
  bool is_dc;          // Whether only its first coefficient may not be 0.
};

struct GroupTables {
  Group groups[kGroupSymbols];
  Quad signs[3 * 3 * 3 * 3];  // For each set of coefficients, by their sign bits.
};

// Lists every way to give signs to the coefficients of a set; returns the next free row.
constexpr int list_signs(unsigned set, Quad* rows, int row) {
  const int count = std::popcount(set);
  for (int bits = 0; bits < 1 << count; ++bits, ++row) {
    int left = count;
    for (int i = 0; i < kGroupSize; ++i) {
      if ((set >> i & 1) != 0) rows[row][i] = (bits >> --left & 1) != 0 ? -1 : 1;
    }
  }
  return row;
}

constexpr GroupTables kTables = [] {
  GroupTables tables = {};
  int sign_rows[(1 << kGroupSize) + 1] = {};
  for (unsigned set = 0; set < 1 << kGroupSize; ++set)
    sign_rows[set + 1] = list_signs(set, tables.signs, sign_rows[set]);

  for (int symbol = 0; symbol < kGroupSymbols; ++symbol) {
    Group& group = tables.groups[symbol];
    unsigned set = 0;
    for (int i = 0; i < kGroupSize; ++i) {
      const int digit = digit_of(symbol, i);
      group.magnitudes[i] = static_cast<int16_t>(digit);
      if (digit == 0) continue;
      if (digit == (i == 0 ? 3 : 2)) {
        group.escapes |= (16 | group.last_signs << 2 | i) << std::bit_width(group.escapes);
        group.last_signs = 0;
      }
      ++group.last_signs;
      set |= 1 << i;
    }
    group.sign_row = sign_rows[set];
    group.is_dc = set <= 1;
  }
  return tables;
}();

// Takes up to four ready bits, or none, onto the end of `bits`.
VORLEX_INLINE unsigned append_ready(BitReader& reader, unsigned bits, int count) {
  const unsigned longer = (bits << kGroupSize | reader.peek_ready(kGroupSize)) >> (kGroupSize - count);
  reader.skip_ready(count);
  return longer;
}

// Leaves the bits of a group's signs ready.
VORLEX_INLINE int read_escape(BitReader& reader, const qrvxxt_vlc_set::EscapeCode& code) {
  constexpr int kLargestPlain = 23;
  const auto symbol = static_cast<int>(code.read_ready(reader));
  if (symbol <= kLargestPlain) [[likely]]
    return symbol;
  const int bits = symbol - kLargestPlain;
  const int excess = kLargestPlain - 1 + (1 << bits) + reader.read(bits);
  reader.refill();
  return excess;
}

// `at` is the group's place in Levels. The reader has just read its code, after a refill.
VORLEX_INLINE void read_group(BitReader& reader, const qrvxxt_vlc_set& codes, unsigned symbol, Levels& levels, int at) {
  static_assert(BitReader::kReadyBits >= kGroupSize + kMaxCodeBits + kGroupSize);
  const Group& group = kTables.groups[symbol];
  std::memcpy(levels.magnitudes + at, &group.magnitudes, sizeof(Quad));
  unsigned signs = 0;
  for (uint32_t escapes = group.escapes; escapes != 0; escapes >>= Group::kEscapeBits) {
    reader.refill();
    signs = append_ready(reader, signs, static_cast<int>(escapes >> 2 & 3));
    const unsigned position = escapes & 3;
    levels.magnitudes[at + position] =
        static_cast<int16_t>(group.magnitudes[position] + read_escape(reader, codes.escape));
  }
  signs = append_ready(reader, signs, group.last_signs);
  std::memcpy(levels.signs + at, &kTables.signs[group.sign_row + signs], sizeof(Quad));
}

VORLEX_INLINE Shape vld_mb_coef_blk4x4(BitReader& reader, const qrvxxt_vlc_set& codes,
                                       const qrvxxt_vlc_set::FirstCode& first_code,
                                       const qrvxxt_vlc_set::GroupCode (&further)[2], Levels& levels) {
  std::memset(levels.magnitudes, 0, sizeof levels.magnitudes);
  const unsigned first = first_code.read(reader);
  read_group(reader, codes, first >> 3, levels, 0);
  if ((first & 7) == 0) return kTables.groups[first >> 3].is_dc ? kDcAlone : kCorner;
  if ((first & 4) != 0) read_group(reader, codes, further[0].read(reader), levels, 2 * kGroupSize);
  if ((first & 2) != 0) read_group(reader, codes, further[0].read(reader), levels, kGroupSize);
  if ((first & 1) != 0) read_group(reader, codes, further[1].read(reader), levels, 3 * kGroupSize);
  return kAnywhere;
}

void read_blocks(BitReader& source, const qrvxxt_vlc_set& codes, BlockClass kind, uint32_t pattern, Levels* blocks,
                 Shape* shapes) {
  BitReader reader = source;
  const qrvxxt_vlc_set::FirstCode& first = codes.first[kind];
  const auto& further = codes.further[kind == kChroma ? 1 : 0];
  for (; pattern != 0; pattern &= pattern - 1) {
    const int block = std::countr_zero(pattern);
    shapes[block] = vld_mb_coef_blk4x4(reader, codes, first, further, blocks[block]);
  }
  source = reader;
}

// By the bits of four things in a square, the top left one highest: their blocks, when they are `step` blocks apart.
constexpr std::array<uint16_t, 16> make_squares(int step) {
  std::array<uint16_t, 16> squares = {};
  for (int bits = 0; bits < 16; ++bits) {
    for (int i = 0; i < 4; ++i) squares[bits] |= (bits >> (3 - i) & 1) << step * (i / 2 * 4 + i % 2);
  }
  return squares;
}
constexpr auto kBlocksOfQuadrant = make_squares(1);
constexpr auto kCornersOfQuadrants = make_squares(2);

// By the chroma digits: the positions at which both planes are coded and, in the high four bits, those at which one is.
constexpr auto kChromaPositions = [] {
  std::array<uint8_t, kChromaSymbols> positions = {};
  for (int symbol = 0; symbol < kChromaSymbols; ++symbol) {
    constexpr int kByDigit[] = {0, 16, 1};
    for (int i = 0; i < kChromaBlocks; ++i) positions[symbol] |= kByDigit[digit_of(symbol, i)] << i;
  }
  return positions;
}();

constexpr uint8_t kBitCounts[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

}  // namespace

uint32_t decode_cbp(BitReader& source, const qrvxxt_vlc_set::PatternCodes& codes) {
  BitReader reader = source;
  const unsigned symbol = codes.macroblock.read(reader);
  const unsigned quadrants = symbol % 16;
  uint32_t luma = 0;
  for (unsigned corners = kCornersOfQuadrants[quadrants]; corners != 0; corners &= corners - 1) {
    luma |= kBlocksOfQuadrant[codes.quadrant[kBitCounts[quadrants] - 1].read(reader)] << std::countr_zero(corners);
  }

  const unsigned positions = kChromaPositions[symbol / 16];
  uint32_t chroma = (positions % 16) * (1 | 1 << kChromaBlocks);
#pragma GCC unroll 4
  for (int i = 0; i < kChromaBlocks; ++i) {
    const unsigned single = positions >> (4 + i) & 1;
    chroma |= single << (reader.peek_ready(1) != 0 ? i : i + kChromaBlocks);
    reader.skip_ready(static_cast<int>(single));
  }
  source = reader;
  return luma | chroma << kLumaBlocks;
}

void vld_mb_coef_rv3040(BitReader& source, const qrvxxt_vlc_set& codes, Macroblock& macroblock) {
  if (macroblock.is_16x16) {
    Shape shape;
    read_blocks(source, codes, kLumaDc, 1, &macroblock.luma_dc, &shape);
  }
  read_blocks(source, codes, macroblock.is_16x16 ? kLumaAc : kLuma4x4, macroblock.pattern & kLumaPattern,
              macroblock.levels, macroblock.shapes);
  read_blocks(source, codes, kChroma, macroblock.pattern & ~kLumaPattern, macroblock.levels, macroblock.shapes);
}

}  // namespace vorlex::realvideo::rv34
