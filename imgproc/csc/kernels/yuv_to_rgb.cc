// Planar and semi-planar YUV to RGB.
#include <algorithm>
#include <cstring>

#include "common/math.h"
#include "imgproc/csc/kernels/bt601.h"
#include "imgproc/csc/kernels/kernel.h"

namespace vorlex::csc {
namespace {

// Two luma rows and the chroma row that they share. At the foot of a picture of odd height the two are the same.
struct RowPair {
  const uint8_t* luma[2];
  const uint8_t* chroma[2];
  uint8_t* out[2];
};

// A source layout has kChromaPlanes planes with kChromaBytes for each two pixels, and reads a block's chroma.
struct Yuv420 {
  static constexpr int kChromaPlanes = 2;
  static constexpr int kChromaBytes = 1;

  template <class Matrix>
  static VORLEX_INLINE BlockChroma chroma(const RowPair& rows, int x) {
    return chroma_for_pairs<Matrix>(simd::load_widen<Terms>(rows.chroma[0] + (x >> 1)),
                                    simd::load_widen<Terms>(rows.chroma[1] + (x >> 1)));
  }
};

struct Nv21 {
  static constexpr int kChromaPlanes = 1;
  static constexpr int kChromaBytes = 2;

  template <class Matrix>
  static VORLEX_INLINE BlockChroma chroma(const RowPair& rows, int x) {
    const auto pairs = simd::load<simd::Native<uint16_t>>(rows.chroma[0] + x);
    return chroma_for_pairs<Matrix>(simd::as<int16_t>(pairs >> 8), simd::as<int16_t>(pairs & 255));
  }
};

// Converts the whole blocks among the first `width` pixels.
template <class Source, class Pixel, class Matrix>
void convert_blocks(const RowPair& row_pair, int width) {
  const RowPair rows = row_pair;
  for (int x = 0; x + kBlock <= width; x += kBlock) {
    const BlockChroma chroma = Source::template chroma<Matrix>(rows, x);
    Pixel::store(rows.out[0] + x * Pixel::kBytes, to_rgb<Matrix>(simd::load<Samples>(rows.luma[0] + x), chroma));
    Pixel::store(rows.out[1] + x * Pixel::kBytes, to_rgb<Matrix>(simd::load<Samples>(rows.luma[1] + x), chroma));
  }
}

// Converts the last `count` pixels, from `x` on, in a copy that is a whole block wide.
template <class Source, class Pixel, class Matrix>
void convert_tail(const RowPair& rows, int x, int count) {
  uint8_t luma[2][kBlock] = {};
  uint8_t chroma[2][kBlock] = {};
  uint8_t out[2][kBlock * Pixel::kBytes];
  for (int i = 0; i < 2; ++i) std::memcpy(luma[i], rows.luma[i] + x, count);
  for (int i = 0; i < Source::kChromaPlanes; ++i) {
    std::memcpy(chroma[i], rows.chroma[i] + x / 2 * Source::kChromaBytes, half_up(count) * Source::kChromaBytes);
  }
  convert_blocks<Source, Pixel, Matrix>({{luma[0], luma[1]}, {chroma[0], chroma[1]}, {out[0], out[1]}}, kBlock);
  for (int i = 0; i < 2; ++i) std::memcpy(rows.out[i] + x * Pixel::kBytes, out[i], count * Pixel::kBytes);
}

template <class Source, class Pixel, class Matrix = Bt601>
void yuv_to_rgb(const Conversion& job) {
  const auto [width, height] = job.size();
  const int tail = width % kBlock;
  for (int y = 0; y < height; y += 2) {
    const int below = std::min(y + 1, height - 1);
    const RowPair rows = {{job.src(0).row(y), job.src(0).row(below)},
                          {job.src(1).row(y / 2), job.src(Source::kChromaPlanes).row(y / 2)},
                          {job.dst(0).row(y), job.dst(0).row(below)}};
    convert_blocks<Source, Pixel, Matrix>(rows, width);
    if (tail > 0) convert_tail<Source, Pixel, Matrix>(rows, width - tail, tail);
  }
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex::csc;

QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_rgb565, yuv_to_rgb<Yuv420, Rgb565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_bgr565, yuv_to_rgb<Yuv420, Bgr565>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_rgb888, yuv_to_rgb<Yuv420, Rgb888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_bgr888, yuv_to_rgb<Yuv420, Bgr888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_rgba8888, yuv_to_rgb<Yuv420, Rgba8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_bgra8888, yuv_to_rgb<Yuv420, Bgra8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_argb8888, yuv_to_rgb<Yuv420, Argb8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_yuv420_to_abgr8888, yuv_to_rgb<Yuv420, Abgr8888>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_rgb565, yuv_to_rgb<Nv21, Rgb565, Bt601Coarse>)
QIMGP_CSC_WIDE_KERNEL(qimgp_csc_nv21_to_bgr565, yuv_to_rgb<Nv21, Bgr565>)
