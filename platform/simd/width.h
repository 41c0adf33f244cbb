// The vector width of a translation unit, and the one place that chooses between widths.
//
// Vectors have 128 bits. A source listed with vorlex_wide_sources() is compiled once more on x86-64, with Native<T> at
// 256 bits. Such a file keeps its code in `inline namespace VORLEX_SIMD_WIDTH` or in an unnamed one, and defines its
// entry points with VORLEX_ANY_WIDTH.
#pragma once

#ifdef VORLEX_SIMD_WIDE_BUILD
#define VORLEX_SIMD_WIDTH bits256
#define VORLEX_SIMD_BYTES 32
#else
#define VORLEX_SIMD_WIDTH bits128
#define VORLEX_SIMD_BYTES 16
#endif

namespace vorlex::simd {

// Whether this processor runs the 256-bit kernels.
bool has_wide_vectors();

}  // namespace vorlex::simd

// Defines `void name parameters` as a call of the last argument with `arguments`, at the best width there is.
#if defined(VORLEX_SIMD_WIDE_BUILD)
#define VORLEX_ANY_WIDTH(name, parameters, arguments, ...) \
  void name##_wide parameters { __VA_ARGS__ arguments; }
#elif VORLEX_WIDE_KERNELS
#define VORLEX_ANY_WIDTH(name, parameters, arguments, ...) \
  void name##_wide parameters;                             \
  void name parameters { ::vorlex::simd::has_wide_vectors() ? name##_wide arguments : __VA_ARGS__ arguments; }
#else
#define VORLEX_ANY_WIDTH(name, parameters, arguments, ...) \
  void name parameters { __VA_ARGS__ arguments; }
#endif

// The same for a function too short to ask the processor at each call: `void name(..., bool wide)`, whose caller asks
// has_wide_vectors() once for many calls.
#define VORLEX_UNPARENTHESISED(...) __VA_ARGS__
#if defined(VORLEX_SIMD_WIDE_BUILD)
#define VORLEX_ASKED_WIDTH(name, parameters, arguments, ...) \
  void name##_wide parameters { __VA_ARGS__ arguments; }
#elif VORLEX_WIDE_KERNELS
#define VORLEX_ASKED_WIDTH(name, parameters, arguments, ...) \
  void name##_wide parameters;                               \
  void name(VORLEX_UNPARENTHESISED parameters, bool wide) {  \
    if (wide) return name##_wide arguments;                  \
    __VA_ARGS__ arguments;                                   \
  }
#else
#define VORLEX_ASKED_WIDTH(name, parameters, arguments, ...) \
  void name(VORLEX_UNPARENTHESISED parameters, bool) { __VA_ARGS__ arguments; }
#endif
