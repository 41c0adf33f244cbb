// The rows of plain reductions, at the widest vectors there are. The pairs of a row lie side by side in its bytes, so a
// vector of outputs is a narrowing of the vectors that hold them, and loads by blocks keep the order of memory.
#include "imgproc/scale/kernels/plain_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "imgproc/scale/kernels/mix.h"
#include "platform/simd/simd.h"

namespace vorlex::scaling {
namespace {

using namespace simd;

using Row = void (*)(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width);

// Stores vector_at(x) for x = 0, one vector on, ... of an output row; the last vector overlaps the one before it.
// `width` is at least a vector.
template <class V, class VectorAt>
VORLEX_INLINE void fill_overlapping(uint8_t* out, int width, VectorAt vector_at) {
  constexpr int kBytes = sizeof(V);
  const int last = width - kBytes;
  for (ptrdiff_t x = 0; x < last; x += kBytes) store(out + x, vector_at(x));
  store(out + last, vector_at(last));
}

// Halving a row of bytes finds the pairs side by side already.
template <class V>
void halve_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  fill_overlapping<V>(out, width, [&](ptrdiff_t x) {
    const auto [a, b] = load_blocks<2, V>(upper + 2 * x);
    const auto [c, d] = load_blocks<2, V>(lower + 2 * x);
    return ByteMixer::mean(a, b, c, d);
  });
}

// Reducing by four takes the first pair of each four bytes: the even words.
template <class V>
void quarter_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  fill_overlapping<V>(out, width, [&](ptrdiff_t x) {
    const auto pairs = [x](const uint8_t* row) {
      const auto blocks = load_blocks<4, V>(row + 4 * x);
      const auto words = [&](int n) { return as<uint16_t>(blocks[n]); };
      return std::array{as<uint8_t>(unzip_even(words(0), words(1))), as<uint8_t>(unzip_even(words(2), words(3)))};
    };
    const auto [a, b] = pairs(upper);
    const auto [c, d] = pairs(lower);
    return ByteMixer::mean(a, b, c, d);
  });
}

// Reducing by six takes every third word. The sums of all pairs of the two rows come first, and the three vectors of
// them that eight outputs span each give their share of the words to a lookup. With six blocks, the first three hold
// the pairs of the first eight outputs of each half of a vector of outputs, and the others those of the next eight.
template <class V>
void sixth_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  constexpr uint8_t kNone = 0x80;
  constexpr int kHalf = kVectorBytes;
  alignas(2 * kHalf) static constexpr uint8_t kThirdWords[3][2 * kHalf] = {
      {0, 1, 6, 7, 12, 13, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
       0, 1, 6, 7, 12, 13, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
      {kNone, kNone, kNone, kNone, kNone, kNone, 2, 3, 8, 9, 14, 15, kNone, kNone, kNone, kNone,
       kNone, kNone, kNone, kNone, kNone, kNone, 2, 3, 8, 9, 14, 15, kNone, kNone, kNone, kNone},
      {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 4, 5, 10, 11,
       kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 4, 5, 10, 11}};
  const V picks[3] = {load<V>(kThirdWords[0]), load<V>(kThirdWords[1]), load<V>(kThirdWords[2])};
  fill_overlapping<V>(out, width, [&](ptrdiff_t x) {
    const auto above = load_blocks<6, V>(upper + 6 * x);
    const auto below = load_blocks<6, V>(lower + 6 * x);
    const auto sums = [&](int first) {
      V words = {};
      for (int i = 0; i < 3; ++i) {
        words |= lookup(as<uint8_t>(add_pairs(above[first + i]) + add_pairs(below[first + i])), picks[i]);
      }
      return as<int16_t>(words);
    };
    return narrow_sat<uint8_t, 2>(sums(0), sums(3));
  });
}

// Every other byte of a row, or the mean of two rows where they differ.
template <class V>
void pick_even_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width) {
  fill_overlapping<V>(out, width, [&](ptrdiff_t x) {
    const auto even = [x](const uint8_t* row) {
      const auto [a, b] = load_blocks<2, V>(row + 2 * x);
      return unzip_even(a, b);
    };
    return upper == lower ? even(upper) : avg_floor(even(upper), even(lower));
  });
}

// The row at vectors of V.
template <class V>
Row row_of(PlainColumns columns) {
  switch (columns) {
    case PlainColumns::kEven: return pick_even_row<V>;
    case PlainColumns::kHalves: return halve_row<V>;
    case PlainColumns::kQuarters: return quarter_row<V>;
    case PlainColumns::kSixths: break;
  }
  return sixth_row<V>;
}

// A plane narrower than the widest vector takes vectors of 128 bits.
Row row_for(PlainColumns columns, int width) {
  using Wide = Native<uint8_t>;
  if constexpr (sizeof(Wide) > kVectorBytes) {
    if (width >= kLanes<Wide>) return row_of<Wide>(columns);
  }
  return row_of<u8x16>(columns);
}

void reduce_rows(PlainColumns columns, ConstPlane src, RowSteps rows, Plane dst, Size size) {
  const Row row = row_for(columns, size.width);
  RowPairs remaining(src, rows, size.height);
  for (int y = 0; y < size.height; ++y) {
    const auto [upper, lower] = remaining.next();
    row(upper, lower, dst.row(y), size.width);
  }
}

}  // namespace

VORLEX_ANY_WIDTH(reduce_plain, (PlainColumns columns, ConstPlane src, RowSteps rows, Plane dst, Size size),
                 (columns, src, rows, dst, size), reduce_rows)

}  // namespace vorlex::scaling
