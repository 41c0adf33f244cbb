// The inverse DCT of the family: the integer Chen-Wang butterfly, rows first. Each whole transform clears its input.
#pragma once

#include "codecs/mpeg4part2/block.h"
#include "frontend/output/frame.h"
#include "imgproc/plane.h"
#include "platform/simd/width.h"

namespace vorlex::mpeg4part2 {

// Writes an intra macroblock into the frame. `ac_pattern` has the pattern_bit() of every block that may hold more than
// a DC; the others are only filled. Faster than six calls of idct_put().
void idct_put_macroblock(MacroblockCoefficients& blocks, unsigned ac_pattern, const Frame& frame, int mb_x, int mb_y);

// Its 256-bit form, where the build has one.
void idct_put_macroblock_wide(MacroblockCoefficients& blocks, unsigned ac_pattern, const Frame& frame, int mb_x,
                              int mb_y);

// The form of idct_put_macroblock() for this processor, for a loop over the macroblocks of a picture that chooses once.
using MacroblockPut = void(MacroblockCoefficients& blocks, unsigned ac_pattern, const Frame& frame, int mb_x, int mb_y);
inline MacroblockPut* macroblock_put() { return VORLEX_WIDTH_CHOICE(idct_put_macroblock, idct_put_macroblock); }

// One block: its samples replace those of the plane, or are added to them, with saturation.
void idct_put(Block& block, Plane to);
void idct_add(Block& block, Plane to);

// One block, unsaturated, into rows that are `stride` elements apart.
void idct_store(Block& block, int16_t* to, int stride);

// The first pass alone, in place.
void idct_rows(Block& block);

// Every sample of a block that has only a DC.
constexpr int idct_of_dc(int dc) { return (dc + 4) >> 3; }

}  // namespace vorlex::mpeg4part2
