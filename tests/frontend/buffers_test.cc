/*
 * Checks the allocators of pictures and frame buffers, and the grey fill of Frame. A heap watch in
 * the allocator tests counts live bytes, so what they allocate must be freed again, and a failed
 * call must have cleaned up after itself.
 */
#include <gmock/gmock.h>

#include "frontend/output/frame.h"
#include "tests/support/failed_allocations.h"
#include "vorlex/vorlexd.h"

namespace vorlex::test {
namespace {

using testing::ElementsAre;

TEST(PictureBuffer, RoundsStridesAndRowsUpToEven) {
  HeapWatch heap;
  qimgp_img picture;
  // Chroma sides are halved upwards, 33 to 17 and 17 to 9; strides and rows then go up to even, 17
  // to 18 and 9 to 10.
  ASSERT_EQ(vorlex_dbuf_alloc_yuv(33, 17, QIMGP_CS_YUV420, &picture), VORLEX_OK);
  EXPECT_THAT(picture.width, ElementsAre(33, 17, 17, 0));
  EXPECT_THAT(picture.height, ElementsAre(17, 9, 9, 0));
  EXPECT_THAT(picture.stride, ElementsAre(34, 18, 18, 0));
  EXPECT_THAT(picture.alloc_height, ElementsAre(18, 10, 10, 0));
  vorlex_dbuf_free(&picture);
  // The second free must find nothing left to release.
  vorlex_dbuf_free(&picture);

  // The stride is rounded in bytes, not in pixels: five pixels of two bytes stay at 10, five of
  // three go from 15 to 16. Both allocators take format 0, which has no chroma planes.
  const struct {
    vorlex_dbuf_alloc_fn* allocate;
    int format, stride, chroma_width, chroma_height;
  } cases[] = {{vorlex_dbuf_alloc_yuv, 0, 6, 0, 0},    {vorlex_dbuf_alloc_yuv, 2, 6, 3, 3},
               {vorlex_dbuf_alloc_yuv, 3, 6, 5, 3},    {vorlex_dbuf_alloc_yuv, 8, 6, 5, 2},
               {vorlex_dbuf_alloc_rgb, 0, 6, 0, 0},    {vorlex_dbuf_alloc_rgb, 211, 10, 0, 0},
               {vorlex_dbuf_alloc_rgb, 401, 16, 0, 0}, {vorlex_dbuf_alloc_rgb, 502, 20, 0, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(c.allocate(5, 3, c.format, &picture), VORLEX_OK);
    EXPECT_THAT((std::array{picture.cs, picture.stride[0], picture.width[2], picture.height[2]}),
                ElementsAre(c.format, c.stride, c.chroma_width, c.chroma_height));
    EXPECT_EQ(picture.plane[2] != nullptr, c.chroma_width != 0);
    vorlex_dbuf_free(&picture);
  }
  EXPECT_EQ(heap.live_bytes, 0);
}

TEST(Allocators, RefuseWithNothingLeftAllocated) {
  HeapWatch heap;
  qimgp_img picture = {};
  picture.nits = 7;
  EXPECT_EQ(vorlex_dbuf_alloc_yuv(16, 16, QIMGP_CS_NV12, &picture), VORLEX_ERR_FORMAT);
  EXPECT_EQ(vorlex_dbuf_alloc_rgb(16, 16, QIMGP_CS_YUV420, &picture), VORLEX_ERR_FORMAT);
  EXPECT_EQ(picture.nits, 7);

  vorlex_frmbuf frame;
  // The product of -16 and -16 is positive, 65536 * 65536 is 0 in 32 bits, and INT32_MAX overflows
  // when rounded up to even, so checking the area alone would not do.
  for (const Size size : {Size{-16, -16}, Size{16, -1}, Size{65536, 65536}, Size{INT32_MAX, INT32_MAX}}) {
    EXPECT_EQ(vorlex_dbuf_alloc_yuv(size.width, size.height, QIMGP_CS_YUV420, &picture), VORLEX_ERR_NOMEM);
    EXPECT_EQ(vorlex_dbuf_alloc_rgb(size.width, size.height, QIMGP_CS_RGBA8888, &picture), VORLEX_ERR_NOMEM);
    EXPECT_EQ(vorlex_frmbuf_alloc(&frame, size.width, size.height), -1);
  }
  const auto allocate_picture = [&](const HeapWatch& failing) {
    const int32_t result = vorlex_dbuf_alloc_yuv(16, 16, QIMGP_CS_YUV420, &picture);
    // When nothing failed, the picture is the caller's to free. After a failure the call itself
    // must have released the planes it got and left no pointer to them.
    if (!failing.has_failed()) {
      EXPECT_EQ(result, VORLEX_OK);
      vorlex_dbuf_free(&picture);
      return;
    }
    EXPECT_EQ(result, VORLEX_ERR_NOMEM);
    EXPECT_THAT(picture.plane, testing::Each(nullptr));
  };
  const auto allocate_frame = [&](const HeapWatch& failing) {
    const int32_t result = vorlex_frmbuf_alloc(&frame, 16, 16);
    if (!failing.has_failed()) {
      EXPECT_EQ(result, 0);
      vorlex_frmbuf_free(&frame);
      return;
    }
    EXPECT_EQ(result, -1);
    EXPECT_THAT(frame.base, testing::Each(nullptr));
  };
  // A block a plane.
  EXPECT_EQ(for_each_failed_allocation(allocate_picture), 3);
  EXPECT_EQ(for_each_failed_allocation(allocate_frame), 3);
  EXPECT_EQ(heap.live_bytes, 0);
}

TEST(Frame, FillsARunOfMacroblocksAcrossRows) {
  Frame frame;
  ASSERT_TRUE(frame.allocate({3, 3}));
  // Macroblocks 2 to 6, as the end is excluded: the last of the first row, the whole second row
  // and the first of the third. Pixels outside must not be grey, so a fill that is too long shows
  // as well.
  frame.fill_grey(2, 7);
  for (int p = 0; p < 3; ++p) {
    const int side = p == 0 ? 16 : 8;
    for (int i = 0; i < 9 * side * side; ++i) {
      const int x = i % (3 * side), y = i / (3 * side), macroblock = y / side * 3 + x / side;
      ASSERT_EQ(frame.plane(p).row(y)[x] == kMidGrey, macroblock >= 2 && macroblock < 7) << p << " " << x << " " << y;
    }
  }
}

}  // namespace
}  // namespace vorlex::test
