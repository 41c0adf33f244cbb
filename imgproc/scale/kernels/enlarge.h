// Enlargement. Each source position gives itself and then blends with its successor: `whole` outputs in all, or one
// more where the walk wraps. The last position is its own successor.
#pragma once

#include <algorithm>

#include "common/plane.h"
#include "imgproc/scale/kernels/layout.h"
#include "imgproc/scale/kernels/walk.h"

namespace vorlex::scaling {

// The share of the successor in an output.
struct Blend {
  uint32_t weight;
  uint32_t total;

  uint32_t operator()(uint32_t a, uint32_t b) const { return ((total - weight) * a + weight * b) / total; }
};

// One value is repeated; the extra output of a wrap leans towards the successor.
inline Blend stepped_blend(int index, int whole, int count) {
  return {static_cast<uint32_t>(index == whole ? whole : std::min(index, 1)), static_cast<uint32_t>(count)};
}

// A ramp in steps of 1/64.
inline Blend linear_blend(int index, int /*whole*/, int count) {
  const int step = count > 32 ? 1 : (128 + count) / (2 * count);
  return {static_cast<uint32_t>(std::min(index * step, 64)), 64};
}

// Calls visit(output, position, successor, blend) for each output.
template <class Visit>
VORLEX_INLINE void for_each_blend(Ratio ratio, bool linear, Visit visit) {
  Walk walk(ratio);
  for (int position = 0, output = 0; position < ratio.steps; ++position) {
    const int count = ratio.whole + (walk.step() ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      visit(output++, position, std::min(position + 1, ratio.steps - 1),
            (linear ? linear_blend : stepped_blend)(i, ratio.whole, count));
    }
  }
}

template <class Layout>
void enlarge_width(ConstPlane src, Plane dst, int height, Ratio columns, bool linear) {
  constexpr int kBytes = Layout::kBytes;
  for (int y = 0; y < height; ++y) {
    for_each_blend(columns, linear, [&](int x, int a, int b, Blend blend) {
      Layout::mix(dst.row(y) + x * kBytes, blend, src.row(y) + a * kBytes, src.row(y) + b * kBytes);
    });
  }
}

template <class Layout>
void enlarge_height(ConstPlane src, Plane dst, int width, Ratio rows, bool linear) {
  for_each_blend(rows, linear, [&](int y, int a, int b, Blend blend) {
    for (int x = 0; x < width * Layout::kBytes; x += Layout::kBytes) {
      Layout::mix(dst.row(y) + x, blend, src.row(a) + x, src.row(b) + x);
    }
  });
}

}  // namespace vorlex::scaling
