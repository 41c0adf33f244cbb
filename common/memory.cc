// Aligned blocks. The heap's own pointer is kept just before the block:
//
//   | slack | heap pointer | block, 32-byte aligned ... | slack |
#include "common/memory.h"

#include "common/bytes.h"
#include "platform/compiler.h"
#include "platform/heap/heap.h"

using namespace vorlex;

void* qcmn_malloc_align32(int32_t size) {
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

void qcmn_mfree_align32(void* block) {
  if (block != nullptr) heap_free(load_le<void*>(static_cast<uint8_t*>(block) - sizeof(void*)));
}

VORLEX_ALIAS(qcmn_malloc_fast_align32, qcmn_malloc_align32);
VORLEX_ALIAS(qcmn_mfree_fast_align32, qcmn_mfree_align32);
