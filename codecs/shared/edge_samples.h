// What every loop filter starts and ends with: the samples on both sides of a block edge, sixteen lines at a time.
//
// A line crosses the edge, and each line has a lane. Vector i holds sample i of every line, counted from the left or
// from above, and the edge lies in the middle:
//
//   samples[0] [1] [2] [3] | [4] [5] [6] [7]
//          p3  p2  p1  p0  | q0  q1  q2  q3
//
//   const EdgeLines<Edge::kVertical> lines(luma.at(x, y));    // or PairedEdgeLines<...> lines(cb.at(...), cr.at(...))
//   simd::u8x16 samples[8];
//   lines.load(samples);
//   ...
//   lines.store<4>(samples);                                  // p1 p0 q0 q1
#pragma once

#include <bit>

#include "imgproc/plane.h"
#include "platform/bytes.h"
#include "platform/simd/simd.h"

namespace vorlex {

// The way the edge itself runs. The lines across a vertical edge are rows.
enum class Edge : uint8_t { kHorizontal, kVertical };

// Sixteen lines across an edge: all from one place or, with kPaired, eight from each of two. A place is the first
// sample past the edge (q0) of its first line. The two places share a stride; to filter eight lines only, give the
// same place twice.
template <Edge kEdge, bool kPaired = false>
class EdgeLines {
 public:
  explicit EdgeLines(Plane at) requires(!kPaired)
      : first_(at.data), second_(kEdge == Edge::kVertical ? at.row(8) : at.data + 8), stride_(at.stride) {}

  EdgeLines(Plane first, Plane second) requires(kPaired)
      : first_(first.data), second_(second.data), stride_(first.stride) {}

  // Loads an even number of samples of each line, up to 16. Across a vertical edge it reads 4, 8 or 16 of them.
  template <size_t kCount>
  VORLEX_INLINE void load(simd::u8x16 (&samples)[kCount]) const {
    if constexpr (kEdge == Edge::kHorizontal) {
      uint8_t* first;
      uint8_t* second;
      walk_down_from<kCount>(first, second);
#pragma GCC unroll 16
      for (size_t i = 0; i < kCount; ++i) {
        if constexpr (kPaired) {
          samples[i] = simd::load_halves_and_step(first, second, stride_);
        } else {
          samples[i] = simd::load<simd::u8x16>(first);
          first += stride_;
        }
      }
    } else {
      simd::u8x16 columns[std::bit_ceil(kCount < 4 ? 4 : kCount)];
      load_columns(columns);
      copy_middle(samples, columns);
    }
  }

  // Stores the kChanged samples nearest the edge. Across a vertical edge there are at most 8, and 6 are written as 8.
  template <size_t kChanged, size_t kCount>
  VORLEX_INLINE void store(const simd::u8x16 (&samples)[kCount]) const {
    simd::u8x16 changed[kEdge == Edge::kVertical ? std::bit_ceil(kChanged) : kChanged];
    copy_middle(changed, samples);
    if constexpr (kEdge == Edge::kHorizontal) {
      uint8_t* first;
      uint8_t* second;
      walk_down_from<kChanged>(first, second);
#pragma GCC unroll 16
      for (size_t i = 0; i < kChanged; ++i) {
        kPaired ? simd::store_halves(first, second, changed[i]) : simd::store(first, changed[i]);
        first += stride_;
        second += stride_;
      }
    } else {
      store_columns(changed);
    }
  }

  // load() of these lines and of `other`'s, one to each half of vectors twice as wide. Across a vertical edge the
  // columns of both come from one transposition, and `other` may lie in another plane; across a horizontal edge it
  // shares the stride of these.
  template <size_t kCount, class Wide, bool kOtherPaired>
  VORLEX_INLINE void load_beside(const EdgeLines<kEdge, kOtherPaired>& other, Wide (&samples)[kCount]) const {
    static_assert(sizeof(Wide) == 32);
    simd::u8x16 own[kCount];
    simd::u8x16 others[kCount];
    if constexpr (kEdge == Edge::kVertical && kCount == 4) {
      load_quarter_rows(own);
      other.load_quarter_rows(others);
#pragma GCC unroll 4
      for (size_t i = 0; i < kCount; ++i) samples[i] = simd::join(own[i], others[i]);
      simd::transpose<16>(samples);
    } else if constexpr (kEdge == Edge::kVertical && kCount == 8) {
      load_rows_beside(other, samples);
      simd::transpose_halves(samples);
    } else if constexpr (kEdge == Edge::kHorizontal) {
      static_assert(kOtherPaired == kPaired);
      Walk walk = walk_beside<kCount>(other);
#pragma GCC unroll 16
      for (size_t i = 0; i < kCount; ++i) {
        if constexpr (kPaired) {
          samples[i] = simd::join(simd::load_halves(walk.at, walk.at + walk.to_second),
                                  simd::load_halves(walk.at + walk.to_other, walk.at + walk.to_other_second));
        } else {
          samples[i] = simd::join(simd::load<simd::u8x16>(walk.at), simd::load<simd::u8x16>(walk.at + walk.to_other));
        }
        walk.at += stride_;
      }
    } else {
      load(own);
      other.load(others);
#pragma GCC unroll 16
      for (size_t i = 0; i < kCount; ++i) samples[i] = simd::join(own[i], others[i]);
    }
  }

  // What load_beside() transposes across a vertical edge, eight samples of each line: vector i holds lines i and 8 + i,
  // and then in its upper half those of `other`.
  template <class Wide, bool kOtherPaired>
  VORLEX_INLINE void load_rows_beside(const EdgeLines<kEdge, kOtherPaired>& other, Wide (&rows)[8]) const {
    static_assert(kEdge == Edge::kVertical && sizeof(Wide) == 32);
    Rows at = rows_beside<8>(other);
#pragma GCC unroll 8
    for (Wide& row : rows) {
      row = simd::join(simd::load_halves_and_step(at.first, at.second, stride_),
                       simd::load_halves_and_step(at.other_first, at.other_second, other.stride_));
    }
  }

  // store() of what load_beside() gave.
  template <size_t kChanged, size_t kCount, class Wide, bool kOtherPaired>
  VORLEX_INLINE void store_beside(const EdgeLines<kEdge, kOtherPaired>& other, const Wide (&samples)[kCount]) const {
    simd::u8x16 own[kCount];
    simd::u8x16 others[kCount];
    if constexpr (kEdge == Edge::kVertical && kChanged > 4) {
      Wide changed[8];
      copy_middle(changed, samples);
      simd::transpose_halves(changed);
      Rows rows = rows_beside<8>(other);
#pragma GCC unroll 8
      for (const Wide& row : changed) {
        simd::store_halves(rows.first, rows.second, simd::half<0>(row));
        simd::store_halves(rows.other_first, rows.other_second, simd::half<1>(row));
        rows.first += stride_;
        rows.second += stride_;
        rows.other_first += other.stride_;
        rows.other_second += other.stride_;
      }
    } else if constexpr (kEdge == Edge::kVertical && kChanged == 4) {
      Wide changed[kChanged];
      copy_middle(changed, samples);
      simd::transpose(changed);
#pragma GCC unroll 4
      for (size_t i = 0; i < kChanged; ++i) own[i] = simd::half<0>(changed[i]), others[i] = simd::half<1>(changed[i]);
      store_quarter_rows(own);
      other.store_quarter_rows(others);
    } else if constexpr (kEdge == Edge::kHorizontal) {
      static_assert(kOtherPaired == kPaired);
      Walk walk = walk_beside<kChanged>(other);
      constexpr size_t kFirst = (kCount - kChanged) / 2;
#pragma GCC unroll 16
      for (size_t i = kFirst; i < kFirst + kChanged; ++i) {
        if constexpr (kPaired) {
          simd::store_halves(walk.at, walk.at + walk.to_second, simd::half<0>(samples[i]));
          simd::store_halves(walk.at + walk.to_other, walk.at + walk.to_other_second, simd::half<1>(samples[i]));
        } else {
          simd::store_halves(walk.at, walk.at + walk.to_other, samples[i]);
        }
        walk.at += stride_;
      }
    } else {
#pragma GCC unroll 16
      for (size_t i = 0; i < kCount; ++i) own[i] = simd::half<0>(samples[i]), others[i] = simd::half<1>(samples[i]);
      store<kChanged>(own);
      other.template store<kChanged>(others);
    }
  }

 private:
  // How far past the edge sample i of kCount lies.
  template <size_t kCount>
  static constexpr ptrdiff_t distance(size_t i) {
    static_assert(kCount % 2 == 0);
    return static_cast<ptrdiff_t>(i) - ptrdiff_t{kCount / 2};
  }

  template <size_t kFew, size_t kMany, class V>
  static VORLEX_INLINE void copy_middle(V (&to)[kFew], const V (&from)[kMany]) {
    static_assert(kFew <= kMany && kFew % 2 == 0);
#pragma GCC unroll 16
    for (size_t i = 0; i < kFew; ++i) to[i] = from[(kMany - kFew) / 2 + i];
  }

  // The first of the kCount samples of a row that crosses a vertical edge.
  template <size_t kCount>
  VORLEX_INLINE uint8_t* row(size_t line) const {
    return (line < 8 ? first_ : second_) + static_cast<ptrdiff_t>(line % 8) * stride_ - kCount / 2;
  }

  // Where the first of kCount lines across a horizontal edge lies, for a walk down them; hidden as below.
  template <size_t kCount>
  VORLEX_INLINE void walk_down_from(uint8_t*& first, uint8_t*& second) const {
    first = first_ + distance<kCount>(0) * stride_;
    second = second_ + distance<kCount>(0) * stride_;
    compute_here(first);
    compute_here(second);
  }

  // One walk down kCount lines across a horizontal edge, which reaches the second place and `other`'s two at their
  // distances from it.
  struct Walk {
    uint8_t* at;
    ptrdiff_t to_second;
    ptrdiff_t to_other;
    ptrdiff_t to_other_second;
  };

  template <size_t kCount>
  VORLEX_INLINE Walk walk_beside(const EdgeLines& other) const {
    uint8_t* first;
    uint8_t* second;
    walk_down_from<kCount>(first, second);
    return {first, second_ - first_, other.first_ - first_, other.second_ - first_};
  }

  // Where the rows of a vertical edge start, for a walk down them. The optimiser does not see through this, or it would
  // keep every row's address from one edge to the next, more than 32-bit ARM has registers for.
  template <size_t kCount>
  VORLEX_INLINE void walk_from(uint8_t*& first, uint8_t*& second) const {
    first = first_ - kCount / 2;
    second = second_ - kCount / 2;
    compute_here(first);
    compute_here(second);
  }

  // The rows of a vertical edge and of `other`'s, for walks down both.
  struct Rows {
    uint8_t* first;
    uint8_t* second;
    uint8_t* other_first;
    uint8_t* other_second;
  };

  template <size_t kCount, bool kOtherPaired>
  VORLEX_INLINE Rows rows_beside(const EdgeLines<kEdge, kOtherPaired>& other) const {
    Rows rows;
    walk_from<kCount>(rows.first, rows.second);
    other.template walk_from<kCount>(rows.other_first, rows.other_second);
    return rows;
  }

  template <int kQuarter>
  VORLEX_INLINE void store_quarter(uint8_t*& at, simd::u8x16 v) const {
    simd::store_quarter<kQuarter>(at, v);
    at += stride_;
  }

  template <size_t kCount>
  VORLEX_INLINE void load_columns(simd::u8x16 (&v)[kCount]) const {
    if constexpr (kCount == 8) {
      uint8_t* first;
      uint8_t* second;
      walk_from<kCount>(first, second);
#pragma GCC unroll 8
      for (size_t i = 0; i < kCount; ++i) v[i] = simd::load_halves_and_step(first, second, stride_);
      simd::transpose_halves(v);
      return;
    }
    if constexpr (kCount == 4) {
      load_quarter_rows(v);
    } else {
#pragma GCC unroll 16
      for (size_t i = 0; i < kCount; ++i) v[i] = simd::load<simd::u8x16>(row<16>(i));
    }
    simd::transpose<16>(v);
  }

  // The four samples of each line about the edge, four lines to a vector, as they lie in memory.
  VORLEX_INLINE void load_quarter_rows(simd::u8x16 (&v)[4]) const {
    uint8_t* first;
    uint8_t* second;
    walk_from<4>(first, second);
#pragma GCC unroll 4
    for (size_t i = 0; i < 4; ++i) {
      uint8_t*& at = i < 2 ? first : second;
      v[i] = simd::load_quarters(at, at + stride_, at + 2 * stride_, at + 3 * stride_);
      at += 4 * stride_;
    }
  }

  // Stores what load_quarter_rows() loads.
  VORLEX_INLINE void store_quarter_rows(const simd::u8x16 (&v)[4]) const {
    uint8_t* first;
    uint8_t* second;
    walk_from<4>(first, second);
#pragma GCC unroll 4
    for (size_t i = 0; i < 4; ++i) {
      uint8_t*& at = i < 2 ? first : second;
      store_quarter<0>(at, v[i]);
      store_quarter<1>(at, v[i]);
      store_quarter<2>(at, v[i]);
      store_quarter<3>(at, v[i]);
    }
  }

  template <size_t kCount>
  VORLEX_INLINE void store_columns(simd::u8x16 (&v)[kCount]) const {
    static_assert(kCount <= 8);
    if constexpr (kCount == 8) {
      uint8_t* first;
      uint8_t* second;
      walk_from<kCount>(first, second);
      simd::transpose_halves(v);
#pragma GCC unroll 8
      for (size_t i = 0; i < 8; ++i) {
        simd::store_halves(first, second, v[i]);
        first += stride_;
        second += stride_;
      }
    } else if constexpr (kCount == 4) {
      simd::transpose(v);
      store_quarter_rows(v);
    } else {
      simd::transpose(v);
#pragma GCC unroll 16
      for (size_t line = 0; line < 16; ++line) store_le(row<2>(line), simd::as<uint16_t>(v[line / 8])[line % 8]);
    }
  }

  template <Edge, bool>
  friend class EdgeLines;

  uint8_t* first_;
  uint8_t* second_;
  ptrdiff_t stride_;
};

template <Edge kEdge>
using PairedEdgeLines = EdgeLines<kEdge, true>;

}  // namespace vorlex
