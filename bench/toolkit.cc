// Scaling, turning and converting a 1080p picture, beside libyuv. It names RGB formats from the last byte to the first.
#include <libyuv.h>

#include <memory>

#include "bench/comparison.h"
#include "common/plane.h"
#include "tests/support/picture.h"

namespace vorlex::bench {
namespace {

constexpr Size kSource = {1920, 1080};

using Operation = std::function<int(const qimgp_img*, const qimgp_img*)>;

// The arguments that libyuv takes for one, two or three planes, and for a size.
#define ONE(picture) picture->plane[0], picture->stride[0]
#define TWO(picture) ONE(picture), picture->plane[1], picture->stride[1]
#define THREE(picture) TWO(picture), picture->plane[2], picture->stride[2]
#define SIZE(picture) picture->width[0], picture->height[0]
#define LIBYUV(call) [=](const qimgp_img* src, const qimgp_img* dst) { return libyuv::call; }

void add_row(const std::string& name, int32_t from, int32_t to, Size size, Operation ours, Operation libyuv) {
  const auto src = std::make_shared<test::Picture>(from, kSource.width, kSource.height);
  const auto dst = std::make_shared<test::Picture>(to, size.width, size.height);
  src->randomise();
  compare(
      name, [=] { return ours(src->img(), dst->img()) == 0; }, "libyuv",
      [=] { return libyuv(src->img(), dst->img()) == 0; });
}

void add_scaling_rows() {
  for (const Size size : {Size{320, 180}, Size{500, 282}}) {
    add_row("scale 4:2:0 to " + std::to_string(size.width) + "x" + std::to_string(size.height), QIMGP_CS_YUV420,
            QIMGP_CS_YUV420, size, qimgp_rsz,
            LIBYUV(I420Scale(THREE(src), SIZE(src), THREE(dst), SIZE(dst), libyuv::kFilterBilinear)));
  }
}

void add_conversion_rows() {
  const auto add = [](const std::string& name, int32_t from, int32_t to, Operation libyuv) {
    add_row("convert " + name, from, to, kSource, qimgp_csc, libyuv);
  };
  add("4:2:0 to RGBA", QIMGP_CS_YUV420, QIMGP_CS_RGBA8888, LIBYUV(I420ToABGR(THREE(src), ONE(dst), SIZE(src))));
  add("4:2:0 to RGB565", QIMGP_CS_YUV420, QIMGP_CS_RGB565, LIBYUV(I420ToRGB565(THREE(src), ONE(dst), SIZE(src))));
  add("NV12 to RGBA", QIMGP_CS_NV12, QIMGP_CS_RGBA8888, LIBYUV(NV12ToABGR(TWO(src), ONE(dst), SIZE(src))));
  add("NV12 to RGB565", QIMGP_CS_NV12, QIMGP_CS_RGB565, LIBYUV(NV12ToRGB565(TWO(src), ONE(dst), SIZE(src))));
  add("RGBA to 4:2:0", QIMGP_CS_RGBA8888, QIMGP_CS_YUV420, LIBYUV(ABGRToI420(ONE(src), THREE(dst), SIZE(src))));
}

}  // namespace

void add_toolkit_rows() {
  add_scaling_rows();
  add_conversion_rows();
}

}  // namespace vorlex::bench
