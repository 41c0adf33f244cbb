// The prefix codes of the X8 mode. A picture chooses among several of each kind.
#pragma once

#include <array>

#include "codecs/shared/run_level.h"

namespace vorlex::wmv8::x8 {

inline constexpr int kRootBits = 8;
inline constexpr int kCodesToChoose = 8;

// The lookups, all by kRootBits; every code is complete. In each list those for coarse quantisers come first.
using Lookup = const PrefixCode::Entry*;

// Two for coarse quantisers and four for fine ones. A symbol is the rank of an orientation.
extern const std::array<Lookup, 6> qwmv8td_x8_orient_tbl;

// A symbol is the size of a DC level, plus kDcSizes where the block has no AC.
inline constexpr int kDcSizes = 17;
extern const std::array<Lookup, 2 * kCodesToChoose> qwmv8td_x8_dc_tbl;

// For each range of quantisers, those of classes 0 and 1 and then those of 2 and 3. A symbol is a RunLevel, or the
// complement of the number of an escape.
extern const std::array<Lookup, 4 * kCodesToChoose> qwmv8td_x8_ac_tbl;

}  // namespace vorlex::wmv8::x8
