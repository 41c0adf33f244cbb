// The DC codes of later streams of version 1: a size, then a difference of so many bits.
#pragma once

#include <utility>

#include "codecs/realvideo/rv12/headers.h"

namespace vorlex::realvideo::rv12 {

// clang-format off
inline constexpr Code qrv_tbl_dc_size_l[] = {
    {0, "00"}, {1, "010"}, {2, "011"}, {3, "100"}, {4, "101"}, {5, "110"}, {6, "1110"}, {7, "11110"}, {8, "111110"},
    {9, "1111110"}, {10, "11111110"}, {11, "111111110"},
};
inline constexpr Code qrv_tbl_dc_size_c[] = {
    {0, "00"}, {1, "01"}, {2, "10"}, {3, "110"}, {4, "1110"}, {5, "11110"}, {6, "111110"}, {7, "1111110"},
    {8, "11111110"}, {9, "111111110"}, {10, "1111111110"}, {11, "11111111110"},
};
// clang-format on
inline constexpr PrefixCode kLumaDcSize = make_prefix_code<qrv_tbl_dc_size_l, 6>();
inline constexpr PrefixCode kChromaDcSize = make_prefix_code<qrv_tbl_dc_size_c, 6>();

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
