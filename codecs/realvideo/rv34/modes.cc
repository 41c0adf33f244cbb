/*
 * Decodes the sixteen 4x4 modes of a macroblock row by row, with the modes above and to the left
 * as context. The array comes in with the left macroblock's modes and is overwritten in place, so
 * a row's last entry must be read before the row is filled. Each finished row is then the one
 * above the next.
 */
#include "codecs/realvideo/rv34/modes.h"

#include "codecs/realvideo/rv34/mode_tables.h"

namespace vorlex::realvideo::rv34 {
namespace {

constexpr int state_of(int mode, bool is_there) { return is_there ? mode + 1 : 0; }

VORLEX_INLINE void read_row_rv40(BitReader& reader, int left, const ModeRow& above, ModeRow& row) {
  for (int x = 0; x < 4;) {
    reader.refill();
    const ModeContext& context = kModeContexts[left][above[x]];
    // The fourth block has no partner, so it takes a single code and above[x + 1] stays within the
    // row.
    const int pair_code = x < 3 ? context.pair_code[above[x + 1]] : ModeContext::kNoPairCode;
    int mode = 0;
    if (pair_code != ModeContext::kNoPairCode) {
      const int pair = kModePair[pair_code].read_ready(reader);
      row[x++] = pair >> 4;
      mode = pair & 15;
    } else {
      // An entry of 0x23 gives mode 2 and skips 3 bits.
      const int single = context.single[reader.peek_ready(ModeContext::kSingleBits)];
      reader.skip_ready(single & 15);
      mode = single >> 4;
    }
    row[x++] = mode;
    left = state_of(mode, true);
  }
}

}  // namespace

bool vld_aic_rv30(BitReader& source, ModeRow above, Macroblock& macroblock) {
  BitReader reader = source;
  const PrefixCode code = kRankPair;
  bool has_above = macroblock.neighbours.above;
  const ModeRow* upper = &above;
  for (ModeRow& row : macroblock.modes) {
    int left = state_of(row[3], macroblock.neighbours.left);
    reader.refill();
#pragma GCC unroll 2
    for (int x = 0; x < 4; x += 2) {
      const int ranks = code.read(reader);
      if (ranks == kNoSymbol) return false;
      const int first = qrvxxt_tbl_aic_ctx_rv30[state_of((*upper)[x], has_above)][left][ranks >> 4];
      if (first == kModes) return false;
      const int second =
          qrvxxt_tbl_aic_ctx_rv30[state_of((*upper)[x + 1], has_above)][state_of(first, true)][ranks & 15];
      if (second == kModes) return false;
      row[x] = static_cast<uint8_t>(first);
      row[x + 1] = static_cast<uint8_t>(second);
      left = state_of(second, true);
    }
    has_above = true;
    upper = &row;
  }
  // Reached only when every rank had a mode. After a false return `source` has not moved, but rows
  // of `macroblock` may already be overwritten.
  source = reader;
  return true;
}

void vld_aic_rv40(BitReader& source, ModeRow above, Macroblock& macroblock) {
  BitReader reader = source;
  ModeRow* rows = macroblock.modes;
  int y = 0;
  if (!macroblock.neighbours.above) {
    const int horizontal = kTopRow.read(reader);
    // The shift binds tighter than the mask: 1010 makes blocks 0 and 2 horizontal, 1 and 3 DC.
    for (int x = 0; x < 4; ++x) rows[0][x] = (horizontal & 8 >> x) != 0 ? kHorizontal : kDc;
    y = 1;
  }
  for (; y < 4; ++y) {
    read_row_rv40(reader, state_of(rows[y][3], macroblock.neighbours.left), y == 0 ? above : rows[y - 1], rows[y]);
  }
  source = reader;
}

}  // namespace vorlex::realvideo::rv34
