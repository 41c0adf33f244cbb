// The pixel layouts that planes are scaled in. A layout takes a pixel apart into samples, which are mixed one by one.
#pragma once

#include <array>
#include <cstdint>

#include "common/bytes.h"
#include "platform/compiler.h"

namespace vorlex::scaling {

// kCount samples of type Sample, side by side.
template <class Sample, int kCount>
struct Interleaved {
  static constexpr int kBytes = kCount * sizeof(Sample);

  // Writes the pixel whose samples are `formula` of those of the given pixels.
  template <class Formula, class... Pixels>
  static VORLEX_INLINE void mix(uint8_t* out, Formula formula, const Pixels*... pixels) {
    for (size_t i = 0; i < kBytes; i += sizeof(Sample)) {
      store_le(out + i, static_cast<Sample>(formula(uint32_t{load_le<Sample>(pixels + i)}...)));
    }
  }
};

struct Packed565 {
  static constexpr int kBytes = 2;

  template <class Formula, class... Pixels>
  static VORLEX_INLINE void mix(uint8_t* out, Formula formula, const Pixels*... pixels) {
    const auto field = [&](int shift, uint32_t mask) {
      return formula((load_le<uint16_t>(pixels) >> shift & mask)...) << shift;
    };
    store_le(out, static_cast<uint16_t>(field(0, 31) | field(5, 63) | field(11, 31)));
  }
};

using Byte1 = Interleaved<uint8_t, 1>;
using Byte2 = Interleaved<uint8_t, 2>;
using Byte3 = Interleaved<uint8_t, 3>;
using Byte4 = Interleaved<uint8_t, 4>;
using Word1 = Interleaved<uint16_t, 1>;
using Word2 = Interleaved<uint16_t, 2>;

}  // namespace vorlex::scaling
