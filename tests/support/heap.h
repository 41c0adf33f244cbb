// The heap under test. It fills every new block, so that a pixel from uninitialised memory shows. The C heap, which
// outside decoders use, is filled alike where the C library allows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorlex::test {

// Watches and steers the calling thread's allocations while it lives. One made inside another's life takes over
// until it ends.
struct HeapWatch {
  static constexpr uint8_t kDefaultFill = 0xCD;

  explicit HeapWatch(std::optional<uint8_t> fill_with = kDefaultFill);
  HeapWatch(const HeapWatch&) = delete;
  ~HeapWatch();

  // Makes the nth allocation from now, counted from 1, fail.
  void fail_allocation(int nth) { failing = allocations + nth; }
  bool has_failed() const { return failing != 0 && allocations >= failing; }

  int failing = 0;
  size_t limit = SIZE_MAX;  // Larger blocks are refused.
  const std::optional<uint8_t> fill;

  int allocations = 0;
  ptrdiff_t live_bytes = 0;
  ptrdiff_t peak_bytes = 0;

 private:
  HeapWatch* outer_;
};

}  // namespace vorlex::test
