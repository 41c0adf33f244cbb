// The reductions both ways whose columns need no table of windows.
#pragma once

#include <optional>

#include "imgproc/plane.h"
#include "imgproc/scale/kernels/row_pairs.h"
#include "imgproc/scale/kernels/taps.h"

namespace vorlex::scaling {

enum class PlainColumns {
  kEven,      // every other column, one at a time
  kHalves,    // the pairs of every two columns
  kQuarters,  // the first pair of every four
  kSixths,    // the first pair of every six
};

// The kind of `columns`, where they are plain.
inline std::optional<PlainColumns> plain_columns(const Taps& columns) {
  if (columns.picks_even()) return PlainColumns::kEven;
  switch (columns.pairs_every()) {
    case 2: return PlainColumns::kHalves;
    case 4: return PlainColumns::kQuarters;
    case 6: return PlainColumns::kSixths;
    default: return std::nullopt;
  }
}

// Reduces a plane of bytes to `size`, which is at least 16 bytes wide, taking the rows that `rows` gives.
void reduce_plain(PlainColumns columns, ConstPlane src, RowSteps rows, Plane dst, Size size);

}  // namespace vorlex::scaling
