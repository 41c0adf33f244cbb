// The two dithers: one that lets luma samples push their neighbours, and one that adds noise to RGB.
#include <algorithm>

#include "imgproc/csc/kernels/rows.h"
#include "imgproc/scale/copy.h"
#include "platform/bytes.h"
#include "platform/math.h"

namespace vorlex::csc {
namespace {

// Even samples are visited from the left. Each moves the next even one by 2: up if its left neighbour is brighter than
// itself, else down. Both outcomes are ready before the comparison, which is all that waits for the step before.
void dither_along(uint8_t* row, int steps) {
  int level = row[2];
  for (const uint8_t* end = row + 2 * steps; row < end; row += 2) {
    const int down = std::max(row[4] - 2, 0);
    const int up = std::min(row[4] + 2, 255);
    level = down + ((up - down) & (level - row[1]) >> 31);
    row[4] = static_cast<uint8_t>(level);
  }
}

// Each of them also moves the sample below it and that one's successor by 1, as the sample above it is brighter or not.
void dither_down(Plane around, int steps) {
  const Plane above = around.at(2, -1);
  const Plane below = around.at(2, 1);
  const Conversion job = {{above, around.at(2, 0), below}, {below}, {{2 * steps, 1}}};
  for_each_block(job, planar(1, 1), one_plane(1), [](const Rows& rows, ptrdiff_t x) {
    const auto even = [&](int p) { return simd::load<Terms>(rows.in[p][0] + x) & 255; };
    const auto samples = simd::load<Samples>(rows.in[2][0] + x);
    const auto one = simd::splat<Samples>(1);
    simd::store(rows.out[0][0] + x,
                simd::select(even(0) > even(1), simd::add_sat(samples, one), simd::sub_sat(samples, one)));
  });
}

// Adds -3 to 4 to one sample after another.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}

  int add_to(int sample) {
    state_ = state_ * 22695477 + 1;
    return clamp_to_byte(sample + static_cast<int>(state_ >> 27 & 7) - 3);
  }

 private:
  uint32_t state_;
};

void rgb888_to_rgb565_with_noise(const Conversion& job) {
  const auto [width, height] = job.size[0];
  Noise red(11254);
  Noise green(23456);
  Noise blue(14236);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = job.src[0].row(y);
    uint8_t* out = job.dst[0].row(y);
    for (int x = 0; x < width; ++x, in += 3, out += 2) {
      store_le<uint16_t>(out, red.add_to(in[0]) >> 3 << 11 | green.add_to(in[1]) >> 2 << 5 | blue.add_to(in[2]) >> 3);
    }
  }
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

QIMGP_CSC_KERNEL(qimgp_csc_rgb888_to_rgb565_dither, in_whole_pixels<1, 2, rgb888_to_rgb565_with_noise>)

void qimgp_dit_8b(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride, int32_t dst_stride,
                  uint8_t* dst) {
  const Plane plane = {dst, dst_stride};
  if (src != dst) scaling::copy_bytes({src, src_stride}, plane, {width, height});
  if (width < 5) return;
  const int steps = (width - 3) / 2;
  for (int y = 1; y + 1 < height; ++y) {
    dither_along(plane.row(y), steps);
    dither_down(plane.at(0, y), steps);
  }
}
