// The single passes under their exported names. The planners call the passes directly.
#include "imgproc/scale/kernels/bilinear.h"
#include "imgproc/scale/kernels/passes.h"
#include "platform/compiler.h"
#include "vorlex/qimgp_scale.h"

using namespace vorlex;
using namespace vorlex::scaling;

namespace {

// The 5-6-5 kernels count strides in words; those of 16-bit samples round them down to whole words.
ptrdiff_t in_bytes(Layout layout, ptrdiff_t stride) {
  // Doubling turns words into bytes, so a 5-6-5 stride of 320 becomes 640. Elsewhere the mask
  // clears the bits below the sample size, which must be a power of two: with two-byte samples 101
  // becomes 100, and with one-byte samples the mask is all ones and changes nothing.
  return layout.samples == Samples::kFields565 ? 2 * stride : stride & -layout.sample_bytes();
}

// Takes the stride in the unit of the exported call. What comes out counts bytes, so a stride that
// has been through here must not be converted again, or a 5-6-5 one would double twice.
ConstPlane source(Layout layout, const uint8_t* src, int32_t stride) { return {src, in_bytes(layout, stride)}; }

// Bundles the destination with its turn. The macros below take their tap counts and the length of
// packed rows from the size in the result, which has been through turned(), and not from dw and
// dh. Mixing the two would break the passes that turn a picture.
Target target(Layout layout, int32_t turn, uint8_t* dst, int32_t stride, Size size) {
  return {{dst, in_bytes(layout, stride)}, turned(size, turn), turn};
}

// The rows between a horizontal and a vertical pass have no padding.
template <class Byte>
BasicPlane<Byte> packed(Layout layout, Byte* rows, int width) {
  // The width is widened before the multiplication, so the product is not formed in 32 bits. A row
  // of 100 pixels of three bytes gives a stride of 300.
  return {rows, ptrdiff_t{width} * layout.pixel_bytes};
}

// Each output is one byte, so the width serves as the destination stride too. The row count comes
// from the tiled source, since this pass changes widths only.
void scale_tiled_bytes(TiledPlane src, Taps columns, uint8_t* dst, int width) {
  scale_tiled_width(src, 0, 1, columns, {dst, width}, {width, src.size.height});
}

void scale_tiled_pairs(TiledPlane src, Taps columns, uint8_t* dst_a, uint8_t* dst_b, int width) {
  // Both calls use the same taps and a step of 2 and differ in where they start, 0 or 1. That
  // sends the two members of each interleaved pair to separate planes, each with `width` bytes to
  // a row.
  scale_tiled_width(src, 0, 2, columns, {dst_a, width}, {width, src.size.height});
  scale_tiled_width(src, 1, 2, columns, {dst_b, width}, {width, src.size.height});
}

}  // namespace

// Reduces both directions in one pass where the source sides are exact multiples, so both
// remainders are 0. From 1920 columns to 640, qx is 3. row_step is the distance in the source
// between the rows of successive outputs, so it goes through in_bytes like a stride and has the
// same unit as src_stride.
#define QIMGP_DOWN_MULT(name, layout, turn)                                                                 \
  void name(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx, int32_t src_stride,       \
            int32_t row_step, int32_t dst_stride) {                                                         \
    const Target to = target(layout, turn, dst, dst_stride, {dw, dh});                                      \
    reduce_both_ways(layout, source(layout, src, src_stride), Taps::reducing({to.size.width, qx, 0}, true), \
                     {in_bytes(layout, row_step), 0, true}, to);                                            \
  }

// As above, but rx and ry carry what the whole quotients leave over. From 1000 columns to 300, qx
// is 3 and rx is 100, as 300 * 3 + 100 = 1000. row_step covers just the whole part of the step
// between rows, and ry supplies the rest.
#define QIMGP_DOWN_NON_MULT(name, layout, turn)                                                               \
  void name(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t dh, int32_t qx, int32_t src_stride,         \
            int32_t row_step, int32_t rx, int32_t ry, int32_t dst_stride) {                                   \
    const Target to = target(layout, turn, dst, dst_stride, {dw, dh});                                        \
    reduce_both_ways(layout, source(layout, src, src_stride), Taps::reducing({to.size.width, qx, rx}, false), \
                     {in_bytes(layout, row_step), ry, false}, to);                                            \
  }

// Keeps the parameter list of the general kernel but works out the horizontal ratio itself.
// Sixteen source columns for nine outputs are one whole column each and seven ninths over: for dw
// = 720 the remainder is 720 / 9 * 7 = 560, and 720 + 560 = 1280. The quotient is 1 for rows too,
// so the row step is the source stride; ry still comes from the caller. The division comes first,
// so a dw that is no multiple of 9 loses its fraction.
#define QIMGP_DOWN_16_TO_9(name, general)                                                                 \
  void name(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t dh, int32_t /*qx*/, int32_t src_stride, \
            int32_t /*row_step*/, int32_t /*rx*/, int32_t ry, int32_t dst_stride) {                       \
    general(src, dst, dw, dh, 1, src_stride, src_stride, dw / 9 * (16 - 9), ry, dst_stride);              \
  }

// The horizontal half of a reduction in two passes. It keeps the number of rows and writes them
// packed, dw pixels each, which is the form the vertical pass reads. Note that src_stride comes
// before dw here, unlike in the enlarging macro.
#define QIMGP_DOWN_W(name, layout)                                                                                  \
  void name(const uint8_t* src, uint8_t* dst, int32_t src_stride, int32_t dw, int32_t rows, int32_t q, int32_t r) { \
    scale_width(layout, source(layout, src, src_stride), Taps::reducing({dw, q, r}),                                \
                {packed(layout, dst, dw), {dw, rows}});                                                             \
  }

// The vertical half. It has no source stride, because it expects packed rows of exactly
// to.size.width pixels; the horizontal pass before it must have been run with that width. The
// quotient and remainder belong to to.size.height outputs, and the turn takes effect as the rows
// are written.
#define QIMGP_DOWN_H(name, layout, turn)                                                                          \
  void name(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t dst_stride, int32_t dh, int32_t q, int32_t r) { \
    const Target to = target(layout, turn, dst, dst_stride, {dw, dh});                                            \
    scale_height(layout, packed(layout, src, to.size.width), Taps::reducing({to.size.height, q, r}), to);         \
  }

// Here the ratio counts source columns, not outputs: each of the sw columns gives k outputs, and
// rem more are spread among them. From 100 columns to 250, k is 2 and rem is 50. The three must
// add up to dw, since the packed rows are dw pixels long.
#define QIMGP_UP(name, layout, linear)                                                                      \
  void name(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t sw, int32_t rows, int32_t k, int32_t rem, \
            int32_t src_stride) {                                                                           \
    scale_width(layout, source(layout, src, src_stride), Taps::enlarging({sw, k, rem}, linear),             \
                {packed(layout, dst, dw), {dw, rows}});                                                     \
  }

#define QIMGP_UP_H(name, layout, turn, linear)                                                            \
  void name(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t sh, int32_t dh, int32_t k, int32_t rem, \
            int32_t dst_stride) {                                                                         \
    const Target to = target(layout, turn, dst, dst_stride, {dw, dh});                                    \
    scale_height(layout, packed(layout, src, to.size.width), Taps::enlarging({sh, k, rem}, linear), to);  \
  }

// A tiled source is described by its size instead of a stride, so tiled_width and rows must
// describe the plane as it is laid out.
#define QIMGP_TILED_UP(name, linear)                                                                        \
  void name(const uint8_t* src, uint8_t* dst, int32_t dw, int32_t sw, int32_t rows, int32_t k, int32_t rem, \
            int32_t tiled_width) {                                                                          \
    scale_tiled_bytes({src, {tiled_width, rows}}, Taps::enlarging({sw, k, rem}, linear), dst, dw);          \
  }

// sw counts bytes of interleaved chroma, and halving it gives pairs, while dw counts the outputs
// in each plane. With sw = 1280 and dw = 1920 there are 640 pairs, so k is 3 and rem is 0.
#define QIMGP_TILED_UP_PAIRS(name, linear)                                                                       \
  void name(const uint8_t* src, uint8_t* dst_a, uint8_t* dst_b, int32_t dw, int32_t sw, int32_t rows, int32_t k, \
            int32_t rem, int32_t tiled_width) {                                                                  \
    scale_tiled_pairs({src, {tiled_width, rows}}, Taps::enlarging({sw >> 1, k, rem}, linear), dst_a, dst_b, dw); \
  }

// In these lists only k8b and k8b8b have turned versions, and the 16-bit layouts have no other
// kernel than this exact reduction.
QIMGP_DOWN_MULT(qimgp_8b_rsz_down_mult, k8b, QIMGP_ROT_NONE)
QIMGP_DOWN_MULT(qimgp_8b8b_rsz_down_mult, k8b8b, QIMGP_ROT_NONE)
QIMGP_DOWN_MULT(qimgp_5b6b5b_rsz_down_mult, k5b6b5b, QIMGP_ROT_NONE)
QIMGP_DOWN_MULT(qimgp_8b8b8b_rsz_down_mult, k8b8b8b, QIMGP_ROT_NONE)
QIMGP_DOWN_MULT(qimgp_8b8b8b8b_rsz_down_mult, k8b8b8b8b, QIMGP_ROT_NONE)
QIMGP_DOWN_MULT(qimgp_16b_rsz_down_mult, k16b, QIMGP_ROT_NONE)
QIMGP_DOWN_MULT(qimgp_16b16b_rsz_down_mult, k16b16b, QIMGP_ROT_NONE)
QIMGP_DOWN_MULT(qimgp_8b_rsz_rot_90l_down_mult, k8b, QIMGP_ROT_90L)
QIMGP_DOWN_MULT(qimgp_8b_rsz_rot_90r_down_mult, k8b, QIMGP_ROT_90R)
QIMGP_DOWN_MULT(qimgp_8b_rsz_rot_180_down_mult, k8b, QIMGP_ROT_180)
QIMGP_DOWN_MULT(qimgp_8b8b_rsz_rot_90l_down_mult, k8b8b, QIMGP_ROT_90L)
QIMGP_DOWN_MULT(qimgp_8b8b_rsz_rot_90r_down_mult, k8b8b, QIMGP_ROT_90R)
QIMGP_DOWN_MULT(qimgp_8b8b_rsz_rot_180_down_mult, k8b8b, QIMGP_ROT_180)

QIMGP_DOWN_NON_MULT(qimgp_8b_rsz_down_non_mult, k8b, QIMGP_ROT_NONE)
QIMGP_DOWN_NON_MULT(qimgp_8b8b_rsz_down_non_mult, k8b8b, QIMGP_ROT_NONE)
QIMGP_DOWN_NON_MULT(qimgp_5b6b5b_rsz_down_non_mult, k5b6b5b, QIMGP_ROT_NONE)
QIMGP_DOWN_NON_MULT(qimgp_8b8b8b_rsz_down_non_mult, k8b8b8b, QIMGP_ROT_NONE)
QIMGP_DOWN_NON_MULT(qimgp_8b8b8b8b_rsz_down_non_mult, k8b8b8b8b, QIMGP_ROT_NONE)
QIMGP_DOWN_NON_MULT(qimgp_8b_rsz_rot_90l_down_non_mult, k8b, QIMGP_ROT_90L)
QIMGP_DOWN_NON_MULT(qimgp_8b_rsz_rot_90r_down_non_mult, k8b, QIMGP_ROT_90R)
QIMGP_DOWN_NON_MULT(qimgp_8b_rsz_rot_180_down_non_mult, k8b, QIMGP_ROT_180)
QIMGP_DOWN_NON_MULT(qimgp_8b8b_rsz_rot_90l_down_non_mult, k8b8b, QIMGP_ROT_90L)
QIMGP_DOWN_NON_MULT(qimgp_8b8b_rsz_rot_90r_down_non_mult, k8b8b, QIMGP_ROT_90R)
QIMGP_DOWN_NON_MULT(qimgp_8b8b_rsz_rot_180_down_non_mult, k8b8b, QIMGP_ROT_180)
QIMGP_DOWN_16_TO_9(qimgp_8b_rsz_down_non_mult_720p_720x404, qimgp_8b_rsz_down_non_mult)
QIMGP_DOWN_16_TO_9(qimgp_8b8b_rsz_down_non_mult_720p_720x404, qimgp_8b8b_rsz_down_non_mult)

QIMGP_DOWN_H(qimgp_8b_rsz_down_h, k8b, QIMGP_ROT_NONE)
QIMGP_DOWN_H(qimgp_8b8b_rsz_down_h, k8b8b, QIMGP_ROT_NONE)
QIMGP_DOWN_H(qimgp_5b6b5b_rsz_down_h, k5b6b5b, QIMGP_ROT_NONE)
QIMGP_DOWN_H(qimgp_8b_rsz_rot_90l_down_h, k8b, QIMGP_ROT_90L)
QIMGP_DOWN_H(qimgp_8b_rsz_rot_90r_down_h, k8b, QIMGP_ROT_90R)
QIMGP_DOWN_H(qimgp_8b_rsz_rot_180_down_h, k8b, QIMGP_ROT_180)
QIMGP_DOWN_H(qimgp_8b8b_rsz_rot_90l_down_h, k8b8b, QIMGP_ROT_90L)
QIMGP_DOWN_H(qimgp_8b8b_rsz_rot_90r_down_h, k8b8b, QIMGP_ROT_90R)
QIMGP_DOWN_H(qimgp_8b8b_rsz_rot_180_down_h, k8b8b, QIMGP_ROT_180)

QIMGP_UP_H(qimgp_8b_rsz_up_h, k8b, QIMGP_ROT_NONE, false)
QIMGP_UP_H(qimgp_8b8b_rsz_up_h, k8b8b, QIMGP_ROT_NONE, false)
QIMGP_UP_H(qimgp_5b6b5b_rsz_up_h, k5b6b5b, QIMGP_ROT_NONE, false)
QIMGP_UP_H(qimgp_8b_rsz_rot_90l_up_h, k8b, QIMGP_ROT_90L, false)
QIMGP_UP_H(qimgp_8b_rsz_rot_90r_up_h, k8b, QIMGP_ROT_90R, false)
QIMGP_UP_H(qimgp_8b_rsz_rot_180_up_h, k8b, QIMGP_ROT_180, false)
QIMGP_UP_H(qimgp_8b8b_rsz_rot_90l_up_h, k8b8b, QIMGP_ROT_90L, false)
QIMGP_UP_H(qimgp_8b8b_rsz_rot_90r_up_h, k8b8b, QIMGP_ROT_90R, false)
QIMGP_UP_H(qimgp_8b8b_rsz_rot_180_up_h, k8b8b, QIMGP_ROT_180, false)

QIMGP_UP_H(qimgp_8b_rsz_up_h_mode1, k8b, QIMGP_ROT_NONE, true)
QIMGP_UP_H(qimgp_8b8b_rsz_up_h_mode1, k8b8b, QIMGP_ROT_NONE, true)
QIMGP_UP_H(qimgp_5b6b5b_rsz_up_h_mode1, k5b6b5b, QIMGP_ROT_NONE, true)
QIMGP_UP_H(qimgp_8b_rsz_rot_90l_up_h_mode1, k8b, QIMGP_ROT_90L, true)
QIMGP_UP_H(qimgp_8b_rsz_rot_90r_up_h_mode1, k8b, QIMGP_ROT_90R, true)
QIMGP_UP_H(qimgp_8b_rsz_rot_180_up_h_mode1, k8b, QIMGP_ROT_180, true)
QIMGP_UP_H(qimgp_8b8b_rsz_rot_90l_up_h_mode1, k8b8b, QIMGP_ROT_90L, true)
QIMGP_UP_H(qimgp_8b8b_rsz_rot_90r_up_h_mode1, k8b8b, QIMGP_ROT_90R, true)
QIMGP_UP_H(qimgp_8b8b_rsz_rot_180_up_h_mode1, k8b8b, QIMGP_ROT_180, true)

QIMGP_DOWN_W(qimgp_8b_rsz_down_w, k8b)
QIMGP_DOWN_W(qimgp_8b8b_rsz_down_w, k8b8b)
QIMGP_DOWN_W(qimgp_5b6b5b_rsz_down_w, k5b6b5b)
QIMGP_DOWN_W(qimgp_8b8b8b_rsz_down_w, k8b8b8b)
QIMGP_DOWN_W(qimgp_8b8b8b8b_rsz_down_w, k8b8b8b8b)

QIMGP_UP(qimgp_8b_rsz_up, k8b, false)
QIMGP_UP(qimgp_8b8b_rsz_up, k8b8b, false)
QIMGP_UP(qimgp_5b6b5b_rsz_up, k5b6b5b, false)
QIMGP_UP(qimgp_8b8b8b_rsz_up, k8b8b8b, false)
QIMGP_UP(qimgp_8b8b8b8b_rsz_up, k8b8b8b8b, false)

QIMGP_UP(qimgp_8b_rsz_up_mode1, k8b, true)
QIMGP_UP(qimgp_8b8b_rsz_up_mode1, k8b8b, true)
QIMGP_UP(qimgp_5b6b5b_rsz_up_mode1, k5b6b5b, true)
QIMGP_UP(qimgp_8b8b8b_rsz_up_mode1, k8b8b8b, true)
QIMGP_UP(qimgp_8b8b8b8b_rsz_up_mode1, k8b8b8b8b, true)

// A turn happens in the vertical pass, so the horizontal ones are all alike.
VORLEX_ALIAS(qimgp_8b_rsz_rot_90l_down_w, qimgp_8b_rsz_down_w);
VORLEX_ALIAS(qimgp_8b_rsz_rot_90r_down_w, qimgp_8b_rsz_down_w);
VORLEX_ALIAS(qimgp_8b_rsz_rot_180_down_w, qimgp_8b_rsz_down_w);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_90l_down_w, qimgp_8b8b_rsz_down_w);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_90r_down_w, qimgp_8b8b_rsz_down_w);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_180_down_w, qimgp_8b8b_rsz_down_w);
// The choice between the plain and the mode1 pass still matters here, so each alias keeps the
// layout and the mode of its name and drops just the turn.
VORLEX_ALIAS(qimgp_8b_rsz_rot_90l_up, qimgp_8b_rsz_up);
VORLEX_ALIAS(qimgp_8b_rsz_rot_90r_up, qimgp_8b_rsz_up);
VORLEX_ALIAS(qimgp_8b_rsz_rot_180_up, qimgp_8b_rsz_up);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_90l_up, qimgp_8b8b_rsz_up);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_90r_up, qimgp_8b8b_rsz_up);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_180_up, qimgp_8b8b_rsz_up);
VORLEX_ALIAS(qimgp_8b_rsz_rot_90l_up_mode1, qimgp_8b_rsz_up_mode1);
VORLEX_ALIAS(qimgp_8b_rsz_rot_90r_up_mode1, qimgp_8b_rsz_up_mode1);
VORLEX_ALIAS(qimgp_8b_rsz_rot_180_up_mode1, qimgp_8b_rsz_up_mode1);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_90l_up_mode1, qimgp_8b8b_rsz_up_mode1);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_90r_up_mode1, qimgp_8b8b_rsz_up_mode1);
VORLEX_ALIAS(qimgp_8b8b_rsz_rot_180_up_mode1, qimgp_8b8b_rsz_up_mode1);

// The offset depends on the size of the whole plane as well as on the position. It is returned in
// 32 bits, so it has to fit them.
int32_t qimgp_get_tile_offset(int32_t width, int32_t height, int32_t x, int32_t y) {
  return static_cast<int32_t>(tile_offset({width, height}, x, y));
}

QIMGP_TILED_UP(qimgp_nv12t_rsz_up, false)
QIMGP_TILED_UP(qimgp_nv12t_rsz_up_mode1, true)
QIMGP_TILED_UP_PAIRS(qimgp_nv12t_rsz_up_c, false)
QIMGP_TILED_UP_PAIRS(qimgp_nv12t_rsz_up_c_mode1, true)

void qimgp_nv12t_rsz_down_w(const uint8_t* src, uint8_t* dst, int32_t tiled_width, int32_t dw, int32_t rows, int32_t q,
                            int32_t r) {
  // A reduction counts its ratio in outputs, so dw leads it here, where the enlarging passes give
  // the source width.
  scale_tiled_bytes({src, {tiled_width, rows}}, Taps::reducing({dw, q, r}), dst, dw);
}

void qimgp_nv12t_rsz_down_w_c(const uint8_t* src, uint8_t* dst_a, uint8_t* dst_b, int32_t tiled_width, int32_t dw,
                              int32_t rows, int32_t q, int32_t r) {
  // dw is already the number of outputs in each plane, so nothing is halved as it is for
  // enlarging.
  scale_tiled_pairs({src, {tiled_width, rows}}, Taps::reducing({dw, q, r}), dst_a, dst_b, dw);
}

void qimgp_rsz_8b_org(const uint8_t* src, int32_t src_stride, int32_t dw, int32_t dh, int32_t dst_stride, uint8_t* dst,
                      int32_t xpar, int32_t ypar) {
  // Each parameter word holds the shift in its low three bits and the step above them, with 18
  // bits of fraction. A step of 1.5 samples is 393216, which with a shift of 0 makes the word
  // 3145728. The zeros start the output at the first column and row.
  resample_bilinear({src, src_stride}, BilinearAxis::unpack(xpar), BilinearAxis::unpack(ypar), 0, 0, {dw, dh},
                    {dst, dst_stride});
}
