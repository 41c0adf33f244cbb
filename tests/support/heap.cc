#include "tests/support/heap.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/heap/heap.h"

namespace vorlex {
namespace {

thread_local test::HeapWatch* watch = nullptr;

// glibc fills a new block with the complement of the value's low byte, and nothing for a value of 0; the bit above the
// byte keeps it filling for a fill of 0xFF. Other C libraries do not know the setting, and the sanitizers ignore it.
void fill_c_heap(std::optional<uint8_t> fill) {
#ifdef M_PERTURB
  mallopt(M_PERTURB, fill ? 0x100 | (*fill ^ 0xFF) : 0);
#endif
}

}  // namespace

test::HeapWatch::HeapWatch(std::optional<uint8_t> fill_with) : fill(fill_with), outer_(std::exchange(watch, this)) {
  fill_c_heap(fill);
}

test::HeapWatch::~HeapWatch() {
  watch = outer_;
  fill_c_heap(outer_ != nullptr ? outer_->fill : std::nullopt);
}

void* heap_allocate(size_t size) {
  if (watch != nullptr && (++watch->allocations == watch->failing || size > watch->limit)) return nullptr;
  void* block = std::malloc(std::max<size_t>(size, 1));
  if (block == nullptr) return nullptr;
  if (const auto fill = watch != nullptr ? watch->fill : test::HeapWatch::kDefaultFill) std::memset(block, *fill, size);
  if (watch != nullptr) {
    watch->live_bytes += static_cast<ptrdiff_t>(malloc_usable_size(block));
    watch->peak_bytes = std::max(watch->peak_bytes, watch->live_bytes);
  }
  return block;
}

void heap_free(void* block) {
  if (watch != nullptr) watch->live_bytes -= static_cast<ptrdiff_t>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace vorlex
