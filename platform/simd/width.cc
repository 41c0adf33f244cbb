#include "platform/simd/width.h"

#if VORLEX_WIDE_KERNELS && __has_include(<sys/platform/x86.h>)
#define _Bool bool  // NOLINT(bugprone-reserved-identifier): the header is written for C.
#include <sys/platform/x86.h>

namespace {

bool ask_processor() {
  return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2) && CPU_FEATURE_ACTIVE(LZCNT);
}

}  // namespace

// Kernels ask at every call, some of them once a macroblock, so the C library is asked only once.
bool vorlex::simd::has_wide_vectors() {
  static const bool wide = ask_processor();
  return wide;
}
#else
bool vorlex::simd::has_wide_vectors() { return false; }
#endif
