/*
 * Scales a 4:2:0 picture down and converts it to RGB565 in vertical strips, two rows at a time,
 * with only small buffers on the stack between the two steps. For each strip, reduce() has a
 * reader plan its luma and chroma columns, then reduce_strip() has it make rows from them and
 * passes these to qimgp_csc_yuv420_to_rgb565. The readers differ in where samples lie: in three
 * planes, or in tiles with the chroma in pairs. Column taps run on from one strip to the next, so
 * strips must be planned from the left, while row taps start afresh in each.
 */
#include "imgproc/csc/kernels/reduce_to_rgb.h"

#include "imgproc/csc/kernels/kernel.h"
#include "imgproc/scale/kernels/columns.h"

namespace vorlex::csc {
namespace {

using scaling::kStripBytes, scaling::Tap, scaling::Taps;

// A reader is given the columns of a strip, of luma (0) or chroma (1), and then makes rows of any plane from them.
class PlanarReader {
 public:
  explicit PlanarReader(const ConstPlane* planes) : planes_(planes) {}

  void plan(int kind, Taps& taps, int count) { columns_[kind].plan(scaling::k8b, taps, count); }

  void reduce(int plane, Tap rows, uint8_t* out) const {
    columns_[plane == 0 ? 0 : 1].reduce_row(planes_[plane].row(rows.near), planes_[plane].row(rows.far), out);
  }

 private:
  // Borrowed: the array of planes must outlive the reader, as it does in reduce_to_rgb565(), where
  // the reader is a local.
  const ConstPlane* planes_;
  scaling::Columns columns_[2];
};

class TiledReader {
 public:
  TiledReader(TiledPlane luma, TiledPlane pairs) : planes_{luma, pairs} {}

  void plan(int kind, Taps& taps, int count) {
    count_[kind] = count;
    for (int x = 0; x < count; ++x) columns_[kind][x] = taps.next();
  }

  void reduce(int plane, Tap rows, uint8_t* out) const {
    const int kind = plane == 0 ? 0 : 1;
    const auto column_sum = [&, &tiles = planes_[kind]](int position) {
      // The second tiled plane holds pairs, so chroma column 5 is byte 10 for plane 1 and byte 11
      // for plane 2.
      const int x = plane == 0 ? position : 2 * position + plane - 1;
      return *tiles.at(x, rows.near) + *tiles.at(x, rows.far);
    };
    for (int x = 0; x < count_[kind]; ++x) {
      // The mean of the four samples is rounded down: 10, 11, 11 and 11 add up to 43 and give 10.
      out[x] = (column_sum(columns_[kind][x].near) + column_sum(columns_[kind][x].far)) >> 2;
    }
  }

 private:
  TiledPlane planes_[2];
  int count_[2] = {};
  Tap columns_[2][kStripBytes];
};

// An odd last column takes the chroma beside it. An odd last row takes the chroma above it, unless the factors are
// whole: then half a cell is left in the source, and that cell's first row serves.
template <class Reader>
void reduce_strip(const Reader& reader, const Reduction& reduction, int width, Plane dst) {
  alignas(32) uint8_t luma[2][kStripBytes];
  alignas(32) uint8_t chroma[2][kStripBytes / 2];
  Taps luma_rows = Taps::reducing(reduction.down, reduction.whole);
  Taps chroma_rows = Taps::reducing(reduction.chroma_down, reduction.whole);
  for (int y = 0; y < reduction.down.steps; y += 2) {
    const int height = std::min(2, reduction.down.steps - y);
    for (int row = 0; row < height; ++row) reader.reduce(0, luma_rows.next(), luma[row]);
    // With 5 rows of luma and 2 of chroma, y = 4 finds no third chroma row. Unless the factors are
    // whole, nothing is read then and the buffers still hold the second row, which is why they are
    // declared outside the loop.
    if (y / 2 < reduction.chroma_down.steps || reduction.whole) {
      Tap rows = chroma_rows.next();
      if (height == 1) rows.far = rows.near;
      for (const int p : {0, 1}) {
        reader.reduce(1 + p, rows, chroma[p]);
        // For 7 pixels 3 chroma columns were planned, but the conversion needs a fourth, so column
        // 2 is repeated as column 3. A width of 1 already has its one column.
        if (width % 2 != 0 && width > 1) chroma[p][width / 2] = chroma[p][width / 2 - 1];
      }
    }
    // At most two rows are converted at once and they share one row of chroma, so the chroma
    // planes are given without a stride.
    run(qimgp_csc_yuv420_to_rgb565,
        {{{luma[0], kStripBytes}, {chroma[0]}, {chroma[1]}}, {dst.at(0, y)}, {{width, height}}});
  }
}

template <class Reader>
void reduce(Reader& reader, const Reduction& reduction, Plane dst) {
  Taps luma_columns = Taps::reducing(reduction.across, reduction.whole);
  Taps chroma_columns = Taps::reducing(reduction.chroma_across, reduction.whole);
  for (int x = 0, width = 0; x < reduction.across.steps; x += width) {
    // An odd last column must not be left to a strip of its own.
    const int rest = reduction.across.steps - x;
    // More than kStripBytes columns are left in the second case, so at least 33 remain for the
    // next strip.
    width = rest <= kStripBytes ? rest : kStripBytes - 32;
    reader.plan(0, luma_columns, width);
    reader.plan(1, chroma_columns, std::max(width / 2, 1));
    reduce_strip(reader, reduction, width, dst.at(2 * x, 0));
  }
}

// The exported kernels give chroma the factors of luma.
Reduction reduction_of(Size to, int qx, int qy, Size rest, Size chroma_rest, bool whole) {
  return {{to.width, qx, rest.width},
          {to.height, qy, rest.height},
          {std::max(to.width / 2, 1), qx, chroma_rest.width},
          {std::max(to.height / 2, 1), qy, chroma_rest.height},
          whole};
}

void reduce_planar(uint8_t* const* plane, const int32_t* stride, const Reduction& reduction, Plane dst) {
  reduce_to_rgb565({{plane[0], stride[0]}, {plane[1], stride[1]}, {plane[2], stride[2]}}, reduction, dst);
}

void reduce_tiled(uint8_t* const* plane, const int32_t* stride, const Reduction& reduction, Plane dst) {
  // The tiled planes need the height of the source, which the arguments give only through the
  // ratio: 100 rows at a factor of 3 with a rest of 20 come from 320, and the pairs then have 160.
  const int height = reduction.down.steps * reduction.down.whole + reduction.down.rest;
  reduce_to_rgb565({plane[0], {stride[0], height}}, {plane[1], {stride[1], height / 2}}, reduction, dst);
}

}  // namespace

void reduce_to_rgb565(const ConstPlane (&src)[3], const Reduction& reduction, Plane dst) {
  PlanarReader reader(src);
  reduce(reader, reduction, dst);
}

void reduce_to_rgb565(TiledPlane luma, TiledPlane pairs, const Reduction& reduction, Plane dst) {
  TiledReader reader(luma, pairs);
  reduce(reader, reduction, dst);
}

}  // namespace vorlex::csc

using namespace vorlex::csc;

#define QIMGP_DOWN_MULT(name, reduce)                                                                \
  void name(uint8_t* const* src_plane, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx, int32_t qy, \
            const int32_t* src_stride, int32_t dst_stride) {                                         \
    reduce(src_plane, src_stride, reduction_of({dw, dh}, qx, qy, {}, {}, true), {dst, dst_stride});  \
  }

#define QIMGP_DOWN_NON_MULT(name, reduce)                                                                          \
  void name(uint8_t* const* src_plane, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx, int32_t qy,               \
            const int32_t* src_stride, int32_t dst_stride, int32_t rx, int32_t ry, int32_t rxc, int32_t ryc) {     \
    reduce(src_plane, src_stride, reduction_of({dw, dh}, qx, qy, {rx, ry}, {rxc, ryc}, false), {dst, dst_stride}); \
  }

QIMGP_DOWN_MULT(qimgp_8b_rsz_csc_down_mult_yuvtorgb565, reduce_planar)
QIMGP_DOWN_MULT(qimgp_8b_rsz_csc_down_mult_t64x32torgb565, reduce_tiled)
QIMGP_DOWN_NON_MULT(qimgp_8b_rsz_csc_down_non_multyuvtorgb565, reduce_planar)
QIMGP_DOWN_NON_MULT(qimgp_8b_rsz_csc_down_non_multt64x32torgb565, reduce_tiled)
