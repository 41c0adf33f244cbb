// Colour conversion in the plainest terms, one pixel at a time.
#pragma once

#include "tests/support/picture.h"

namespace vorlex::test {

enum class Arithmetic { kBt601, kCoarse, kT8x8, kFullRange, kBt709 };

// Fills `dst`, which may be the smaller, from `src`.
void convert_by_model(const Picture& src, Picture& dst, Arithmetic arithmetic = Arithmetic::kBt601);

}  // namespace vorlex::test
