/*
 * Resamples bytes with bilinear weights in eighths. An axis turns an output index into two source
 * samples and a share; column positions are worked out once for each strip and reused for all its
 * rows.
 */
#include "imgproc/scale/kernels/bilinear.h"

#include <algorithm>
#include <iterator>

#include "vorlex/qimgp_scale.h"

namespace vorlex::scaling {
namespace {

constexpr int kStripWidth = 256;

struct Position {
  int first;
  int second;
  int eighths;  // The share of the second.
};

Position position_of(BilinearAxis axis, int output) {
  const int64_t exact = axis.step * output;
  // Shifting after the fraction is dropped keeps to the coarse grid: with a shift of 1, position
  // 2.5 blends samples 4 and 6 equally.
  const int first = static_cast<int>(exact >> BilinearAxis::kFractionBits) << axis.shift;
  const int eighths = static_cast<int>(exact >> (BilinearAxis::kFractionBits - 3) & 7);
  return {first, eighths == 0 ? first : first + (1 << axis.shift), eighths};
}

}  // namespace

BilinearAxis BilinearAxis::between(int from, int to) {
  const int shift = qimgp_tbl_rsz_shift[std::min<int>(from / to, std::size(qimgp_tbl_rsz_shift) - 1)];
  // Scaling from - 1 keeps the last output's second sample inside the source.
  return {(int64_t{(from - 1) >> shift} << kFractionBits) / to, shift};
}

// The four weights are products of a horizontal and a vertical one. Both rows are blended across in one
// multiplication, each in its half of a word.
void resample_bilinear(ConstPlane src, BilinearAxis columns, BilinearAxis rows, int x, int y, Size size, Plane dst) {
  Position strip[kStripWidth];
  for (int left = 0; left < size.width; left += kStripWidth) {
    const int width = std::min(kStripWidth, size.width - left);
    for (int i = 0; i < width; ++i) strip[i] = position_of(columns, x + left + i);

    for (int j = 0; j < size.height; ++j) {
      const Position row = position_of(rows, y + j);
      const uint8_t* upper = src.row(row.first);
      const uint8_t* lower = src.row(row.second);
      const uint32_t row_weights = (8 - row.eighths) << 16 | row.eighths;
      uint8_t* out = dst.row(j) + left;
      for (int i = 0; i < width; ++i) {
        const auto [first, second, eighths] = strip[i];
        const uint32_t across =
            (upper[first] | lower[first] << 16) * (8 - eighths) + (upper[second] | lower[second] << 16) * eighths;
        // The wanted sum is at most 255 * 64 and lands in the upper half. The product below it is
        // under 65536, so nothing carries.
        out[i] = across * row_weights >> (16 + 6);
      }
    }
  }
}

}  // namespace vorlex::scaling
