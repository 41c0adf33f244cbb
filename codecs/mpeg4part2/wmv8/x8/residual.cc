/*
 * Adds a block's residual to its prediction. A DC alone shifts all samples by one value; otherwise
 * it joins the ACs in the block, may first spread fixed shares of itself over other coefficients,
 * and goes through the inverse transform.
 */
#include "codecs/mpeg4part2/wmv8/x8/residual.h"

#include "codecs/mpeg4part2/transform.h"
#include "platform/simd/simd.h"

namespace vorlex::wmv8::x8 {
namespace {

using mpeg4part2::Block;

// A share of the DC, in 65536ths, that a coefficient gains. A negative one is rounded as its magnitude is.
struct Lift {
  int row;
  int column;
  int share;
};

// Those of kBothWays hold for the transposed places as well.
constexpr Lift kBothWays[] = {{0, 1, -3811}, {0, 2, -487}, {0, 3, -506}, {0, 4, -135}, {0, 5, -173},
                              {0, 6, -61},   {0, 7, -42},  {1, 1, 1084}, {1, 2, 135},  {1, 3, 135},
                              {1, 4, 42},    {1, 5, 61},   {4, 4, 42}};
constexpr Lift kRightwards[] = {{0, 1, -6269}, {0, 3, -708}, {0, 5, -172}, {0, 7, -73}};

// A gain adds to whatever AC is already there. For a DC of 100 the share -3811 gives (381100 +
// 32768) >> 16 = 6, so the coefficient falls by 6.
template <bool kAsListed, bool kTransposed, size_t kCount>
VORLEX_INLINE void lift(const Lift (&lifts)[kCount], int dc, Block& block) {
#pragma GCC unroll 16
  for (const auto [row, column, share] : lifts) {
    const int magnitude = (dc * (share < 0 ? -share : share) + (1 << 15)) >> 16;
    const auto gain = static_cast<int16_t>(share < 0 ? -magnitude : magnitude);
    const auto add = [&](int index) { block[index] = static_cast<int16_t>(block[index] + gain); };
    if (kAsListed) add(Block::index(row, column));
    // A place on the diagonal is its own transpose and must not gain twice.
    if (kTransposed && row != column) add(Block::index(column, row));
  }
}

VORLEX_INLINE void x8_lifting(Lifting lifting, int dc, Block& block) {
  switch (lifting) {
    case Lifting::kBothWays: return lift<true, true>(kBothWays, dc, block);
    // The first row's shares go to the first column instead.
    case Lifting::kDownwards: return lift<false, true>(kRightwards, dc, block);
    case Lifting::kRightwards: return lift<true, false>(kRightwards, dc, block);
    case Lifting::kNone: return;
  }
}

void add_to_block(int value, Plane to) {
  using namespace simd;
  // At least one of the two is zero: -5 is gain 0 and loss 5. Saturation keeps the samples within
  // 0 to 255.
  const auto gain = splat<u8x16>(clamp_to_byte(value));
  const auto loss = splat<u8x16>(clamp_to_byte(-value));
#pragma GCC unroll 8
  for (int y = 0; y < Block::kSide; ++y) store_half(to.row(y), sub_sat(add_sat(load_half(to.row(y)), gain), loss));
}

}  // namespace

void x8_idct_blk(int dc, bool has_ac, Lifting lifting, Block& block, Plane to) {
  if (!has_ac && lifting == Lifting::kNone) return add_to_block(mpeg4part2::idct_of_dc(dc), to);
  // No list has place (0, 0), so lifting leaves the DC itself as it is.
  block[0] = static_cast<int16_t>(dc);
  x8_lifting(lifting, dc, block);
  mpeg4part2::idct_add(block, to);
}

}  // namespace vorlex::wmv8::x8
