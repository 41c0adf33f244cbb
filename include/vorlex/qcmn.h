/* Common services: a bit reader with a replaceable refill, aligned memory, logarithms and fills.
 * None of them keeps state of its own; any may run on any thread. */
#ifndef VORLEX_QCMN_H
#define VORLEX_QCMN_H

#include "vorlex/api.h"

typedef struct qcmn_bsr qcmn_bsr;

/* Replaces the cache with up to `bytes` (1 to 4) fresh bytes, sets `count` to their bits and returns 0; with no byte
 * left it empties the cache and returns non-zero. The reader keeps the old bits itself. */
typedef int32_t qcmn_bsr_refill_fn(qcmn_bsr* reader, int32_t bytes);

/* Reads the most significant bit first. It borrows the data. Widths are 1 to 32 bits. */
struct qcmn_bsr {
  uint32_t cache; /* the next bit is bit 31; zero below the valid bits */
  int32_t count;  /* valid bits; negative after a read that ran past the end */
  const uint8_t* next;
  const uint8_t* last;
  const uint8_t* start;
  int32_t length;
  qcmn_bsr_refill_fn* refill;
};

/* Starts the reader and returns it. A NULL refill stands for qcmn_bsr_flush. */
VORLEX_API qcmn_bsr* qcmn_bsr_init(qcmn_bsr* reader, const uint8_t* data, int32_t length, qcmn_bsr_refill_fn* refill);
/* The default refill; -1 at the end. */
VORLEX_API qcmn_bsr_refill_fn qcmn_bsr_flush;
/* The next n bits, padded with zeros where the data ends among them; all ones when no byte is left to load. */
VORLEX_API uint32_t qcmn_bsr_read(qcmn_bsr* reader, int32_t n);
/* The next bit, or -1 at the end. */
VORLEX_API int32_t qcmn_bsr_read1(qcmn_bsr* reader);
/* Stores the next bit and returns 0, or returns -1 at the end. */
VORLEX_API int32_t qcmn_bsr_read1_value(qcmn_bsr* reader, uint8_t* bit);
/* Drops n bits. Returns the bits left in the cache, or what a failed refill returned. */
VORLEX_API int32_t qcmn_bsr_skip(qcmn_bsr* reader, int32_t n);
/* The next n bits, not consumed; zeros past the end. */
VORLEX_API uint32_t qcmn_bsr_peek(qcmn_bsr* reader, int32_t n);
/* Drops n bits and peeks m; 0 when the skip meets the end. */
VORLEX_API uint32_t qcmn_bsr_skip_peek(qcmn_bsr* reader, int32_t n, int32_t m);
/* Moves to the next byte boundary, unless the reader stands on one. */
VORLEX_API void qcmn_bsr_skip_to_align8(qcmn_bsr* reader);
/* Leading zero bits; 32 for 0. */
VORLEX_API int32_t qcmn_bsr_clz_in_code(uint32_t x);

/* The same record read from the least significant bit; start it with qcmn_bsr_le_flush as its refill.
 * qcmn_bsr_le_skip never refills. */
VORLEX_API qcmn_bsr_refill_fn qcmn_bsr_le_flush;
VORLEX_API uint32_t qcmn_bsr_le_read(qcmn_bsr* reader, int32_t n);
VORLEX_API void qcmn_bsr_le_skip(qcmn_bsr* reader, int32_t n);
VORLEX_API void qcmn_bsr_le_skip_to_align8(qcmn_bsr* reader);

/* A 32-byte-aligned block for the caller to release with qcmn_mfree_align32, which ignores NULL; or NULL when there is
 * no memory or the size is negative. The "fast" pair is the same. */
VORLEX_API void* qcmn_malloc_align32(int32_t size);
VORLEX_API void qcmn_mfree_align32(void* block);
VORLEX_API void* qcmn_malloc_fast_align32(int32_t size);
VORLEX_API void qcmn_mfree_fast_align32(void* block);

/* Copies `rows` rows of `row_bytes` bytes. */
VORLEX_API void qcmn_blk_mcpy(void* dst, const void* src, int32_t dst_stride, int32_t src_stride, int32_t row_bytes,
                              int32_t rows);

/* Base-2 logarithms, rounded up and down; -1 for 0. */
VORLEX_API int32_t qcmn_ceil_log2(uint32_t x);
VORLEX_API int32_t qcmn_floor_log2(uint32_t x);

/* Fills repeat the pattern over whole steps; those that finish with single bytes give them its low byte. */
typedef void qcmn_mset_fn(void* dst, uint32_t pattern, int32_t bytes);
VORLEX_API qcmn_mset_fn qcmn_mset_x128;   /* steps of 128, rounded up; at least one */
VORLEX_API qcmn_mset_fn qcmn_mset_x64;    /* steps of 128, rounded down */
VORLEX_API qcmn_mset_fn qcmn_mset_x64a;   /* steps of 64, then bytes */
VORLEX_API qcmn_mset_fn qcmn_mset_x32;    /* steps of 32, rounded down */
VORLEX_API qcmn_mset_fn qcmn_mset_x32ax4; /* steps of 32, then bytes */

/* Clears `words` 32-bit words, a multiple of 64. */
VORLEX_API void qcmn_mclr_x64(void* dst, int32_t words);

#endif
