// The life of a decoder context, which callers hold as an untyped pointer.
//
//   struct Decoder : Tagged<0x12345678> { ... };
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/bytes.h"
#include "vorlex/qcmn.h"
#include "vorlex/vorlexd.h"

namespace vorlex {

// The head of every context, by which an entry point tells its own from a foreign one.
template <uint32_t kValue>
struct Tagged {
  static constexpr uint32_t kTag = kValue;

  uint32_t tag = kTag;
  void* self = this;
};

inline void report(int32_t* err, int32_t result) {
  if (err != nullptr) *err = result;
}

// Ends a create function that cannot go on.
inline std::nullptr_t refuse(int32_t* err, int32_t result) {
  report(err, result);
  return nullptr;
}

// A new context, with the outcome in `err`. Members without an initialiser are zero only when there are no arguments.
template <class Context, class... Arguments>
Context* create_context(int32_t* err, Arguments&&... arguments) {
  static_assert(alignof(Context) <= 32);
  void* block = qcmn_malloc_align32(sizeof(Context));
  if (block == nullptr) return refuse(err, VORLEX_ERR_NOMEM);
  report(err, VORLEX_OK);
  return new (block) Context(std::forward<Arguments>(arguments)...);
}

// The context behind a caller's pointer, or null when that is null or something else.
template <class Context>
Context* find_context(void* pointer) {
  return pointer != nullptr && load_le<uint32_t>(pointer) == Context::kTag ? static_cast<Context*>(pointer) : nullptr;
}

template <class Context>
void delete_context(void* pointer) {
  auto* context = find_context<Context>(pointer);
  if (context == nullptr) return;
  context->~Context();
  *static_cast<volatile uint32_t*>(pointer) = 0;
  qcmn_mfree_align32(pointer);
}

// What every decode function asks of its arguments.
inline bool is_valid_call(const vorlexd_bs* in, const vorlexd_opts* opts) {
  return in != nullptr && in->data != nullptr && in->size >= 1 && opts != nullptr;
}

inline Bytes bytes_of(const vorlexd_bs& in) { return {in.data, static_cast<size_t>(in.size)}; }

}  // namespace vorlex
