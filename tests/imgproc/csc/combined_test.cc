// Conversion together with dithering, turning or scaling.
#include <gmock/gmock.h>

#include "imgproc/picture.h"
#include "platform/bytes.h"
#include "tests/imgproc/csc/model.h"
#include "tests/imgproc/scale/model.h"
#include "tests/support/failed_allocations.h"
#include "tests/support/tiled_picture.h"
#include "vorlex/qimgp_csc.h"

namespace vorlex::test {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Every pair of formats but those listed must be refused with nothing written.
template <class Operation>
void expect_only(const Pairs& routes, int same_format, Operation operation) {
  // Both pictures are made once as YUV444 and only relabelled in the loops, so their planes need
  // not fit the format numbers they carry. This works because a refusal has to come before any
  // access to the planes. dst is checked once, after the last pair.
  Picture src(QIMGP_CS_YUV444, 8, 8), dst(QIMGP_CS_YUV444, 8, 8, 24);
  constexpr int kFormats[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 100, 101, 200, 201, 400, 401, 500, 501, 600, 601};
  for (const int from : kFormats) {
    for (const int to : kFormats) {
      // An accepted pair would really draw into dst and spoil the final check, so listed pairs are
      // not called at all.
      if (std::ranges::count(routes, std::pair{from, to}) != 0) continue;
      src.img()->cs = from;
      dst.img()->cs = to;
      EXPECT_EQ(operation(src.img(), dst.img()), from == to ? same_format : QIMGP_ERR_UNSUPPORTED) << from << " " << to;
    }
  }
  EXPECT_TRUE(dst.is_untouched());
}

// Works in place, so later steps compare samples that earlier ones have already nudged, and the
// scan order is part of the result. The left neighbour decides whether the sample two to the right
// moves up or down by 2; the upper neighbour decides the same, by 1, for two samples below. An
// equal neighbour counts as down.
void dither_by_model(Picture& picture, int rows) {
  const auto nudge = [](uint8_t& sample, bool up, int by) { sample = clamp_to_byte(sample + (up ? by : -by)); };
  for (int y = 1; y + 1 < rows; ++y) {
    for (int x = 2; x + 2 < picture.width(); x += 2) {
      const int level = *picture.at(0, x, y);
      nudge(*picture.at(0, x + 2, y), *picture.at(0, x - 1, y) > level, 2);
      for (const int i : {0, 1}) nudge(*picture.at(0, x + i, y + 1), *picture.at(0, x, y - 1) > level, 1);
    }
  }
}

TEST(Dither, ConvertsDitheredLumaAndLeavesThePaddingAlone) {
  Pairs routes = {{0, 200}, {1, 1}};
  for (const int from : {1, 2, 3, 4, 8}) routes.insert(routes.end(), {{from, 200}, {from, 201}});
  for (const auto& [from, to] : routes) {
    for (const auto [width, height] : {Size{3, 2}, Size{8, 8}, Size{64, 13}, Size{131, 30}}) {
      Picture src(from, width, height, 3), dst(to, width, height, 6), expected(to, width, height, 6);
      ASSERT_EQ(qimgp_csc_dither(src.randomise().img(), dst.img()), 0);
      // The model must start from what the call was given, so randomise() has to produce the same
      // samples again. Except from format 0 or into format 1, the last four rows stay undithered:
      // height 8 passes 4 rows and changes rows 1 to 3, and height 2 passes -2 and changes
      // nothing.
      dither_by_model(src.randomise(), from == 0 || to == 1 ? height : height - 4);
      convert_by_model(src, expected);
      EXPECT_EQ(dst.difference_from(expected), "") << from << " to " << to << " at " << width;
    }
  }
  // The call accepts this pair too, but the loop above does not compare it, as its model dithers
  // plane 0 as luma. Here it is only kept off the refusals.
  routes.emplace_back(400, 200);
  expect_only(routes, QIMGP_ERR_UNSUPPORTED, qimgp_csc_dither);
  EXPECT_EQ(qimgp_csc_dither(Picture(1, 16, 8).img(), Picture(200, 15, 8).img()), QIMGP_ERR_UNSUPPORTED);
}

TEST(Dither, GivesKnownPatternsOnFlatPictures) {
  std::vector<uint8_t> plane(64, 100);
  qimgp_dit_8b(plane.data(), 8, 8, 8, 8, plane.data());
  // Row 1 leaves 99, 99, 101, 101 at columns 2 to 5 of row 2. At column 2 the left neighbour 100
  // is above 99, so column 4 rises to 103. At column 4 the left neighbour 99 is not above 103, so
  // column 6 drops to 98.
  EXPECT_THAT(std::vector(&plane[16], &plane[24]), testing::ElementsAre(100, 100, 99, 99, 103, 101, 98, 100));
  EXPECT_THAT(std::vector(plane.end() - 8, plane.end()), testing::ElementsAre(100, 100, 101, 101, 99, 99, 100, 100));

  // The noise runs on from one row to the next.
  Picture grey(QIMGP_CS_RGB888, 2, 2), dst(QIMGP_CS_RGB565, 2, 2);
  std::fill_n(grey.at(0, 0, 0), 12, 128);
  ASSERT_EQ(qimgp_csc_dither(grey.img(), dst.img()), 0);
  // A grey of 128 is 16, 32, 16 in 5, 6 and 5 bits, and the noise moves each part by at most one
  // step.
  const auto word = [](int r, int g, int b) { return r << 11 | g << 5 | b; };
  EXPECT_THAT((load_le<std::array<uint16_t, 4>>(dst.at(0, 0, 0))),
              testing::ElementsAre(word(16, 32, 16), word(16, 31, 16), word(15, 33, 15), word(15, 31, 16)));
}

TEST(ConvertAndTurn, EqualsConvertingAndThenTurning) {
  const Pairs routes = {{101, 501}, {2, 1}, {2, 4}, {5, 1}, {5, 4}};
  for (const auto& [from, to] : routes) {
    for (const auto [width, height] : {Size{6, 2}, Size{141, 38}}) {
      Picture src(from, width, height, 4), converted(to, width, height);
      convert_by_model(src.randomise(), converted);
      for (int turn = -1; turn <= 6; ++turn) {
        const Size size = exchanges_sides(turn) ? Size{height, width} : Size{width, height};
        Picture dst(to, size.width, size.height, 4), expected(to, size.width, size.height, 4);
        // Which turns exist depends on the source: YUYV goes up to QIMGP_ROT_180, the others up to
        // QIMGP_ROT_90R. For the remaining turns expected is left as it was made, so the
        // comparison also proves that a refused call wrote nothing.
        const bool has_kernel = turn >= 0 && turn <= (from == QIMGP_CS_YUYV ? QIMGP_ROT_180 : QIMGP_ROT_90R);
        if (has_kernel) resize_by_model(converted, expected, turn, false);
        EXPECT_EQ(qimgp_csc_rot(src.img(), turn, dst.img()), has_kernel ? 0 : QIMGP_ERR_UNSUPPORTED);
        EXPECT_EQ(dst.difference_from(expected), "") << from << " to " << to << ", turn " << turn;
      }
    }
  }
  expect_only(routes, QIMGP_ERR_PARAM, [](auto* src, auto* dst) { return qimgp_csc_rot(src, QIMGP_ROT_90L, dst); });
}

// One direction of a reduction in one pass: the two positions of each output.
Pairs reduction_taps(int from, int to, int whole_factor) {
  // With a whole factor the two positions are neighbours. Otherwise the second is (i + 1) * from /
  // to - from / to, which is the first or the one after it: 30 to 16 gives 0 and 0 for output 0,
  // and 1 and 2 for output 1. It stays below from as long as to is not larger.
  Pairs taps;
  for (int i = 0; i < to; ++i) {
    const int first = whole_factor != 0 ? i * whole_factor : i * from / to;
    taps.emplace_back(first, first + (whole_factor != 0 ? 1 : (i + 1) * from / to - first - from / to));
  }
  return taps;
}

// The 4:2:0 picture on the way to RGB565.
void scale_for_rgb565(const Picture& src, Picture& scaled, bool linear) {
  const int width = scaled.width(), height = scaled.height();
  const bool shrinks = width < src.width() && height < src.height();
  const bool whole = shrinks && src.width() % width == 0 && src.height() % height == 0;
  for (int p = 0; p < 3; ++p) {
    const Grid in = read_channel(src, p, 0);
    const Size size = p == 0 ? Size{width, height} : Size{width / 2, height / 2};
    Grid out;
    if (shrinks) {
      Pairs rows = reduction_taps(src.height(p), size.height, whole ? src.height() / height : 0);
      // An odd output height leaves one chroma row more than size.height. From 45x27 to 15x9 the
      // factor is 3 and the four regular rows start at 0, 3, 6 and 9; the extra one starts at 12.
      // The -1 marks it as having no partner, so it is paired with itself.
      if (whole && size.height < scaled.height(p)) rows.emplace_back(src.height() / height * size.height, -1);
      for (auto [top, bottom] : rows) {
        if (bottom < 0) bottom = top;
        Line& line = out.emplace_back();
        for (const auto& [a, b] : reduction_taps(src.width(p), size.width, whole ? src.width() / width : 0)) {
          line.push_back((in[top][a] + in[top][b] + in[bottom][a] + in[bottom][b]) >> 2);
        }
      }
    } else {
      out = resized(resized(in, size.width, src.height(p), linear), size.width, size.height, linear);
    }
    // Chroma was computed for half the size rounded down, so an odd side is filled by repeating
    // the last column and row. The fill value is copied first because it lives in the vector that
    // grows.
    for (Line& line : out) line.resize(scaled.width(p), int{line.back()});
    out.resize(scaled.height(p), Line{out.back()});
    write_channel(scaled, p, 0, out);
  }
}

TEST(ScaleAndConvert, PlanesAndTilesToRgb565) {
  const std::pair<Size, Size> cases[] = {
      {{16, 12}, {40, 30}},  {{40, 30}, {20, 16}}, {{40, 30}, {20, 15}},    {{40, 30}, {20, 40}},
      {{64, 32}, {101, 81}}, {{40, 30}, {40, 30}}, {{59, 41}, {20, 13}},    {{1026, 72}, {513, 24}},
      {{45, 27}, {15, 9}},   {{17, 99}, {35, 19}}, {{1400, 70}, {1025, 9}},
  };
  for (const auto& [from, to] : cases) {
    for (const bool linear : {false, true}) {
      for (const bool tiled : {false, true}) {
        // One odd side is enough to set the low bit of the combined value, so tiled sources are
        // tried with even sides only.
        if (tiled && (from.width | from.height) % 2 != 0) continue;
        Picture src(QIMGP_CS_YUV420, from.width, from.height, 3), nv12(QIMGP_CS_NV12, from.width, from.height);
        Picture scaled(QIMGP_CS_YUV420, to.width, to.height);
        Picture dst(QIMGP_CS_RGB565, to.width, to.height, 2), expected(QIMGP_CS_RGB565, to.width, to.height, 2);
        convert_by_model(src.randomise(), nv12);
        scale_for_rgb565(src, scaled, linear);
        convert_by_model(scaled, expected);
        TiledPicture tiles(QIMGP_CS_T64X32, nv12);
        const qimgp_img& source = tiled ? *tiles.img() : *src.img();
        dst.img()->option = linear ? QIMGP_OPT_MOD1 : 0;
        ASSERT_EQ(qimgp_rsz_csc(&source, dst.img()), 0);
        EXPECT_EQ(dst.difference_from(expected), "") << from.width << " to " << to.width << ", " << linear << tiled;

        // Only 20x16 and 20x15 go on to the exported reduction kernels. dst is randomised first,
        // so the picture from the call above cannot pass for theirs. The stride of 42 is 20 pixels
        // of two bytes plus the padding of 2.
        if (from != Size{40, 30} || to.height >= 30) continue;
        uint8_t* out = dst.randomise().at(0, 0, 0);
        if (to.height == 15) {
          (tiled ? qimgp_8b_rsz_csc_down_mult_t64x32torgb565 : qimgp_8b_rsz_csc_down_mult_yuvtorgb565)(
              source.plane, out, 20, 15, 2, 2, source.stride, 42);
        } else {
          (tiled ? qimgp_8b_rsz_csc_down_non_multt64x32torgb565 : qimgp_8b_rsz_csc_down_non_multyuvtorgb565)(
              source.plane, out, 20, 16, 2, 1, source.stride, 42, 0, 14, 0, 7);
        }
        EXPECT_EQ(dst.difference_from(expected), "");
      }
    }
  }
}

TEST(ScaleAndConvert, ExportedStepsMakeTheSamePicture) {
  Picture nv12(QIMGP_CS_NV12, 80, 16);
  TiledPicture tiles(QIMGP_CS_T64X32, nv12.randomise());
  uint8_t* const* src = tiles.img()->plane;
  for (const int width : {36, 172}) {
    Picture planes(QIMGP_CS_YUV420, width, 16), dst(QIMGP_CS_RGB565, width, 16), expected(QIMGP_CS_RGB565, width, 16);
    uint8_t* const* out = planes.img()->plane;
    if (width < 80) {
      qimgp_nv12t_rsz_down_w(src[0], out[0], 80, width, 16, 2, 8);
      qimgp_nv12t_rsz_down_w_c(src[1], out[1], out[2], 80, width / 2, 8, 2, 4);
    } else {
      qimgp_nv12t_rsz_up(src[0], out[0], width, 80, 16, 2, 12, 80);
      qimgp_nv12t_rsz_up_c(src[1], out[1], out[2], width / 2, 80, 8, 2, 6, 80);
    }
    const qimgp_img& to = *dst.img();
    // The planes must have been filled by the steps above. The result is compared with the single
    // call on the same tiles, not with a model.
    qimgp_rsz_csc_up_h2x_yuv420_to_rgb565_gen(out[0], out[1], out[2], to.plane[0], to.stride, to.height, to.width);
    ASSERT_EQ(qimgp_rsz_csc(tiles.img(), expected.img()), 0);
    EXPECT_EQ(dst.difference_from(expected), "");
  }
}

// The positions are those for `planned` outputs.
void resample(const Picture& src, Picture& dst, int p, Size planned) {
  // Packs a step with 18 fractional bits above a shift held in the low three bits. With a shift of
  // 0, 54 to 36 would give 53 * 2^18 / 36 = 385934, packed as 3087472. Ratios above 31 share the
  // last table entry used.
  const auto word = [](int from, int to) {
    const int shift = qimgp_tbl_rsz_shift[std::min(from / to, 31)];
    return 8 * (((from - 1) >> shift << 18) / to) + shift;
  };
  qimgp_rsz_8b_org(src.at(p, 0, 0), src.img()->stride[p], dst.width(p), dst.height(p), dst.img()->stride[p],
                   dst.at(p, 0, 0), word(src.width(p), planned.width), word(src.height(p), planned.height));
}

void exchange_by_model(const Picture& src, Picture& dst) {
  // Even outputs lean on the sample at or before the position, odd ones on the sample after it,
  // with the other as the far tap. From 24 to 16, output 1 sits at 1.5 and takes 2 then 1; output
  // 2 sits at 3 and takes 3 then 4. Both are clamped to the last sample.
  const auto taps = [](int from, int to, int i) {
    const float position = static_cast<float>(from) / static_cast<float>(to) * static_cast<float>(i);
    const int near = static_cast<int>(position + static_cast<float>(i % 2));
    return std::pair{std::min(near, from - 1), std::min(near + 1 - i % 2 * 2, from - 1)};
  };
  for (const int p : {0, 1}) {
    for (int y = 0; y < dst.height(p); ++y) {
      for (int i = 0; i < dst.width(p) << p; ++i) {
        const auto [y0, y1] = taps(src.height(p), dst.height(p), y);
        const auto [x0, x1] = taps(src.width(p), dst.width(p), i >> p);
        // For plane 1 the index is 1 at even i and 0 at odd i, which exchanges the two chroma
        // bytes; for plane 0 it is 0.
        const auto in = [&](int column, int row) { return src.at(p, column, row)[p & ~i]; };
        dst.at(p, 0, y)[i] = (4 * in(x0, y0) + 2 * in(x1, y0) + 2 * in(x0, y1) + in(x1, y1) + 4) / 9;
      }
    }
  }
}

void scale_and_convert_by_model(const Picture& src, Picture& dst) {
  const int from = src.img()->cs, to = dst.img()->cs;
  Picture scaled(from, dst.width(), dst.height());
  if (is_semi_planar(from)) {
    exchange_by_model(src, dst);
  } else if (from + to == QIMGP_CS_YUV400 + QIMGP_CS_YUV420) {
    resample(src, dst, 0, size_of(*dst.img()));
    for (int p = 1; p < dst.planes(); ++p) write_channel(dst, p, 0, Grid(dst.height(p), Line(dst.width(p), 128)));
  } else if (from == QIMGP_CS_YUV420) {
    // For an odd width the chroma step is planned for half the width rounded down, though the
    // plane is drawn to its full width.
    for (int p = 0; p < 3; ++p) resample(src, scaled, p, {p == 0 ? dst.width() : dst.width() / 2, scaled.height(p)});
    convert_by_model(scaled, dst);
  } else {
    resize_by_model(src, scaled, QIMGP_ROT_NONE, false);
    convert_by_model(scaled, dst);
  }
}

TEST(ScaleAndConvert, TheOtherRoutesMatchTheirModels) {
  Pairs routes = {{0, 1}, {0, 400}, {1, 0}, {1, 400}, {400, 1}, {500, 6}, {500, 7}, {6, 7}, {7, 6}};
  for (const auto& [from, to] : routes) {
    for (const auto [width, height] : {Size{36, 16}, Size{36, 9}, Size{54, 24}, Size{9, 8}, Size{301, 41}}) {
      Picture src(from, 54, 24, 4), dst(to, width, height, 4), expected(to, width, height, 4);
      scale_and_convert_by_model(src.randomise(), expected);
      ASSERT_EQ(qimgp_rsz_csc(src.img(), dst.img()), 0);
      EXPECT_EQ(dst.difference_from(expected), "") << from << " to " << to << " at " << width << "x" << height;
    }
  }
  // These two routes are accepted as well and have their pixels compared in
  // PlanesAndTilesToRgb565, so they are added only after the loop.
  routes.insert(routes.end(), {{1, 200}, {11, 200}});
  expect_only(routes, QIMGP_ERR_PARAM, qimgp_rsz_csc);
}

TEST(ScaleAndConvert, WritesNothingWithoutMemory) {
  const struct { int from, to, allocations; } cases[] = {{1, 200, 1}, {400, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const int failed = for_each_failed_allocation([&](const HeapWatch& heap) {
      Picture src(c.from, 16, 16), dst(c.to, 40, 40);
      const int32_t result = qimgp_rsz_csc(src.img(), dst.img());
      if (!heap.has_failed()) {
        EXPECT_EQ(result, 0);
        return;
      }
      EXPECT_EQ(result, QIMGP_ERR_PARAM);
      EXPECT_TRUE(dst.is_untouched());
    });
    // Pins the number of allocations on each route, so a change to the scratch memory of the call
    // shows up here.
    EXPECT_EQ(failed, c.allocations);
  }
}

}  // namespace
}  // namespace vorlex::test
