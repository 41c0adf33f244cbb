// From one YUV layout to another.
#include "common/bytes.h"
#include "common/math.h"
#include "imgproc/csc/kernels/kernel.h"
#include "imgproc/scale/copy.h"
#include "platform/simd/simd.h"

namespace vorlex::csc {
namespace {

using scaling::copy_bytes;
using simd::u16x8, simd::u8x16;

constexpr int kStep = simd::kLanes<u8x16>;

void interleave(ConstPlane first, ConstPlane second, Plane dst, Size size) {
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* a = first.row(y);
    const uint8_t* b = second.row(y);
    uint8_t* out = dst.row(y);
    int x = 0;
    for (; x + kStep <= size.width; x += kStep) {
      simd::store_interleaved(out + 2 * x, simd::load<u8x16>(a + x), simd::load<u8x16>(b + x));
    }
    for (; x < size.width; ++x) store_le<uint16_t>(out + 2 * x, a[x] | b[x] << 8);
  }
}

void reduce_depth(ConstPlane src, Plane dst, Size size) {
  src.stride = src.stride / 2 * 2;
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* in = src.row(y);
    uint8_t* out = dst.row(y);
    const auto shifted = [in](int x) { return simd::as<uint8_t>(simd::load<u16x8>(in + 2 * x) >> 2); };
    int x = 0;
    for (; x + kStep <= size.width; x += kStep) simd::store(out + x, simd::unzip_even(shifted(x), shifted(x + 8)));
    for (; x < size.width; ++x) out[x] = static_cast<uint8_t>(load_le<uint16_t>(in + 2 * x) >> 2);
  }
}

void exchange_chroma_planes(const Conversion& job) {
  copy_bytes(job.src(0), job.dst(0), job.size());
  for (const int p : {1, 2}) copy_bytes(job.src(p), job.dst(3 - p), job.size(p));
}

// The source plane kFirst gives the first byte of each pair.
template <int kFirst>
void planar_to_semi_planar(const Conversion& job) {
  copy_bytes(job.src(0), job.dst(0), job.size());
  interleave(job.src(kFirst), job.src(3 - kFirst), job.dst(1), job.size(1));
}

void ten_to_eight_bits(const Conversion& job) {
  const Size luma = job.size();
  reduce_depth(job.src(0), job.dst(0), luma);
  for (const int p : {1, 2}) reduce_depth(job.src(p), job.dst(p), {half_up(luma.width), half_up(luma.height)});
}

}  // namespace
}  // namespace vorlex::csc

using namespace vorlex::csc;

QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_yv12, exchange_chroma_planes)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_nv12, planar_to_semi_planar<1>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420_to_nv21, planar_to_semi_planar<2>)
QIMGP_CSC_KERNEL(qimgp_csc_yuv420Planar16_to_yuv420Planar, ten_to_eight_bits)
