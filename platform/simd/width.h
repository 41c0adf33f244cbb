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

// The 256-bit form of `name` of VORLEX_ANY_WIDTH where this processor runs it, or else `other`: for a caller that
// chooses once and then calls many times.
#if VORLEX_WIDE_KERNELS && !defined(VORLEX_SIMD_WIDE_BUILD)
#define VORLEX_WIDTH_CHOICE(name, other) (::vorlex::simd::has_wide_vectors() ? name##_wide : other)
#else
#define VORLEX_WIDTH_CHOICE(name, other) (other)
#endif
