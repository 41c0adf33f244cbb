// The exported fills and the block copy.
#include <algorithm>
#include <cstring>

#include "platform/simd/simd.h"
#include "vorlex/qcmn.h"

using namespace vorlex;

namespace {

// Repeats the pattern over as many whole steps as fit; returns the bytes written.
size_t fill_steps(void* dst, uint32_t pattern, int64_t bytes, int step) {
  // Rounds down, which needs a step that is a power of two: 100 bytes in steps of 32 give 96. A
  // negative size gives 0.
  const auto whole = static_cast<size_t>(std::max<int64_t>(bytes, 0) & -step);
  for (size_t i = 0; i < whole; i += sizeof(simd::u32x4)) {
    simd::store(static_cast<uint8_t*>(dst) + i, simd::splat<simd::u32x4>(pattern));
  }
  return whole;
}

void fill_exactly(void* dst, uint32_t pattern, int32_t bytes, int step) {
  if (bytes < 1) return;
  const size_t done = fill_steps(dst, pattern, bytes, step);
  // The tail repeats only the low byte of the pattern, so it matches the steps before it when all
  // four bytes are equal.
  std::memset(static_cast<uint8_t*>(dst) + done, static_cast<uint8_t>(pattern), bytes - done);
}

}  // namespace

// Rounds up, so dst needs room for it: 129 bytes write 256, and a size of 0 or less still writes
// 128. The 64-bit sum cannot overflow.
void qcmn_mset_x128(void* dst, uint32_t pattern, int32_t bytes) {
  fill_steps(dst, pattern, int64_t{std::max(bytes, 1)} + 127, 128);
}
// Rounds down to steps of 128: of 200 bytes, the last 72 stay as they were.
void qcmn_mset_x64(void* dst, uint32_t pattern, int32_t bytes) { fill_steps(dst, pattern, bytes, 128); }
void qcmn_mset_x64a(void* dst, uint32_t pattern, int32_t bytes) { fill_exactly(dst, pattern, bytes, 64); }
void qcmn_mset_x32(void* dst, uint32_t pattern, int32_t bytes) { fill_steps(dst, pattern, bytes, 32); }
void qcmn_mset_x32ax4(void* dst, uint32_t pattern, int32_t bytes) { fill_exactly(dst, pattern, bytes, 32); }
// Clears whole blocks of 256 bytes: 100 words are 400 bytes, of which 256 are cleared.
void qcmn_mclr_x64(void* dst, int32_t words) { fill_steps(dst, 0, int64_t{4} * words, 256); }

void qcmn_blk_mcpy(void* dst, const void* src, int32_t dst_stride, int32_t src_stride, int32_t row_bytes,
                   int32_t rows) {
  // A negative width would turn into a huge size in memcpy.
  if (row_bytes < 1) return;
  for (ptrdiff_t y = 0; y < rows; ++y) {
    std::memcpy(static_cast<uint8_t*>(dst) + y * dst_stride, static_cast<const uint8_t*>(src) + y * src_stride,
                row_bytes);
  }
}
