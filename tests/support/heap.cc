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

}  // namespace

test::HeapWatch::HeapWatch() : outer_(std::exchange(watch, this)) {}
test::HeapWatch::~HeapWatch() { watch = outer_; }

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
