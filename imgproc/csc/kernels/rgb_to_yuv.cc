// RGB to YUV. Subsampled chroma is that of the top left pixel of its cell.
//
// From planes, the even and the odd pixels of a block are summed apart, each in its own half of a word, so no lane has
// to move. Where the processor has no loads that split pixels into planes, pixels of four bytes are summed as they lie.
#include "imgproc/csc/kernels/rgb_pixel.h"

namespace vorlex::csc {
namespace {

using simd::as;

struct Weights {
  int16_t r, g, b;
};

// In 256ths. Luma is truncated and chroma rounded; neither can leave a byte.
struct Matrix {
  Weights y, u, v;
  uint8_t black;
};

constexpr Matrix kBt601 = {{66, 129, 25}, {-38, -74, 112}, {112, -94, -18}, 16};
constexpr Matrix kBt601Full = {{77, 150, 29}, {-43, -84, 127}, {127, -106, -21}, 0};
constexpr Matrix kBt709 = {{47, 157, 16}, {-26, -86, 112}, {112, -102, -10}, 16};

constexpr uint16_t kChromaOffset = 128 << 8 | 128;

VORLEX_INLINE Words times(Words samples, int16_t weight) { return samples * static_cast<uint16_t>(weight); }

// The sums wrap, and have their result in the upper byte.
VORLEX_INLINE Words sum_even(const Rgb& pixels, Weights weights) {
  return times(as<uint16_t>(pixels.r) & 255, weights.r) + times(as<uint16_t>(pixels.g) & 255, weights.g) +
         times(as<uint16_t>(pixels.b) & 255, weights.b);
}

VORLEX_INLINE Words sum_odd(const Rgb& pixels, Weights weights) {
  return times(as<uint16_t>(pixels.r) >> 8, weights.r) + times(as<uint16_t>(pixels.g) >> 8, weights.g) +
         times(as<uint16_t>(pixels.b) >> 8, weights.b);
}

VORLEX_INLINE Samples interleave_results(Words first, Words second) {
  return as<uint8_t>(first >> 8 | (second & 0xFF00));
}

VORLEX_INLINE Samples luma_of(const Rgb& pixels, const Matrix& matrix) {
  return interleave_results(sum_even(pixels, matrix.y), sum_odd(pixels, matrix.y)) + matrix.black;
}

// The sums of a block of pixels for a 4:2:0 picture: luma, and the chroma of the even pixels in the upper bytes.
template <class Pixel>
class PlaneSums {
 public:
  explicit PlaneSums(const uint8_t* from) : pixels_(Pixel::load(from)) {}

  Samples luma(const Matrix& matrix) const { return luma_of(pixels_, matrix); }
  Words chroma(Weights weights) const { return sum_even(pixels_, weights) + kChromaOffset; }

 private:
  Rgb pixels_;
};

// The same straight from pixels of four bytes, where splitting them into planes would cost more than the sums. A block
// of 16 bytes holds four pixels: dot_pairs() weighs two bytes of each at once and add_pairs() adds the two halves.
template <class Pixel>
class PackedSums {
 public:
  explicit PackedSums(const uint8_t* from) : blocks_(simd::load_blocks<4, Samples>(from)) {}

  // Luma weights can pass 127 but are never negative, so they take the unsigned side, and the samples less 128 the
  // signed one; no pair of them leaves 16 bits.
  Samples luma(const Matrix& matrix) const {
    const Samples weights = weights_of(matrix.y);
    const auto offset = static_cast<uint16_t>(128 * (matrix.y.r + matrix.y.g + matrix.y.b) + 256 * matrix.black);
    const auto half = [&](Samples first, Samples second) {
      const auto sums = [&](Samples pixels) { return simd::dot_pairs(weights, as<int8_t>(pixels ^ 128)); };
      return as<int16_t>((as<uint16_t>(simd::add_pairs(sums(first), sums(second))) + offset) >> 8);
    };
    return simd::narrow_sat<uint8_t>(half(blocks_[0], blocks_[1]), half(blocks_[2], blocks_[3]));
  }

  // Chroma weights fit a signed byte and add up to zero, so no pair of them leaves 16 bits either.
  Words chroma(Weights weights) const {
    const auto even = [](Samples first, Samples second) {
      return as<uint8_t>(simd::unzip_even(as<uint32_t>(first), as<uint32_t>(second)));
    };
    const auto signed_weights = as<int8_t>(weights_of(weights));
    const auto sums = simd::add_pairs(simd::dot_pairs(even(blocks_[0], blocks_[1]), signed_weights),
                                      simd::dot_pairs(even(blocks_[2], blocks_[3]), signed_weights));
    return as<uint16_t>(sums) + kChromaOffset;
  }

 private:
  // The weights in the order of the bytes, none for alpha.
  static Samples weights_of(Weights weights) {
    uint32_t bytes = 0;
    for (int i = 0; i < 4; ++i) {
      const Channel channel = Pixel::kChannels[i];
      const int16_t weight = channel == Channel::kRed     ? weights.r
                             : channel == Channel::kGreen ? weights.g
                             : channel == Channel::kBlue  ? weights.b
                                                          : 0;
      bytes |= static_cast<uint32_t>(static_cast<uint8_t>(weight)) << 8 * i;
    }
    return as<uint8_t>(simd::splat<simd::Like<uint32_t, Samples>>(bytes));
  }

  std::array<Samples, 4> blocks_;
};

template <class Pixel>
using Sums = std::conditional_t<Pixel::kBytes == 4 && !simd::kNativePlaneLoads, PackedSums<Pixel>, PlaneSums<Pixel>>;

// The 4:2:0 layouts as destinations.
struct Yuv420 {
  static constexpr Format kFormat = planar(2, 2);

  static VORLEX_INLINE void store_chroma(const Rows& rows, ptrdiff_t x, Words u, Words v) {
    simd::store_narrow(rows.out[1][0] + (x >> 1), as<int16_t>(u >> 8));
    simd::store_narrow(rows.out[2][0] + (x >> 1), as<int16_t>(v >> 8));
  }
};

template <bool kUFirst>
struct SemiPlanar {
  static constexpr Format kFormat = semi_planar();

  static VORLEX_INLINE void store_chroma(const Rows& rows, ptrdiff_t x, Words u, Words v) {
    simd::store(rows.out[1][0] + x, kUFirst ? interleave_results(u, v) : interleave_results(v, u));
  }
};

using Nv12 = SemiPlanar<true>;
using Nv21 = SemiPlanar<false>;

template <class Pixel, class Target, const Matrix& kMatrix = kBt601>
void rgb_to_yuv(const Conversion& job) {
  for_each_block(job, Pixel::kFormat, Target::kFormat, [](const Rows& rows, ptrdiff_t x) {
    const Sums<Pixel> upper(rows.in[0][0] + x * Pixel::kBytes);
    simd::store(rows.out[0][0] + x, upper.luma(kMatrix));
    Target::store_chroma(rows, x, upper.chroma(kMatrix.u), upper.chroma(kMatrix.v));
    simd::store(rows.out[0][1] + x, Sums<Pixel>(rows.in[0][1] + x * Pixel::kBytes).luma(kMatrix));
  });
}

template <class Pixel>
void rgb_to_yuv444(const Conversion& job) {
  for_each_block(job, Pixel::kFormat, planar(1, 1), [](const Rows& rows, ptrdiff_t x) {
    const Rgb pixels = Pixel::load(rows.in[0][0] + x * Pixel::kBytes);
    const auto chroma = [&](Weights weights) {
      return interleave_results(sum_even(pixels, weights) + kChromaOffset, sum_odd(pixels, weights) + kChromaOffset);
    };
    simd::store(rows.out[0][0] + x, luma_of(pixels, kBt601));
    simd::store(rows.out[1][0] + x, chroma(kBt601.u));
    simd::store(rows.out[2][0] + x, chroma(kBt601.v));
  });
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex::csc;

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb565_to_yuv420, rgb_to_yuv<Rgb565, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb565_to_yv12, to_vu<rgb_to_yuv<Rgb565, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb565_to_nv12, rgb_to_yuv<Rgb565, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb565_to_nv21, rgb_to_yuv<Rgb565, Nv21>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr565_to_yuv420, rgb_to_yuv<Bgr565, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr565_to_yv12, to_vu<rgb_to_yuv<Bgr565, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr565_to_nv12, rgb_to_yuv<Bgr565, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr565_to_nv21, rgb_to_yuv<Bgr565, Nv21>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb888_to_yuv420, rgb_to_yuv<Rgb888, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb888_to_yv12, to_vu<rgb_to_yuv<Rgb888, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb888_to_nv12, rgb_to_yuv<Rgb888, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgb888_to_nv21, rgb_to_yuv<Rgb888, Nv21>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr888_to_yuv420, rgb_to_yuv<Bgr888, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr888_to_yv12, to_vu<rgb_to_yuv<Bgr888, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr888_to_nv12, rgb_to_yuv<Bgr888, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgr888_to_nv21, rgb_to_yuv<Bgr888, Nv21>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgba8888_to_yuv420, rgb_to_yuv<Rgba8888, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgba8888_to_yv12, to_vu<rgb_to_yuv<Rgba8888, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgba8888_to_nv12, rgb_to_yuv<Rgba8888, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgba8888_to_nv21, rgb_to_yuv<Rgba8888, Nv21>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgra8888_to_yuv420, rgb_to_yuv<Bgra8888, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgra8888_to_yv12, to_vu<rgb_to_yuv<Bgra8888, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgra8888_to_nv12, rgb_to_yuv<Bgra8888, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bgra8888_to_nv21, rgb_to_yuv<Bgra8888, Nv21>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_argb8888_to_yuv420, rgb_to_yuv<Argb8888, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_argb8888_to_yv12, to_vu<rgb_to_yuv<Argb8888, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_argb8888_to_nv12, rgb_to_yuv<Argb8888, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_argb8888_to_nv21, rgb_to_yuv<Argb8888, Nv21>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_abgr8888_to_yuv420, rgb_to_yuv<Abgr8888, Yuv420>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_abgr8888_to_yv12, to_vu<rgb_to_yuv<Abgr8888, Yuv420>>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_abgr8888_to_nv12, rgb_to_yuv<Abgr8888, Nv12>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_abgr8888_to_nv21, rgb_to_yuv<Abgr8888, Nv21>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_rgba8888_to_yuv444, rgb_to_yuv444<Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_argb8888_to_yuv444, rgb_to_yuv444<Argb8888>)

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt601_fr_rgba8888_to_yuv420, rgb_to_yuv<Rgba8888, Yuv420, kBt601Full>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt601_fr_rgba8888_to_nv12, rgb_to_yuv<Rgba8888, Nv12, kBt601Full>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt601_fr_rgba8888_to_nv21, rgb_to_yuv<Rgba8888, Nv21, kBt601Full>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt709_rgba8888_to_nv12, rgb_to_yuv<Rgba8888, Nv12, kBt709>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_bt709_rgba8888_to_nv21, rgb_to_yuv<Rgba8888, Nv21, kBt709>)
