// Scales NV12 to NV21, or back. An output weighs a 2x2 block in ninths, towards its near corner:
//
//   4 2   Even outputs have the near sample first and odd outputs last,
//   2 1   so that at 3:2 each two of them share the sample in the middle.
#include <algorithm>

#include "imgproc/csc/kernels/kernel.h"
#include "platform/math.h"
#include "platform/simd/simd.h"

namespace vorlex::csc {
namespace {

using namespace simd;

constexpr float kThreeToTwo = 1.5F;
constexpr int kStripWidth = 256;

struct Neighbours {
  int near, other;
};

struct Axis {
  int from, to;
  float ratio = static_cast<float>(from) / static_cast<float>(to);

  Neighbours at(int output) const {
    const float position = ratio * static_cast<float>(output);
    const bool even = output % 2 == 0;
    const int near = static_cast<int>(even ? position : position + 1);
    return {std::min(near, from - 1), std::min(even ? near + 1 : near - 1, from - 1)};
  }
};

// Byte i of a pixel comes from byte kBytes - 1 - i, which exchanges the two of a pair.
template <int kBytes>
void filter_columns(ConstPlane src, Axis across, Axis down, int first, Plane dst) {
  Neighbours strip[kStripWidth];
  for (int left = first; left < across.to; left += kStripWidth) {
    const int width = std::min(kStripWidth, across.to - left);
    for (int x = 0; x < width; ++x) strip[x] = across.at(left + x);
    for (int y = 0; y < down.to; ++y) {
      const Neighbours rows = down.at(y);
      const uint8_t* near = src.row(rows.near);
      const uint8_t* other = src.row(rows.other);
      uint8_t* out = dst.row(y) + left * kBytes;
      for (int x = 0; x < width; ++x) {
        for (int i = kBytes - 1; i >= 0; --i) {
          const int a = strip[x].near * kBytes + i;
          const int b = strip[x].other * kBytes + i;
          *out++ = (4U * near[a] + 2U * (near[b] + other[a]) + other[b] + 4) / 9;
        }
      }
    }
  }
}

// At 3:2, twelve source bytes give eight outputs. Returns how many columns it could do without reading past a row.
template <int kBytes>
int filter_three_to_two(ConstPlane src, Axis across, Axis down, Plane dst) {
  constexpr u8x16 kLumaOrder = {0, 2, 3, 5, 6, 8, 9, 11, 1, 1, 4, 4, 7, 7, 10, 10};
  constexpr u8x16 kPairOrder = {1, 0, 5, 4, 7, 6, 11, 10, 3, 2, 3, 2, 9, 8, 9, 8};
  constexpr int16_t kNinth = 7280;  // (sum + 5) * kNinth >> 16 is (sum + 4) / 9 for every sum that can occur.
  const auto blend_across = [&](const uint8_t* bytes) {
    const u8x16 near_then_other = lookup(load<u8x16>(bytes), kBytes == 1 ? kLumaOrder : kPairOrder);
    return widen_low(near_then_other) * 2 + widen_high(near_then_other);
  };
  const int steps = std::clamp((across.from * kBytes - 4) / 12, 0, across.to * kBytes / 8);
  for (int y = 0; y < down.to; ++y) {
    const Neighbours rows = down.at(y);
    const uint8_t* near = src.row(rows.near);
    const uint8_t* other = src.row(rows.other);
    uint8_t* out = dst.row(y);
    for (int i = 0; i < steps; ++i) {
      const i16x8 sum = blend_across(near + 12 * i) * 2 + blend_across(other + 12 * i);
      store_narrow(out + 8 * i, mul_high(sum + 5, splat<i16x8>(kNinth)));
    }
  }
  return steps * 8 / kBytes;
}

template <int kBytes>
void filter_plane(ConstPlane src, Axis across, Axis down, Plane dst) {
  if (std::min({across.from, across.to, down.from, down.to}) < 1) return;
  const int done = across.ratio == kThreeToTwo ? filter_three_to_two<kBytes>(src, across, down, dst) : 0;
  filter_columns<kBytes>(src, across, down, done, dst);
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex;
using namespace vorlex::csc;

int32_t qimgp_rsz_vesk_c(uint8_t* const* src_plane, const int32_t* src_width, const int32_t* src_height,
                         const int32_t* src_stride, uint8_t* const* dst_plane, const int32_t* dst_width,
                         const int32_t* dst_height, const int32_t* dst_stride) {
  if (std::min({dst_width[0], dst_height[0]}) < 1) return 0;
  const Axis luma = {src_width[0], dst_width[0]};
  Axis pairs = {half_up(luma.from), half_up(luma.to)};
  if (luma.ratio == kThreeToTwo) pairs.ratio = kThreeToTwo;  // Even where rounding the halves up would spoil it.
  filter_plane<1>({src_plane[0], src_stride[0]}, luma, {src_height[0], dst_height[0]}, {dst_plane[0], dst_stride[0]});
  filter_plane<2>({src_plane[1], src_stride[1]}, pairs, {src_height[1], dst_height[1]}, {dst_plane[1], dst_stride[1]});
  return 0;
}

VORLEX_ALIAS(qimgp_rsz_vesk, qimgp_rsz_vesk_c);
