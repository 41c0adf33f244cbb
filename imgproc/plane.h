#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlex {

// Rows of bytes, a stride apart. It owns nothing and knows no size.
template <class Byte>
struct BasicPlane {
  Byte* data = nullptr;
  ptrdiff_t stride = 0;

  Byte* row(ptrdiff_t y) const { return data + y * stride; }

  // The plane that starts x bytes to the right and y rows down.
  BasicPlane at(ptrdiff_t x, ptrdiff_t y) const { return {row(y) + x, stride}; }

  operator BasicPlane<const Byte>() const { return {data, stride}; }
};

using Plane = BasicPlane<uint8_t>;
using ConstPlane = BasicPlane<const uint8_t>;

// The sample that stands in where a picture has none.
inline constexpr uint8_t kMidGrey = 128;

struct Size {
  int width = 0;
  int height = 0;

  bool empty() const { return width < 1 || height < 1; }
  bool operator==(const Size&) const = default;
};

}  // namespace vorlex
