// The RGB pixel formats, a vector of pixels at a time.
#pragma once

#include "platform/simd/simd.h"

namespace vorlex::csc {
inline namespace VORLEX_SIMD_WIDTH {

using Samples = simd::Native<uint8_t>;

// The pixels that one step of a kernel converts.
inline constexpr int kBlock = simd::kLanes<Samples>;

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

  static VORLEX_INLINE void store(uint8_t* to, const Rgb& pixels) {
    simd::store_interleaved(to, channel_of<kOrder>(pixels)...);
  }
};

// A little-endian word with the top 5, 6 and 5 bits of kHigh, green and kLow.
template <Channel kHigh, Channel kLow>
struct WordPixel {
  static constexpr int kBytes = 2;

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
