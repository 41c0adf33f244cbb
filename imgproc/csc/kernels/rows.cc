/*
 * Walks a picture one or two rows at a time, handing the kernel row pointers and a width in whole
 * blocks. A Side for the source and one for the destination turn pixel rows into each plane's own
 * rows, and columns into byte offsets. Columns that fill no block pass through stack buffers:
 * copied in, converted as one block, copied out.
 */
#include "imgproc/csc/kernels/rows.h"

#include <algorithm>
#include <cstring>

namespace vorlex::csc {
namespace {

int planes_of(const Format& format) {
  return static_cast<int>(std::ranges::count_if(format.plane, [](Sampling plane) { return plane.bytes != 0; }));
}

// The source or the destination of a walk.
template <class Byte>
class Side {
 public:
  using RowTable = Byte* [kPlanes][2];

  Side(const BasicPlane<Byte>* planes, const Format& format)
      : planes_(planes), sampling_(format.plane), count_(planes_of(format)) {}

  int rows_in_step() const { return std::max(sampling_[0].down, sampling_[1].down); }

  void find_rows(int upper, int lower, RowTable& rows) const {
    for (int p = 0; p < count_; ++p) {
      // The shift is 0 or 1: pixel rows 4 and 5 are rows 4 and 5 of a full plane, but both are row
      // 2 of a halved one.
      rows[p][0] = planes_[p].row(upper >> (sampling_[p].down - 1));
      rows[p][1] = planes_[p].row(lower >> (sampling_[p].down - 1));
    }
  }

  // Calls copy(plane, row, offset, bytes) for `count` pixels from column x on, in each distinct row of a step.
  template <class Copy>
  void for_each_run(int step, int x, int count, Copy copy) const {
    for (int p = 0; p < count_; ++p) {
      const Sampling plane = sampling_[p];
      // A halved plane is visited once in a step of two. Bytes round up to whole cells, so 3
      // pixels at 2 bytes per 2 pixels take 4.
      for (int row = 0; row < step; row += plane.down) copy(p, row, plane.bytes_for(x), plane.bytes_for(count));
    }
  }

 private:
  const BasicPlane<Byte>* planes_;
  const Sampling* sampling_;
  int count_;
};

}  // namespace

void walk_rows(const Conversion& job, const Format& from, const Format& to, BlockLoop loop) {
  if (job.size[0].empty()) return;
  const auto [width, height] = job.size[0];
  const Side<const uint8_t> src(job.src, from);
  const Side<uint8_t> dst(job.dst, to);
  const int step = std::max(src.rows_in_step(), dst.rows_in_step());
  // Clears the low bits: width 70 with a block of 32 gives 64, leaving 6.
  const int whole = width & -loop.block;

  // What is left of a row is converted in a copy that is a whole block wide.
  alignas(32) uint8_t in[kPlanes][2][BlockLoop::kMaxBytes];
  alignas(32) uint8_t out[kPlanes][2][BlockLoop::kMaxBytes];
  Rows copies;
  // Once is enough: the remainder is equally wide in every step, so the input bytes past it stay
  // zero.
  if (whole < width) std::memset(in, 0, sizeof in);
  for (int p = 0; p < kPlanes; ++p) {
    for (const int row : {0, 1}) {
      copies.in[p][row] = in[p][row];
      copies.out[p][row] = out[p][row];
    }
  }

  Rows rows = {};
  for (int y = 0; y < height; y += step) {
    const int lower = std::min(y + 1, height - 1);
    src.find_rows(y, lower, rows.in);
    dst.find_rows(y, lower, rows.out);
    loop.convert(rows, whole);
    if (whole == width) continue;

    src.for_each_run(step, whole, width - whole, [&](int p, int row, int offset, int bytes) {
      std::memcpy(in[p][row], rows.in[p][row] + offset, bytes);
    });
    loop.convert(copies, loop.block);
    // Copies back only the remainder; the block's surplus output stays in the buffer.
    dst.for_each_run(step, whole, width - whole, [&](int p, int row, int offset, int bytes) {
      std::memcpy(rows.out[p][row] + offset, out[p][row], bytes);
    });
  }
}

}  // namespace vorlex::csc
