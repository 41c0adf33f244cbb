// Scaling, turning and converting a 1080p picture, beside libyuv. It names RGB formats from the last byte to the first.
#include <libyuv.h>

#include <memory>

#include "bench/comparison.h"
#include "imgproc/plane.h"
#include "tests/support/picture.h"

namespace vorlex::bench {
namespace {

// Each row runs one qimgp call and one libyuv call on the same pair of pictures, and hands both to
// compare() as jobs that succeed when the call returns 0. The scaling, turning and conversion
// groups all go through add_row, which makes the pictures. The source keeps this size in every
// row, while the formats and the destination's size vary.
constexpr Size kSource = {1920, 1080};

using Operation = std::function<int(const qimgp_img*, const qimgp_img*)>;

// The arguments that libyuv takes for one, two or three planes, and for a size.
#define ONE(picture) picture->plane[0], picture->stride[0]
#define TWO(picture) ONE(picture), picture->plane[1], picture->stride[1]
#define THREE(picture) TWO(picture), picture->plane[2], picture->stride[2]
#define SIZE(picture) picture->width[0], picture->height[0]
// The call's text is pasted into the lambda, so src and dst in it mean these parameters, and
// locals such as mode are captured by copy.
#define LIBYUV(call) [=](const qimgp_img* src, const qimgp_img* dst) { return libyuv::call; }

void add_row(const std::string& name, int32_t from, int32_t to, Size size, Operation ours, Operation libyuv) {
  // Both jobs capture the shared pointers by value, so the pictures live as long as either job,
  // and both write into the same dst.
  const auto src = std::make_shared<test::Picture>(from, kSource.width, kSource.height);
  const auto dst = std::make_shared<test::Picture>(to, size.width, size.height);
  src->randomise();
  compare(
      name, [=] { return ours(src->img(), dst->img()) == 0; }, "libyuv",
      [=] { return libyuv(src->img(), dst->img()) == 0; });
}

void add_scaling_rows() {
  // 960x540 halves each side and 320x180 takes a sixth, 500x282 gives uneven ratios of 3.84 and
  // about 3.83, and 2560x1440 enlarges by 4/3.
  for (const Size size : {Size{320, 180}, Size{500, 282}, Size{960, 540}, Size{128, 72}, Size{2560, 1440}}) {
    add_row("scale 4:2:0 to " + std::to_string(size.width) + "x" + std::to_string(size.height), QIMGP_CS_YUV420,
            QIMGP_CS_YUV420, size, qimgp_rsz,
            LIBYUV(I420Scale(THREE(src), SIZE(src), THREE(dst), SIZE(dst), libyuv::kFilterBilinear)));
  }
}

void add_turning_rows() {
  const auto add = [](const std::string& name, int32_t cs, int32_t turn, Operation libyuv) {
    // A quarter turn swaps the sides, so 1920x1080 needs a 1080x1920 destination; a mirrored
    // picture keeps its size.
    const bool quarter = turn == QIMGP_ROT_90L || turn == QIMGP_ROT_90R;
    const auto ours = [=](const qimgp_img* src, const qimgp_img* dst) { return qimgp_rot(src, turn, dst); };
    add_row(name, cs, cs, quarter ? Size{kSource.height, kSource.width} : kSource, ours, libyuv);
  };
  for (const int32_t turn : {QIMGP_ROT_90L, QIMGP_ROT_90R}) {
    const std::string side = turn == QIMGP_ROT_90L ? " left" : " right";
    // libyuv counts its angles clockwise, so a quarter turn to the left is 270 degrees.
    const libyuv::RotationMode mode = turn == QIMGP_ROT_90L ? libyuv::kRotate270 : libyuv::kRotate90;
    // The size passed is the source's, before the turn.
    add("turn 4:2:0" + side, QIMGP_CS_YUV420, turn, LIBYUV(I420Rotate(THREE(src), THREE(dst), SIZE(src), mode)));
    // Turning moves whole four-byte pixels, so the ARGB function serves RGBA too.
    add("turn RGBA" + side, QIMGP_CS_RGBA8888, turn, LIBYUV(ARGBRotate(ONE(src), ONE(dst), SIZE(src), mode)));
  }
  add("mirror 4:2:0", QIMGP_CS_YUV420, QIMGP_ROT_HORI, LIBYUV(I420Mirror(THREE(src), THREE(dst), SIZE(src))));
  add("mirror RGBA", QIMGP_CS_RGBA8888, QIMGP_ROT_HORI, LIBYUV(ARGBMirror(ONE(src), ONE(dst), SIZE(src))));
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
  add_turning_rows();
  add_conversion_rows();
}

}  // namespace vorlex::bench
