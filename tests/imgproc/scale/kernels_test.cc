// The exported passes, called as an outside planner would call them.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/imgproc/scale/model.h"
#include "vorlex/qimgp_scale.h"

namespace vorlex::test {
namespace {

// The routines of one layout and turn, and a plane of that layout.
struct Family {
  int32_t cs;
  int plane;
  int turn;
  qimgp_rsz_plane_fn* resizer;
  qimgp_rsz_down_mult_fn* down_mult;
  // The members from here on may be null: the P010 families supply down_mult alone, which serves
  // only whole factors on both sides.
  qimgp_rsz_down_non_mult_fn* down_non_mult = nullptr;
  qimgp_rsz_down_w_fn* down_w = nullptr;
  // Indexed by the linear flag, with the mode1 routine second.
  qimgp_rsz_up_fn* up[2] = {};
  qimgp_rsz_down_h_fn* down_h = nullptr;
  qimgp_rsz_up_h_fn* up_h[2] = {};
};

// clang-format off
#define PASSES(prefix, vertical) \
  prefix##_down_mult, prefix##_down_non_mult, prefix##_down_w, {prefix##_up, prefix##_up_mode1}, \
  vertical##_down_h, {vertical##_up_h, vertical##_up_h_mode1}
// PASSES fills Family by position, so its order has to follow the members from down_mult to up_h.
#define TURNING(layout, turn) \
  qimgp_rsz_##layout##_rot_##turn, PASSES(qimgp_##layout##_rsz_rot_##turn, qimgp_##layout##_rsz_rot_##turn)

// RGB888 and RGBA8888 borrow the vertical passes of single bytes, since scaling down a column
// treats each byte alone. run_passes has to count their width in bytes to match.
const Family kFamilies[] = {
    {QIMGP_CS_YUV400, 0, QIMGP_ROT_NONE, qimgp_rsz_8b, PASSES(qimgp_8b_rsz, qimgp_8b_rsz)},
    {QIMGP_CS_NV12, 1, QIMGP_ROT_NONE, qimgp_rsz_8b8b, PASSES(qimgp_8b8b_rsz, qimgp_8b8b_rsz)},
    {QIMGP_CS_RGB565, 0, QIMGP_ROT_NONE, qimgp_rsz_5b6b5b, PASSES(qimgp_5b6b5b_rsz, qimgp_5b6b5b_rsz)},
    {QIMGP_CS_RGB888, 0, QIMGP_ROT_NONE, qimgp_rsz_8b8b8b, PASSES(qimgp_8b8b8b_rsz, qimgp_8b_rsz)},
    {QIMGP_CS_RGBA8888, 0, QIMGP_ROT_NONE, qimgp_rsz_8b8b8b8b, PASSES(qimgp_8b8b8b8b_rsz, qimgp_8b_rsz)},
    {QIMGP_CS_P010LE, 0, QIMGP_ROT_NONE, qimgp_rsz_16b, qimgp_16b_rsz_down_mult},
    {QIMGP_CS_P010LE, 1, QIMGP_ROT_NONE, qimgp_rsz_16b16b, qimgp_16b16b_rsz_down_mult},
    {QIMGP_CS_YUV400, 0, QIMGP_ROT_90L, TURNING(8b, 90l)},
    {QIMGP_CS_YUV400, 0, QIMGP_ROT_90R, TURNING(8b, 90r)},
    {QIMGP_CS_YUV400, 0, QIMGP_ROT_180, TURNING(8b, 180)},
    {QIMGP_CS_NV12, 1, QIMGP_ROT_90L, TURNING(8b8b, 90l)},
    {QIMGP_CS_NV12, 1, QIMGP_ROT_90R, TURNING(8b8b, 90r)},
    {QIMGP_CS_NV12, 1, QIMGP_ROT_180, TURNING(8b8b, 180)}};
// clang-format on

void run_passes(const Family& family, const Picture& src, const Picture& dst, uint8_t* scratch, bool linear) {
  const int p = family.plane;
  // The RGB565 passes count strides in two-byte words, the others in bytes.
  const int unit = family.cs == QIMGP_CS_RGB565 ? 2 : 1;
  const int src_stride = src.img()->stride[p] / unit, dst_stride = dst.img()->stride[p] / unit;
  const int sw = src.width(p), sh = src.height(p), dw = dst.width(p), dh = dst.height(p);
  // The size before the turn decides between reducing and enlarging, as the factors compare it
  // with the source.
  const int w = exchanges_sides(family.turn) ? dh : dw, h = exchanges_sides(family.turn) ? dw : dh;
  const uint8_t* from = src.at(p, 0, 0);
  uint8_t* to = dst.at(p, 0, 0);

  // An unchanged side is not smaller, so it takes the enlarging pass with factor 1 and remainder
  // 0: 72x24 to 50x24 runs down_w and then up_h.
  if (w < sw && h < sh) {
    const int row_step = sh / h * src_stride;
    // From 72x24, 24x6 divides by 3 and 4 and comes here. 30x10 leaves remainders of 12 and 4 and
    // needs the general routine, which receives them as well.
    if (sw % w == 0 && sh % h == 0) return family.down_mult(from, to, dw, dh, sw / w, src_stride, row_step, dst_stride);
    return family.down_non_mult(from, to, dw, dh, sw / w, src_stride, row_step, sw % w, sh % h, dst_stride);
  }
  // The first pass changes only the width and fills scratch with all sh source rows, which the
  // second pass then reads.
  w < sw ? family.down_w(from, scratch, src_stride, w, sh, sw / w, sw % w)
         : family.up[linear](from, scratch, w, sw, sh, w / sw, w % sw, src_stride);
  // A row of 230 RGB888 pixels makes 690 units for the byte routine. Pixels of two bytes are
  // counted whole.
  const int units = dst.pixel_bytes(p) > 2 ? dw * dst.pixel_bytes(p) : dw;
  h < sh ? family.down_h(scratch, to, units, dst_stride, dh, sh / h, sh % h)
         : family.up_h[linear](scratch, to, units, sh, dh, h / sh, h % sh, dst_stride);
}

void expect_family_matches_model(const Family& family, int width, int height, bool linear) {
  // Swapping here and again in run_passes keeps the scaling factors the same for every turn.
  if (exchanges_sides(family.turn)) std::swap(width, height);
  const int p = family.plane;
  Picture src(family.cs, 72, 24, 2), expected(family.cs, width, height, 6);
  resize_by_model(src.randomise(), expected, family.turn, linear);

  Picture by_passes(family.cs, width, height, 6), by_resizer(family.cs, width, height, 6);
  const int scratch_width = exchanges_sides(family.turn) ? expected.height(p) : expected.width(p);
  // Scratch holds the width before the turn times the full source height, which is what the first
  // of two passes produces.
  const GuardedBytes scratch(scratch_width * src.height(p) * src.pixel_bytes(p));
  run_passes(family, src, by_passes, scratch.data(), linear);
  // The resizer takes strides in bytes for every layout, RGB565 included, and chooses its passes
  // itself. It can reuse scratch because by_passes is already complete.
  EXPECT_EQ(family.resizer(src.at(p, 0, 0), src.width(p), src.height(p), expected.width(p), expected.height(p),
                           by_resizer.at(p, 0, 0), scratch.data(), src.img()->stride[p], expected.img()->stride[p],
                           linear ? QIMGP_OPT_MOD1 : 0),
            0);
  // Only the family's own plane has been written in the two results, so whole pictures cannot be
  // compared.
  for (int c = 0; c < channels_of(src, p); ++c) {
    EXPECT_TRUE(read_channel(by_passes, p, c) == read_channel(expected, p, c));
    EXPECT_TRUE(read_channel(by_resizer, p, c) == read_channel(expected, p, c));
  }
}

TEST(ScaleKernels, EveryFamilyMatchesTheModel) {
  // The first size must stay a whole reduction on both sides, because families without down_w run
  // that one and then leave the loop.
  const std::pair<int, int> sizes[] = {{24, 6}, {30, 10}, {18, 80}, {50, 24}, {230, 8}, {72, 14}};
  for (const Family& family : kFamilies) {
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(testing::Message() << "family " << &family - kFamilies << " to " << width << "x" << height);
      expect_family_matches_model(family, width, height, false);
      if (family.down_w == nullptr) break;
      expect_family_matches_model(family, width, height, true);
    }
  }
}

TEST(ScaleKernels, SixteenToNineIsTheGeneralReduction) {
  Picture src(QIMGP_CS_NV12, 96, 36), dst(QIMGP_CS_NV12, 54, 20, 4), expected(QIMGP_CS_NV12, 54, 20, 4);
  resize_by_model(src.randomise(), expected, QIMGP_ROT_NONE, false);
  // The arguments follow the order of down_non_mult in run_passes, but column factor, row step and
  // column remainder are zero. Only the row remainder is given: 36 % 20 = 16 here and 18 % 10 = 8
  // for chroma.
  qimgp_8b_rsz_down_non_mult_720p_720x404(src.at(0, 0, 0), dst.at(0, 0, 0), 54, 20, 0, 96, 0, 0, 16,
                                          dst.img()->stride[0]);
  qimgp_8b8b_rsz_down_non_mult_720p_720x404(src.at(1, 0, 0), dst.at(1, 0, 0), 27, 10, 0, 96, 0, 0, 8,
                                            dst.img()->stride[1]);
  EXPECT_EQ(dst.difference_from(expected), "");
}

TEST(Tiles, ZigZagExceptInAnUnpairedRow) {
  // Tiles are 64x32, or 2048 bytes. The third row starts at tile 12, so a width of 300 occupies
  // six tiles a row, not five. Column 2 of row 1 is tile 4, and its sample at (9, 5) has offset 4
  // * 2048 + 5 * 64 + 9 = 8521.
  const Grid order = {{0, 1, 6, 7, 8}, {2, 3, 4, 5, 10}, {12, 13, 14, 15, 16}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 5; ++column) {
      for (const int height : {70, 96}) {
        EXPECT_EQ(qimgp_get_tile_offset(300, height, 64 * column + 9, 32 * row + 5),
                  order[row][column] * 2048 + 5 * 64 + 9);
      }
    }
  }
  EXPECT_EQ(qimgp_get_tile_offset(256, 40, 128, 31), 6 * 2048 + 31 * 64);
}

TEST(ScaleKernels, TiledPassesMatchTheModel) {
  constexpr int kWidth = 150, kTiledWidth = 256, kRows = 70, kOutputs = 331;
  Picture linear(QIMGP_CS_YUV400, kWidth, kRows);
  const Grid rows = read_channel(linear.randomise(), 0, 0);
  // The 70 rows reach into a third row of tiles, hence 96 rows of storage.
  const GuardedBytes tiles(kTiledWidth * 96);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kWidth; ++x) tiles.data()[qimgp_get_tile_offset(kTiledWidth, kRows, x, y)] = rows[y][x];
  }

  Picture dst(QIMGP_CS_YUV444, kOutputs, kRows), expected(QIMGP_CS_YUV444, kOutputs, kRows);
  // Both calls read the same tiles, first as 150 single samples and then as 75 chroma pairs. The
  // numbers before the stride are factor and remainder: 331 = 2 * 150 + 31 = 4 * 75 + 31.
  qimgp_nv12t_rsz_up_mode1(tiles.data(), dst.at(0, 0, 0), kOutputs, kWidth, kRows, 2, 31, kTiledWidth);
  qimgp_nv12t_rsz_up_c_mode1(tiles.data(), dst.at(1, 0, 0), dst.at(2, 0, 0), kOutputs, kWidth, kRows, 4, 31,
                             kTiledWidth);
  write_channel(expected, 0, 0, resized(rows, kOutputs, kRows, true));
  for (int first = 0; first < 2; ++first) {
    Grid halves(kRows);
    for (int y = 0; y < kRows; ++y) {
      for (int x = first; x < kWidth; x += 2) halves[y].push_back(rows[y][x]);
    }
    write_channel(expected, 1 + first, 0, resized(halves, kOutputs, kRows, true));
  }
  EXPECT_EQ(dst.difference_from(expected), "");
}

int32_t position_word(int from, int to) {
  int shift = 0;
  while (2 << shift < std::min(from / to, 31)) ++shift;
  EXPECT_EQ(qimgp_tbl_rsz_shift[std::min(from / to, 31)], shift);
  // The low three bits carry the shift and the rest a step in units of 1 / 2^18. Starting from
  // from - 1 keeps the right-hand neighbour of the last position inside the source.
  return (((from - 1) >> shift) << 18) / to * 8 + shift;
}

int bilinear_by_model(const Grid& grid, int32_t xpar, int32_t ypar, int x, int y) {
  // For 40 to 16 the step is 638976, so x = 1 falls on column 2 with phase 3 of 8.
  const int px = (xpar >> 3) * x, py = (ypar >> 3) * y;
  const uint8_t* weights = &qimgp_tbl_rsz_weight[32 * (px >> 15 & 7) + 4 * (py >> 15 & 7)];
  int sum = 0;
  for (int corner = 0; corner < 4; ++corner) {
    // A source one pixel wide or high has no second neighbour, and at() would throw for it, so
    // corners without weight are not looked up.
    if (weights[corner] == 0) continue;
    sum +=
        weights[corner] * grid.at(((py >> 18) + corner / 2) << (ypar & 7)).at(((px >> 18) + corner % 2) << (xpar & 7));
  }
  return sum >> 6;
}

TEST(ScaleKernels, BilinearMatchesItsTablesAndStaysInsideTheSource) {
  const int sizes[][4] = {{40, 30, 16, 12}, {9, 7, 300, 41}, {700, 90, 19, 9}, {100, 20, 17, 5},
                          {1, 1, 5, 4},     {1, 6, 3, 9},    {6, 1, 9, 3}};
  for (const auto& [sw, sh, dw, dh] : sizes) {
    Picture src(QIMGP_CS_YUV400, sw, sh, 1), dst(QIMGP_CS_YUV400, dw, dh, 3), expected(QIMGP_CS_YUV400, dw, dh, 3);
    const Grid grid = read_channel(src.randomise(), 0, 0);
    const int32_t xpar = position_word(sw, dw), ypar = position_word(sh, dh);
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) *expected.at(0, x, y) = bilinear_by_model(grid, xpar, ypar, x, y);
    }
    // The strides sw + 1 and dw + 3 repeat the paddings given to the pictures above.
    qimgp_rsz_8b_org(src.at(0, 0, 0), sw + 1, dw, dh, dw + 3, dst.at(0, 0, 0), xpar, ypar);
    EXPECT_EQ(dst.difference_from(expected), "") << sw << "x" << sh << " to " << dw << "x" << dh;
  }
}

}  // namespace
}  // namespace vorlex::test
