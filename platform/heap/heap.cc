/*
 * Forwards the library's allocations to malloc and free.
 */
#include "platform/heap/heap.h"

#include <cstdlib>

namespace vorlex {

// malloc(0) may answer null, which would look like a failure.
void* heap_allocate(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void heap_free(void* block) { std::free(block); }

}  // namespace vorlex
