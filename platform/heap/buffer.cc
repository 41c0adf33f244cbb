// Aligned blocks. The heap's own pointer is kept just before the block:
//
//   | slack | heap pointer | block, 32-byte aligned ... | slack |
#include "platform/heap/buffer.h"

#include "platform/bytes.h"
#include "platform/heap/heap.h"

namespace vorlex {

void* aligned_allocate(int32_t size) {
  constexpr size_t kAlignment = 32;
  if (size < 0 || size > kMaxAllocation) return nullptr;
  auto* base = static_cast<uint8_t*>(heap_allocate(size + kAlignment + sizeof(void*)));
  if (base == nullptr) return nullptr;

  uint8_t* block = base + sizeof(void*);
  block += -reinterpret_cast<uintptr_t>(block) % kAlignment;
  store_le<void*>(block - sizeof(void*), base);
  poison_memory(block + size, base + kAlignment + sizeof(void*) - block);
  return block;
}

void aligned_free(void* block) {
  if (block != nullptr) heap_free(load_le<void*>(static_cast<uint8_t*>(block) - sizeof(void*)));
}

}  // namespace vorlex
