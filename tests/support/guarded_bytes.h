#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vorlex::test {

// Bytes that end at an inaccessible page, so that running past them crashes in every build. The address sanitizer
// guards their start as well.
class GuardedBytes {
 public:
  explicit GuardedBytes(size_t size, uint8_t fill = 0);
  explicit GuardedBytes(std::span<const uint8_t> content);

  uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  std::span<uint8_t> span() const { return bytes_; }

 private:
  struct Unmap {
    size_t size;
    void operator()(uint8_t* mapping) const;
  };

  std::unique_ptr<uint8_t, Unmap> mapping_;
  std::span<uint8_t> bytes_;
};

}  // namespace vorlex::test
