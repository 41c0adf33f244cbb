/*
 * Checks plain format conversion against a model, from one table that says which destination
 * formats each source accepts. The same table drives both directions: listed pairs must match
 * convert_by_model, and pairs absent from it must be refused without writing. Routes with odd
 * rules, such as limited widths or ignored strides, have cases of their own, as do the choice of
 * colour standard and the kernels called directly. Sources are filled before the call, and
 * expected pictures start out like the destination, so bytes that should stay alone are compared
 * too.
 */
#include <gmock/gmock.h>

#include <map>
#include <numeric>
#include <set>

#include "tests/imgproc/csc/model.h"
#include "tests/support/tiled_picture.h"
#include "vorlex/qimgp_csc.h"

namespace vorlex::test {
namespace {

using Formats = std::set<int>;
using testing::ElementsAre;

Formats rgb_and(Formats others) {
  others.insert({200, 201, 400, 401, 500, 501, 502, 503});
  return others;
}

// A missing entry is not neutral: the refusal test takes every absent pair as one that must fail.
// A new route therefore has to be entered here, and its source key also joins the formats tried
// there.
const std::map<int, Formats> kRoutes = {
    {0, {200, 400}},
    {1, rgb_and({2, 4, 6, 7, 11})},
    {2, rgb_and({1, 4})},
    {3, rgb_and({1})},
    {4, rgb_and({})},
    {5, {1, 4}},
    {6, rgb_and({1, 4, 7})},
    {7, rgb_and({1, 4, 6})},
    {8, {200, 201}},
    {11, rgb_and({1, 4, 6, 7})},
    {12, {1, 6, 500}},
    {13, {500}},
    {14, {500}},
    {100, rgb_and({})},
    {101, rgb_and({1})},
    {200, {1, 4, 6, 7, 500}},
    {201, {1, 4, 6, 7}},
    {400, {1, 4, 6, 7, 200}},
    {401, {1, 4, 6, 7}},
    {500, {1, 3, 4, 6, 7, 200}},
    {501, {1, 4, 6, 7}},
    {502, {1, 3, 4, 6, 7}},
    {503, {1, 4, 6, 7}},
    {600, {1}},
    {601, {500}},
};

constexpr Size kSizes[] = {{8, 8}, {9, 11}, {64, 17}, {97, 65}, {550, 99}};

// Relies on the tiled formats having consecutive numbers between these two.
bool is_tiled(int cs) { return cs >= QIMGP_CS_T64X32 && cs <= QIMGP_CS_T256X16; }

void check_route(int from, int to, Size size, int padding) {
  SCOPED_TRACE(testing::Message() << from << " to " << to << " at " << size.width << "x" << size.height);
  const auto [width, height] = size;
  Picture src(is_tiled(from) ? QIMGP_CS_NV12 : from, width, height, padding);
  src.randomise();
  if (to == QIMGP_CS_T64X32) {
    Picture nv12(QIMGP_CS_NV12, width, height);
    // Made while nv12 is still blank. If it were built after the model has filled nv12, it would
    // already hold the right answer and the comparison would pass even if the call wrote nothing.
    TiledPicture dst(to, nv12);
    convert_by_model(src, nv12);
    ASSERT_EQ(qimgp_csc(src.img(), dst.img()), 0);
    EXPECT_TRUE(dst == TiledPicture(to, nv12));
    return;
  }
  if (from == QIMGP_CS_T8X8) padding = 0;
  Picture dst(to, width, height, padding), expected(to, width, height, padding);
  // The temporary TiledPicture lives until the end of the whole expression, so the image it hands
  // out stays valid during the call.
  ASSERT_EQ(is_tiled(from) ? qimgp_csc(TiledPicture(from, src).img(), dst.img()) : qimgp_csc(src.img(), dst.img()), 0);
  const bool coarse = from == QIMGP_CS_NV21 && to == QIMGP_CS_RGB565;
  convert_by_model(src, expected,
                   from == QIMGP_CS_T8X8 ? Arithmetic::kT8x8 : (coarse ? Arithmetic::kCoarse : Arithmetic::kBt601));
  EXPECT_EQ(dst.difference_from(expected), "");
}

TEST(Convert, EveryRouteMatchesTheModel) {
  for (const auto& [from, destinations] : kRoutes) {
    for (const int to : destinations) {
      // The sizes in kSizes are too narrow for QIMGP_CS_T256X16, which is tried below at 1281 and
      // 2048, the ends of its accepted range. YUYV to YUV420 lays out its chroma differently and
      // has its own test.
      if (from == QIMGP_CS_T256X16 || (from == QIMGP_CS_YUYV && to == QIMGP_CS_YUV420)) continue;
      for (const Size size : kSizes) check_route(from, to, size, size.width == 64 ? 0 : 4);
    }
  }
  for (const Size size : {Size{1281, 33}, Size{2048, 40}}) check_route(QIMGP_CS_T256X16, QIMGP_CS_RGBA8888, size, 4);
  check_route(QIMGP_CS_NV12, QIMGP_CS_NV21, {10, 9}, 1);
  check_route(QIMGP_CS_YUV420, QIMGP_CS_RGB565, {40000, 8}, 2);
}

TEST(Convert, RefusesEveryOtherPairAndShortSides) {
  Picture src(QIMGP_CS_YUV444, 8, 8), dst(QIMGP_CS_YUV444, 8, 8);
  const auto result = [&](int from, int to) {
    src.img()->cs = from;
    dst.img()->cs = to;
    return qimgp_csc(src.img(), dst.img());
  };
  Formats formats = {-1, 9, 10, 210, 211, 300, 602};
  for (const auto& route : kRoutes) formats.insert(route.first);
  for (const int from : formats) {
    for (const int to : formats) {
      if (kRoutes.contains(from) && kRoutes.at(from).contains(to)) continue;
      EXPECT_EQ(result(from, to), from == to ? QIMGP_ERR_PARAM : QIMGP_ERR_UNSUPPORTED) << from << " to " << to;
    }
  }
  for (const int width : {1280, 2049}) {
    // Only the recorded width changes while the planes stay 8x8, so the call must refuse before it
    // reads a row. The width is put back afterwards for the checks of short sides.
    src.img()->width[0] = width;
    EXPECT_EQ(result(QIMGP_CS_T256X16, QIMGP_CS_RGBA8888), QIMGP_ERR_UNSUPPORTED);
  }
  src.img()->width[0] = 8;
  // One side at a time drops to 7, just under the accepted minimum of 8. Equal formats still
  // answer QIMGP_ERR_PARAM, so that check wins over the one for size.
  for (int32_t* side : {src.img()->width, src.img()->height, dst.img()->width, dst.img()->height}) {
    *side = 7;
    EXPECT_EQ(result(QIMGP_CS_YUV444, QIMGP_CS_YUV420), QIMGP_ERR_UNSUPPORTED);
    EXPECT_EQ(result(QIMGP_CS_YUV400, QIMGP_CS_YUV400), QIMGP_ERR_PARAM);
    *side = 8;
  }
  EXPECT_TRUE(dst.is_untouched());
}

TEST(Convert, ChoosesTheColourStandard) {
  using enum Arithmetic;
  const struct {
    int from, to, src_std, dst_std, result;
    Arithmetic arithmetic = kBt601;
  } cases[] = {
      {1, 500, 1, 1, 0, kFullRange},
      {6, 500, 1, 1, 0, kFullRange},
      {7, 500, 1, 1, 0, kFullRange},
      {500, 1, 1, 1, 0, kFullRange},
      {500, 6, 1, 1, 0, kFullRange},
      {500, 7, 1, 1, 0, kFullRange},
      {500, 6, 10, 10, 0, kBt709},
      {500, 7, 10, 10, 0, kBt709},
      {1, 500, 1, 0, 0},
      {500, 6, 0, 10, 0},
      {1, 6, 10, 11, 0},
      {601, 500, 1, 1, 0},
      {1, 200, 1, 1, -3},
      {1, 500, 1, 10, -3},
      {1, 500, 5, 5, -3},
      {1, 500, 10, 10, -3},
      {500, 1, 10, 10, -3},
      {500, 6, 11, 11, -3},
  };
  // The loop variable must stay a reference, since its address gives the row number in the
  // messages. For a refused row the model is not run, and expected then demands an untouched
  // destination.
  for (const auto& c : cases) {
    Picture src(c.from, 75, 21, 4), dst(c.to, 75, 21, 4), expected(c.to, 75, 21, 4);
    src.randomise().img()->std = c.src_std;
    dst.img()->std = c.dst_std;
    if (c.result == 0) convert_by_model(src, expected, c.arithmetic);
    EXPECT_EQ(qimgp_csc(src.img(), dst.img()), c.result) << &c - cases;
    EXPECT_EQ(dst.difference_from(expected), "") << &c - cases;
  }
  EXPECT_EQ(qimgp_csc_bt709(Picture(500, 64, 64).img(), Picture(6, 64, 32).img()), QIMGP_ERR_PARAM);
}

// The kernels sum in 16-bit lanes, and the full-range ones stand in for double precision.
TEST(Convert, IsExactForEveryPairOfUAndV) {
  Picture src(QIMGP_CS_NV21, 512, 512);
  for (const uint32_t seed : {1, 2}) {
    src.randomise(seed);
    // A 512x512 picture has 256 * 256 = 65536 chroma pairs, one for each combination. The index
    // runs on past the end of the first row, which needs rows without padding. The first byte
    // keeps the low eight bits: i = 0x1234 stores 0x34 and 0x12.
    for (int i = 0; i < 65536; ++i) src.at(1, i, 0)[0] = i, src.at(1, i, 0)[1] = i >> 8;
    for (const Arithmetic arithmetic : {Arithmetic::kBt601, Arithmetic::kCoarse, Arithmetic::kFullRange}) {
      const int to = arithmetic == Arithmetic::kCoarse ? QIMGP_CS_RGB565 : QIMGP_CS_RGBA8888;
      Picture dst(to, 512, 512), expected(to, 512, 512);
      src.img()->std = dst.img()->std = arithmetic == Arithmetic::kFullRange ? QIMGP_STD_BT601_FR : QIMGP_STD_BT601;
      convert_by_model(src, expected, arithmetic);
      ASSERT_EQ(qimgp_csc(src.img(), dst.img()), 0);
      EXPECT_EQ(dst.difference_from(expected), "");
    }
  }
}

TEST(Convert, RgbaToNv21StaysInsideBothPictures) {
  Picture src(QIMGP_CS_RGBA8888, 40, 10), dst(QIMGP_CS_NV21, 20, 30), expected(QIMGP_CS_NV21, 20, 30);
  // The source has only 10 rows while the destination has room for 30. Lowering the height keeps
  // the model to the shared rows, and the rest of expected stays as it was made.
  expected.img()->height[0] = 10;
  convert_by_model(src.randomise(), expected);
  ASSERT_EQ(qimgp_csc(src.img(), dst.img()), 0);
  EXPECT_EQ(dst.difference_from(expected), "");
}

TEST(Convert, YuyvToYuv420AveragesRowsAndIgnoresStrides) {
  for (const auto [width, height] : kSizes) {
    Picture src(QIMGP_CS_YUYV, width, height), dst(QIMGP_CS_YUV420, width, height), expected(1, width, height);
    src.randomise();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        *expected.at(0, x, y) = *src.at(0, x, y);
        if (x / 2 == width / 2) continue;
        // Even columns feed plane 1 and odd ones plane 2, packed at width / 2 samples a row. At
        // width 9, x = 5 and y = 3 land in plane 2 at 1 * 4 + 2 = 6, while x = 8 is skipped. An
        // even row stores its value and the odd row below averages with it, rounding down.
        uint8_t& chroma = *expected.at(1 + x % 2, y / 2 * (width / 2) + x / 2, 0);
        chroma = y % 2 == 0 ? src.at(0, x, y)[1] : (chroma + src.at(0, x, y)[1]) >> 1;
      }
    }
    src.img()->stride[0] = dst.img()->stride[0] = 1;
    ASSERT_EQ(qimgp_csc(src.img(), dst.img()), 0);
    EXPECT_EQ(dst.difference_from(expected), "") << width;
  }
}

TEST(Kernels, ThoseWithoutARouteMoveTheRightBytes) {
  using Bytes = std::vector<uint8_t>;
  Bytes in(256), a, b;
  std::iota(in.begin(), in.end(), 0);
  // Each input byte equals its own index, so an output value tells where it was read. The fill of
  // 99 shows the bytes a kernel left alone.
  const auto blank = [](Bytes& bytes, int size) { return (bytes = Bytes(size, 99)).data(); };

  qimgp_csc_2x2_to_1x1(in.data(), 3, 3, 10, 3, blank(a, 6));
  EXPECT_THAT(a, ElementsAre(0, 2, 99, 20, 22, 99));
  qimgp_csc_1x1_to_1x2(in.data(), 1, 2, 10, 1, blank(a, 5));
  EXPECT_THAT(a, ElementsAre(0, 0, 10, 10, 99));
  qimgp_csc_8b8b_pck(&in[0], &in[50], 1, 2, 10, 20, 3, blank(a, 6));
  EXPECT_THAT(a, ElementsAre(0, 50, 99, 10, 70, 99));
  qimgp_csc_8b8b_unpck(in.data(), 3, 2, 10, 3, 2, blank(a, 6), blank(b, 4));
  EXPECT_THAT(a, ElementsAre(0, 2, 99, 10, 12, 99));
  EXPECT_THAT(b, ElementsAre(1, 99, 11, 99));
  qimgp_csc_unpack_16x8tiles_to_linear(in.data(), 3, 2, 2, blank(a, 4), 1, blank(b, 2));
  EXPECT_THAT(a, ElementsAre(0, 99, 16, 99));
  EXPECT_THAT(b, ElementsAre(1, 17));
  qimgp_csc_copy_8x4tiles_to_linear(in.data(), 9, 5, 10, blank(a, 50));
  // Both tile shapes start a new tile every 64 bytes, even though an 8x4 tile holds 32. With two
  // tiles across, the second row of tiles starts at 128.
  EXPECT_THAT((Bytes{a[8], a[9], a[31], a[40], a[48]}), ElementsAre(64, 99, 25, 128, 192));
  qimgp_csc_copy_8x8tiles_to_linear(in.data(), 9, 9, 10, blank(a, 90));
  EXPECT_THAT((Bytes{a[8], a[9], a[71], a[80], a[88]}), ElementsAre(64, 99, 57, 128, 192));

  a = {0, 1, 2, 3, 4, 5};
  qimgp_csc_swap_8byte8(a.data(), 3, 1);
  qimgp_csc_swap_8byte8(a.data(), 0x10000, 5);
  EXPECT_THAT(a, ElementsAre(0, 1, 3, 2, 4, 5));

  Picture rgba(QIMGP_CS_RGBA8888, 19, 3), planes(QIMGP_CS_YUV444, 19, 3), joined(QIMGP_CS_RGBA8888, 19, 3);
  Picture bgra(QIMGP_CS_BGRA8888, 19, 3), expected(QIMGP_CS_BGRA8888, 19, 3);
  convert_by_model(rgba.randomise(), expected);
  qimgp_csc_8b8b8b8b_unpack(rgba.img(), planes.img());
  EXPECT_EQ(*planes.at(2, 18, 2), rgba.at(0, 18, 2)[2]);
  qimgp_csc_8b8b8b8b_pack(planes.img(), joined.img());
  const qimgp_img& src = *joined.img();
  // Zero strides work here because these pictures have no padding, so their rows follow each other
  // directly.
  const int32_t no_strides[4] = {};
  qimgp_csc_rgba8888_to_bgra8888(src.plane, src.width, src.height, no_strides, no_strides, bgra.img()->plane);
  EXPECT_EQ(bgra.difference_from(expected), "");
}

}  // namespace
}  // namespace vorlex::test
