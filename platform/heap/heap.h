// The one place where the library gets memory. Tests link their own version, which counts and can fail.
#pragma once

#include <cstddef>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size)
#endif

namespace vorlex {

// An uninitialised block, or null.
[[nodiscard]] void* heap_allocate(size_t size);

// Ignores null.
void heap_free(void* block);

// Tells the address sanitizer, in builds that have it, that nothing may touch this part of a block.
inline void poison_memory([[maybe_unused]] const void* address, [[maybe_unused]] size_t size) {
  ASAN_POISON_MEMORY_REGION(address, size);
}

}  // namespace vorlex
