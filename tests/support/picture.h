#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/guarded_bytes.h"
#include "vorlex/qimgp.h"

namespace vorlex::test {

// A picture of any format that has rows. Each plane's last row ends at a guard page; the other rows are followed by
// `padding` bytes. Everything starts out as kUntouched.
class Picture {
 public:
  static constexpr uint8_t kUntouched = 0xA5;

  Picture(int32_t cs, int width, int height, int padding = 0);

  // Fills the pixels, not the padding.
  Picture& randomise(uint32_t seed = 1);

  qimgp_img* img() { return &img_; }
  const qimgp_img* img() const { return &img_; }
  int planes() const { return static_cast<int>(memory_.size()); }
  int width(int plane = 0) const { return img_.width[plane]; }
  int height(int plane = 0) const { return img_.height[plane]; }
  int pixel_bytes(int plane = 0) const { return pixel_bytes_[plane]; }

  uint8_t* at(int plane, int x, int y) const {
    return img_.plane[plane] + y * img_.stride[plane] + x * pixel_bytes(plane);
  }

  // The rows of all planes, without padding.
  std::vector<uint8_t> pixels() const;
  bool is_untouched() const;

  // Where this picture first differs from one of the same shape, padding included; empty when it does not.
  std::string difference_from(const Picture& expected) const;

 private:
  void add_plane(int width, int height, int pixel_bytes, int padding);

  qimgp_img img_ = {};
  std::vector<GuardedBytes> memory_;
  std::vector<int> pixel_bytes_;
};

}  // namespace vorlex::test
