// The exported names of the decoders' aligned memory.
#include "platform/compiler.h"
#include "platform/heap/buffer.h"
#include "vorlex/qcmn.h"

void* qcmn_malloc_align32(int32_t size) { return vorlex::aligned_allocate(size); }

void qcmn_mfree_align32(void* block) { vorlex::aligned_free(block); }

VORLEX_ALIAS(qcmn_malloc_fast_align32, qcmn_malloc_align32);
VORLEX_ALIAS(qcmn_mfree_fast_align32, qcmn_mfree_align32);
