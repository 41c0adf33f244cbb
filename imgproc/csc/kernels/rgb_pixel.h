// The RGB pixel formats, a vector of pixels at a time.
#pragma once

#include <algorithm>

#include "imgproc/csc/kernels/rows.h"

namespace vorlex::csc {
inline namespace VORLEX_SIMD_WIDTH {

struct Rgb {
  Samples r, g, b;
};

enum class Channel { kRed, kGreen, kBlue, kAlpha };

template <Channel kChannel>
VORLEX_INLINE Samples channel_of(const Rgb& pixels) {
  if constexpr (kChannel == Channel::kRed) return pixels.r;
  if constexpr (kChannel == Channel::kGreen) return pixels.g;
  if constexpr (kChannel == Channel::kBlue) return pixels.b;
  return simd::splat<Samples>(255);
}

// A byte for each channel, in this order.
template <Channel... kOrder>
struct BytePixel {
  static constexpr int kBytes = sizeof...(kOrder);
  static constexpr Format kFormat = one_plane(kBytes);

  static VORLEX_INLINE Rgb load(const uint8_t* from) {
    const auto bytes = simd::load_planes<kBytes, Samples>(from);
    return {bytes[kPlace<Channel::kRed>], bytes[kPlace<Channel::kGreen>], bytes[kPlace<Channel::kBlue>]};
  }

  static VORLEX_INLINE void store(uint8_t* to, const Rgb& pixels) {
    simd::store_interleaved(to, channel_of<kOrder>(pixels)...);
  }

  static constexpr Channel kChannels[] = {kOrder...};

 private:
  template <Channel kChannel>
  static constexpr int kPlace = std::ranges::find(kChannels, kChannel) - kChannels;
};

// A little-endian word with the top 5, 6 and 5 bits of kHigh, green and kLow.
template <Channel kHigh, Channel kLow>
struct WordPixel {
  static constexpr int kBytes = 2;
  static constexpr Format kFormat = one_plane(kBytes);

  // The bits that the word lacks are zero.
  static VORLEX_INLINE Rgb load(const uint8_t* from) {
    const auto [first, second] = simd::load_planes<2, Samples>(from);
    const Samples high = second & 0xF8;
    const Samples green = second << 5 | (first >> 3 & 0x1C);
    const Samples low = first << 3;
    return kHigh == Channel::kRed ? Rgb{high, green, low} : Rgb{low, green, high};
  }

  static VORLEX_INLINE void store(uint8_t* to, const Rgb& pixels) {
    // Whole words are shifted, which every processor can do; the masks remove what crosses between bytes.
    const auto green = simd::as<uint16_t>(pixels.g);
    const auto low = simd::as<uint16_t>(channel_of<kLow>(pixels));
    simd::store_interleaved(to, (simd::as<uint8_t>(green << 3) & 0xE0) | (simd::as<uint8_t>(low >> 3) & 0x1F),
                            (channel_of<kHigh>(pixels) & 0xF8) | (simd::as<uint8_t>(green >> 5) & 0x07));
  }
};

using Rgb565 = WordPixel<Channel::kRed, Channel::kBlue>;
using Bgr565 = WordPixel<Channel::kBlue, Channel::kRed>;
using Rgb888 = BytePixel<Channel::kRed, Channel::kGreen, Channel::kBlue>;
using Bgr888 = BytePixel<Channel::kBlue, Channel::kGreen, Channel::kRed>;
using Rgba8888 = BytePixel<Channel::kRed, Channel::kGreen, Channel::kBlue, Channel::kAlpha>;
using Bgra8888 = BytePixel<Channel::kBlue, Channel::kGreen, Channel::kRed, Channel::kAlpha>;
using Argb8888 = BytePixel<Channel::kAlpha, Channel::kRed, Channel::kGreen, Channel::kBlue>;
using Abgr8888 = BytePixel<Channel::kAlpha, Channel::kBlue, Channel::kGreen, Channel::kRed>;

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::csc
