// The DC codes of later streams of version 1: a size, then a difference of so many bits.
#pragma once

#include <utility>

#include "codecs/realvideo/rv12/headers.h"

namespace vorlex::realvideo::rv12 {

extern const PrefixCode kLumaDcSize;
extern const PrefixCode kChromaDcSize;

// False for bits that are no code.
VORLEX_INLINE bool read_dc_difference(BitReader& reader, bool chroma, int& difference) {
  const int size = (chroma ? kChromaDcSize : kLumaDcSize).read(reader);
  if (size == kNoSymbol) return false;
  const int bits = reader.read(size);
  const int largest = (1 << size) - 1;
  difference = 2 * bits > largest ? bits : bits - largest;
  return true;
}

// The DCs of a slice. The header has the first of each component.
class DifferentialDc {
 public:
  explicit DifferentialDc(const SliceHeader& slice = {}) : previous_(slice.first_dc) {}

  VORLEX_INLINE int operator()(BitReader& reader, int block) {
    const int component = std::max(block - mpeg4part2::kLumaBlocks + 1, 0);
    int difference = 0;
    if (std::exchange(started_[component], true) && !read_dc_difference(reader, component > 0, difference)) {
      damaged_ = true;
    }
    return previous_[component] -= difference;
  }

  bool is_damaged() const { return damaged_; }

 private:
  std::array<uint8_t, 3> previous_;
  bool started_[3] = {};
  bool damaged_ = false;
};

}  // namespace vorlex::realvideo::rv12
