// The exported bit readers. The decoders use the faster BitReader instead.
#include <algorithm>
#include <bit>

#include "platform/compiler.h"
#include "vorlex/qcmn.h"

VORLEX_ASSERT_LAYOUT(sizeof(qcmn_bsr) == 28);

namespace {

constexpr int kCacheBytes = 4;
// A 32-bit field of all ones reads as this value too, so it marks the end of the data without
// doubt only for shorter fields.
constexpr uint32_t kExhausted = 0xFFFFFFFF;

// Shifts by the whole width give 0.
uint32_t shift_left(uint32_t bits, int n) { return n < 32 ? bits << n : 0; }
uint32_t shift_right(uint32_t bits, int n) { return n < 32 ? bits >> n : 0; }

// The counted bits sit at the top of the cache with zeros below them, and this keeps it so.
// Dropping more than the cache holds leaves count negative.
void drop(qcmn_bsr* reader, int n) {
  reader->cache = shift_left(reader->cache, n);
  reader->count -= n;
}

void drop_le(qcmn_bsr* reader, int n) {
  reader->cache = shift_right(reader->cache, n);
  reader->count -= n;
}

// Drops n bits, through a refill if need be; returns what that answered.
int32_t advance(qcmn_bsr* reader, int n) {
  // What the cache still holds is used up first, since a refill overwrites it: with 3 bits left
  // and 8 to drop, 5 come off the new load.
  if (reader->count < n) {
    n -= reader->count;
    if (const int32_t result = reader->refill(reader, kCacheBytes); result != 0) return result;
  }
  drop(reader, n);
  return 0;
}

}  // namespace

// A null refill selects qcmn_bsr_flush, which puts the first byte on top. The le functions take
// bits from the bottom, as qcmn_bsr_le_flush lays them out.
qcmn_bsr* qcmn_bsr_init(qcmn_bsr* reader, const uint8_t* data, int32_t length, qcmn_bsr_refill_fn* refill) {
  *reader = {0, 0, data, data + length - 1, data, length, refill != nullptr ? refill : qcmn_bsr_flush};
  return reader;
}

int32_t qcmn_bsr_le_flush(qcmn_bsr* reader, int32_t bytes) {
  reader->cache = 0;
  reader->count = 0;
  // The last pointer is inclusive. Near the end a short load still succeeds: two bytes left give a
  // count of 16, and only an empty load answers -1.
  for (int i = 0; i < std::min(bytes, kCacheBytes) && reader->next <= reader->last; ++i) {
    reader->cache |= uint32_t{*reader->next++} << reader->count;
    reader->count += 8;
  }
  return reader->count > 0 ? 0 : -1;
}

int32_t qcmn_bsr_flush(qcmn_bsr* reader, int32_t bytes) {
  const int32_t result = qcmn_bsr_le_flush(reader, bytes);
  // Moves the first byte to the top, also after a short load: bytes 12 34 (hex) load as 00003412
  // and become 12340000.
  reader->cache = __builtin_bswap32(reader->cache);
  return result;
}

uint32_t qcmn_bsr_read(qcmn_bsr* reader, int32_t n) {
  uint32_t bits = shift_right(reader->cache, 32 - n);
  if (reader->count < n) {
    n = std::min(n - reader->count, 32);
    if (reader->refill(reader, kCacheBytes) != 0) return kExhausted;
    // For 8 bits with 3 in the cache, those 3 already stand at bits 7 to 5 with zeros below, and
    // the new load's top 5 fill the gap.
    bits |= shift_right(reader->cache, 32 - n);
  }
  drop(reader, n);
  return bits;
}

int32_t qcmn_bsr_read1(qcmn_bsr* reader) {
  if (reader->count < 1 && reader->refill(reader, kCacheBytes) != 0) return -1;
  return static_cast<int32_t>(qcmn_bsr_read(reader, 1));
}

int32_t qcmn_bsr_read1_value(qcmn_bsr* reader, uint8_t* bit) {
  const int32_t value = qcmn_bsr_read1(reader);
  if (value < 0) return -1;
  *bit = static_cast<uint8_t>(value);
  return 0;
}

int32_t qcmn_bsr_skip(qcmn_bsr* reader, int32_t n) {
  const int32_t result = advance(reader, n);
  return result != 0 ? result : reader->count;
}

uint32_t qcmn_bsr_peek(qcmn_bsr* reader, int32_t n) {
  if (reader->count < 0) return 0;
  if (const int room = (32 - reader->count) >> 3; reader->count < n && room > 0) {
    // The refill overwrites cache and count, so the old bits are kept aside and the new ones are
    // put below them. Only whole bytes that fit are asked for.
    const qcmn_bsr before = *reader;
    reader->refill(reader, room);
    reader->cache = before.cache | reader->cache >> before.count;
    reader->count += before.count;
  }
  uint32_t bits = shift_right(reader->cache, 32 - n);
  // Up to 7 bits can be missing when no whole byte fits. With 27 of 32 bits held, the top 5 of the
  // next byte are borrowed, and next stays put.
  if (const int missing = n - reader->count; missing > 0 && missing < 8 && reader->next <= reader->last) {
    bits |= *reader->next >> (8 - missing);
  }
  return bits;
}

uint32_t qcmn_bsr_skip_peek(qcmn_bsr* reader, int32_t n, int32_t m) {
  return advance(reader, n) == 0 ? qcmn_bsr_peek(reader, m) : 0;
}

// Loads are whole bytes, so the low three bits of count are what is left of the current byte: 21
// drops 5 and leaves 16.
void qcmn_bsr_skip_to_align8(qcmn_bsr* reader) { drop(reader, reader->count & 7); }

uint32_t qcmn_bsr_le_read(qcmn_bsr* reader, int32_t n) {
  // For n = 32 the shift gives 0, and subtracting 1 wraps to a mask of all ones.
  const uint32_t mask = shift_left(1, n) - 1;
  uint32_t bits = reader->cache;
  if (reader->count < n) {
    const int kept = std::max(reader->count, 0);
    if (reader->refill(reader, kCacheBytes) != 0) return kExhausted;
    bits |= reader->cache << kept;
    n -= kept;
  }
  drop_le(reader, n);
  return bits & mask;
}

void qcmn_bsr_le_skip(qcmn_bsr* reader, int32_t n) {
  drop_le(reader, n);
  // This skip does not refill. One of 32 bits leaves the cache empty with count 0, however few
  // bits it held.
  if (n == 32) reader->count = 0;
}

void qcmn_bsr_le_skip_to_align8(qcmn_bsr* reader) { drop_le(reader, reader->count & 7); }

int32_t qcmn_bsr_clz_in_code(uint32_t x) { return std::countl_zero(x); }

int32_t qcmn_floor_log2(uint32_t x) { return 31 - std::countl_zero(x); }

// Subtracting 1 first keeps exact powers: 8 gives 3 and 9 gives 4. Zero is caught before it would
// wrap.
int32_t qcmn_ceil_log2(uint32_t x) { return x == 0 ? -1 : 32 - std::countl_zero(x - 1); }
