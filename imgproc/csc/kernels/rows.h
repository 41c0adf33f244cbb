// The walk over a picture that every vector kernel shares. A kernel says how its planes are sampled and converts one
// block of pixels; rows, odd sides and the ends of rows are dealt with here.
#pragma once

#include <cstddef>

#include "imgproc/csc/kernels/kernel.h"
#include "platform/simd/simd.h"

namespace vorlex::csc {

// A plane has `bytes` for each cell of `across` by `down` pixels. A side of a cell is 1 or 2.
struct Sampling {
  int bytes = 0;
  int across = 1;
  int down = 1;

  constexpr int bytes_for(int pixels) const { return ((pixels + across - 1) >> (across - 1)) * bytes; }
};

// The planes after the last one have no bytes.
struct Format {
  Sampling plane[kPlanes];
};

constexpr Format one_plane(int bytes, int across = 1, int down = 1) { return {{{bytes, across, down}}}; }
constexpr Format planar(int across, int down) { return {{{1}, {1, across, down}, {1, across, down}}}; }
constexpr Format semi_planar(int sample_bytes = 1) { return {{{sample_bytes}, {2 * sample_bytes, 2, 2}}}; }

// By plane, the rows of one step: two where any plane has a row for two rows of pixels. At the foot of a picture of odd
// height those two are the same.
struct Rows {
  const uint8_t* in[kPlanes][2];
  uint8_t* out[kPlanes][2];
};

struct BlockLoop {
  static constexpr int kMaxBytes = 128;  // Of a block, in one row of any plane.

  void (*convert)(const Rows& rows, ptrdiff_t width);  // The width is a whole number of blocks.
  int block;                                           // A power of two.
};

// Touches no byte outside the pixels. Rows go from the top and blocks from the left.
void walk_rows(const Conversion& job, const Format& from, const Format& to, BlockLoop loop);

inline namespace VORLEX_SIMD_WIDTH {

using Samples = simd::Native<uint8_t>;
using Terms = simd::Native<int16_t>;
using Words = simd::Native<uint16_t>;

// The pixels that one step of a kernel converts.
inline constexpr int kBlock = simd::kLanes<Samples>;
static_assert(4 * kBlock <= BlockLoop::kMaxBytes);

// Has convert(rows, x), which captures nothing, do the block at column x for every block of the picture.
template <class Convert>
void for_each_block(const Conversion& job, const Format& from, const Format& to, Convert /*convert*/) {
  const auto loop = [](const Rows& shared, ptrdiff_t width) __attribute__((flatten)) {
    const Rows rows = shared;  // No store can change a copy, so it stays in registers.
    for (ptrdiff_t x = 0; x < width; x += kBlock) Convert{}(rows, x);
  };
  walk_rows(job, from, to, {loop, kBlock});
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::csc
