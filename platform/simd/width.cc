#include "platform/simd/width.h"

// The C library has asked the processor already, so the answer needs no state and no constructor here.
#if VORLEX_WIDE_KERNELS && __has_include(<sys/platform/x86.h>)
#define _Bool bool  // NOLINT(bugprone-reserved-identifier): the header is written for C.
#include <sys/platform/x86.h>

bool vorlex::simd::has_wide_vectors() {
  return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2) && CPU_FEATURE_ACTIVE(LZCNT);
}
#else
bool vorlex::simd::has_wide_vectors() { return false; }
#endif
