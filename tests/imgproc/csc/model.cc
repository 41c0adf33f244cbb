/*
 * Converts a picture pixel by pixel, with a triple of ints as the only form between source and
 * destination. convert_by_model reads a triple, passes it through to_rgb or to_yuv only when the
 * two sides differ in kind, and writes it at the same coordinates. read_pixel and write_pixel
 * handle the RGB layouts themselves and leave YUV with chroma to sample_at, which resolves
 * subsampling and plane order. Reading narrows wider samples to eight bits, so the arithmetic sees
 * only byte-sized values.
 */
#include "tests/imgproc/csc/model.h"

#include <array>
#include <string_view>

#include "imgproc/picture.h"
#include "platform/bytes.h"
#include "platform/math.h"

namespace vorlex::test {
namespace {

using Triple = std::array<int, 3>;  // Y, U, V or R, G, B.

// The three-byte orders follow the four-byte ones, so QIMGP_CS_RGB888 lands on index 4. The 565
// formats have no entry and must be sorted out before the call.
std::string_view byte_order(int32_t cs) {
  constexpr std::string_view kOrders[] = {"RGBA", "BGRA", "ARGB", "ABGR", "RGB", "BGR"};
  return kOrders[cs >= QIMGP_CS_RGBA8888 ? cs - QIMGP_CS_RGBA8888 : 4 + cs - QIMGP_CS_RGB888];
}

// The sample of Y, U or V that covers a pixel.
uint8_t* sample_at(const Picture& picture, int component, int x, int y) {
  const int32_t cs = picture.img()->cs;
  if (cs == QIMGP_CS_YUYV || cs == QIMGP_CS_UYVY) {
    // In a YUYV pair Y sits at bytes 0 and 2, U at 1 and V at 3. Flipping the lowest bit gives the
    // UYVY places.
    const int place = component == 0 ? x % 2 * 2 : 2 * component - 1;
    return picture.at(0, x & ~1, y) + (cs == QIMGP_CS_YUYV ? place : place ^ 1);
  }
  if (component == 0) return picture.at(0, x, y);
  // The three formats listed store V ahead of U, which flips the answer for both components.
  const int second = (component == 2) != (cs == QIMGP_CS_YV12 || cs == QIMGP_CS_YV16 || cs == QIMGP_CS_NV21) ? 1 : 0;
  x /= picture.width(1) == picture.width() ? 1 : 2;
  y /= picture.height(1) == picture.height() ? 1 : 2;
  return picture.planes() == 2 ? picture.at(1, x, y) + second * picture.pixel_bytes() : picture.at(1 + second, x, y);
}

Triple read_pixel(const Picture& picture, int x, int y) {
  const int32_t cs = picture.img()->cs;
  const uint8_t* pixel = picture.at(0, x, y);
  if (is_rgb565(cs)) {
    const int word = load_le<uint16_t>(pixel);
    // The low bits stay zero, so a full five-bit field reads as 248 and a full green as 252.
    const int high = word >> 11 << 3, green = (word >> 5 & 63) << 2, low = (word & 31) << 3;
    return cs == QIMGP_CS_RGB565 ? Triple{high, green, low} : Triple{low, green, high};
  }
  Triple colour;
  for (int c = 0; c < 3; ++c) {
    if (cs == QIMGP_CS_YUV400) {
      colour[c] = *pixel;
    } else if (rgb_pixel_bytes(cs) != 0) {
      colour[c] = pixel[byte_order(cs).find("RGB"[c])];
    } else if (const uint8_t* sample = sample_at(picture, c, x, y); cs == QIMGP_CS_P010LE) {
      // P010 keeps its ten bits at the top of the word. Its largest value becomes 1023 * 255 /
      // 1024 = 254, while the YUV420P16 branch below turns 1023 into 255.
      colour[c] = (load_le<uint16_t>(sample) >> 6) * 255 / 1024;
    } else {
      colour[c] = cs == QIMGP_CS_YUV420P16 ? load_le<uint16_t>(sample) >> 2 & 255 : *sample;
    }
  }
  return colour;
}

void write_pixel(Picture& picture, int x, int y, Triple colour) {
  const int32_t cs = picture.img()->cs;
  uint8_t* pixel = picture.at(0, x, y);
  if (is_rgb565(cs)) {
    const int high = cs == QIMGP_CS_RGB565 ? 0 : 2;
    store_le<uint16_t>(pixel, colour[high] >> 3 << 11 | colour[1] >> 2 << 5 | colour[2 - high] >> 3);
  } else if (rgb_pixel_bytes(cs) != 0) {
    for (const char name : byte_order(cs)) *pixel++ = name == 'A' ? 255 : colour[std::string_view("RGB").find(name)];
  } else {
    for (int c = 0; c < 3; ++c) *sample_at(picture, c, x, y) = colour[c];
  }
}

Triple to_rgb(Triple yuv, Arithmetic arithmetic) {
  const auto clamped = [](int r, int g, int b, int shift) {
    return Triple{clamp_to_byte(r >> shift), clamp_to_byte(g >> shift), clamp_to_byte(b >> shift)};
  };
  const int y = yuv[0], u = yuv[1] - 128, v = yuv[2] - 128;
  if (arithmetic == Arithmetic::kFullRange) {
    return clamped(static_cast<int>(y + 1.371 * v), static_cast<int>(y - 0.698 * v - 0.336 * u),
                   static_cast<int>(y + 1.732 * u), 0);
  }
  if (arithmetic == Arithmetic::kT8x8) {
    // The constants already hold the offsets of Y and chroma: 298 * 16 + 408 * 128 = 56992 of the
    // 57059. Hence the raw yuv[1] and yuv[2] here.
    const Triple rgb = clamped(298 * y + 408 * yuv[2] - 57059, 298 * y - 100 * yuv[1] - 208 * yuv[2] + 34713,
                               298 * y + 516 * yuv[1] - 70887, 8);
    return {rgb[0] & 0xF8, rgb[1] & 0xFC, rgb[2] & 0xF8};
  }
  if (arithmetic == Arithmetic::kCoarse) {
    // Y = 235 gives 16457 >> 6 = 257 without chroma, so even plain white relies on the clamp.
    const int luma = 75 * (y - 16) + 32;
    return clamped(luma + 102 * v, luma - 25 * u - 52 * v, luma + 129 * u, 6);
  }
  const int luma = 298 * (y - 16) + 128;
  return clamped(luma + 409 * v, luma - 100 * u - 208 * v, luma + 516 * u, 8);
}

Triple to_yuv(Triple rgb, Arithmetic arithmetic) {
  const auto sum = [&](int r, int g, int b) { return r * rgb[0] + g * rgb[1] + b * rgb[2]; };
  // The three weights of each chroma sum cancel out, so a grey gives exactly 128. The inner 128
  // rounds, whereas luma is truncated.
  const auto chroma = [&](int r, int g, int b) { return ((sum(r, g, b) + 128) >> 8) + 128; };
  switch (arithmetic) {
    case Arithmetic::kFullRange: return {sum(77, 150, 29) >> 8, chroma(-43, -84, 127), chroma(127, -106, -21)};
    case Arithmetic::kBt709: return {(sum(47, 157, 16) >> 8) + 16, chroma(-26, -86, 112), chroma(112, -102, -10)};
    default: return {(sum(66, 129, 25) >> 8) + 16, chroma(-38, -74, 112), chroma(112, -94, -18)};
  }
}

}  // namespace

void convert_by_model(const Picture& src, Picture& dst, Arithmetic arithmetic) {
  // Grey counts as RGB because read_pixel repeats its sample three times. It is copied into RGB
  // unchanged, but goes through to_yuv for a YUV destination.
  const bool from_rgb = rgb_pixel_bytes(src.img()->cs) != 0 || src.img()->cs == QIMGP_CS_YUV400;
  const bool into_rgb = rgb_pixel_bytes(dst.img()->cs) != 0;
  // Backwards, so that the top left pixel of a cell has the last word on its chroma.
  for (int y = dst.height() - 1; y >= 0; --y) {
    for (int x = dst.width() - 1; x >= 0; --x) {
      const Triple colour = read_pixel(src, x, y);
      write_pixel(dst, x, y, from_rgb == into_rgb ? colour : (into_rgb ? to_rgb : to_yuv)(colour, arithmetic));
    }
  }
}

}  // namespace vorlex::test
