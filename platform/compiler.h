// What the library asks of the compiler beyond the language.
#pragma once

// For the small functions of a hot loop, whose arguments must stay in registers. With a sanitizer's checks in them they
// are no longer small, and forcing them in line only multiplies the time to compile.
#ifdef VORLEX_SANITIZED
#define VORLEX_INLINE inline
#else
#define VORLEX_INLINE inline __attribute__((always_inline))
#endif

// For the rare path of a hot loop.
#define VORLEX_COLD __attribute__((noinline, cold))

// Defines the exported function `name` as a further name of `target`, which this file defines.
#define VORLEX_ALIAS(name, target) extern "C" decltype(target) name __attribute__((alias(#target)))

// Holds a record that crosses the interface to its layout on 32-bit ARM. Elsewhere pointers are wider.
#define VORLEX_ASSERT_LAYOUT(condition) static_assert(sizeof(void*) != 4 || (condition))

namespace vorlex {

// The compiler takes the value as changed here, so it works it out here: not ahead, as it would for every turn of an
// unrolled loop at once, with more values alive than there are registers. No instruction comes of it.
template <class T>
VORLEX_INLINE void compute_here(T& value) {
  asm volatile("" : "+r"(value));
}

// The same for a value within an expression.
template <class T>
VORLEX_INLINE T computed_here(T value) {
  compute_here(value);
  return value;
}

}  // namespace vorlex
