// Views into a picture descriptor.
#pragma once

#include <cstddef>

#include "imgproc/plane.h"
#include "platform/compiler.h"
#include "vorlex/qimgp.h"

VORLEX_ASSERT_LAYOUT(sizeof(qimgp_img) == 176 && offsetof(qimgp_img, height) == 16 &&
                     offsetof(qimgp_img, stride) == 32 && offsetof(qimgp_img, alloc_height) == 48 &&
                     offsetof(qimgp_img, plane) == 64 && offsetof(qimgp_img, cs) == 96 &&
                     offsetof(qimgp_img, std) == 112 && offsetof(qimgp_img, option) == 116 &&
                     offsetof(qimgp_img, nits) == 120 && offsetof(qimgp_img, tonemap) == 128);

namespace vorlex {

inline Plane plane_of(const qimgp_img& picture, int index) { return {picture.plane[index], picture.stride[index]}; }

inline Size size_of(const qimgp_img& picture, int index = 0) { return {picture.width[index], picture.height[index]}; }

// The formats of 16-bit samples belong to neither family.
constexpr bool is_yuv_family(int32_t cs) { return cs >= 0 && cs < QIMGP_CS_RGB565; }
constexpr bool is_rgb_family(int32_t cs) { return cs >= QIMGP_CS_RGB565 && cs < QIMGP_CS_YUV420P16; }

// Planar, semi-planar and tiled 8-bit YUV.
constexpr bool is_planar_yuv(int32_t cs) { return cs >= 0 && cs < QIMGP_CS_UYVY; }

constexpr bool is_semi_planar(int32_t cs) { return cs == QIMGP_CS_NV12 || cs == QIMGP_CS_NV21; }

constexpr bool is_rgb565(int32_t cs) { return cs == QIMGP_CS_RGB565 || cs == QIMGP_CS_BGR565; }

// The bytes in a pixel of a format of the RGB family; 0 for any other.
constexpr int rgb_pixel_bytes(int32_t cs) {
  if (is_rgb565(cs) || cs == QIMGP_CS_PIX16_A || cs == QIMGP_CS_PIX16_B) return 2;
  if (cs == QIMGP_CS_RGB888 || cs == QIMGP_CS_BGR888) return 3;
  return cs >= QIMGP_CS_RGBA8888 && cs <= QIMGP_CS_ABGR8888 ? 4 : 0;
}

}  // namespace vorlex
