// The outside decoders by themselves: what an adapter's time is held against.
#pragma once

#include <optional>
#include <string>

#include "bench/comparison.h"
#include "tests/support/cases.h"

namespace vorlex::bench {

struct BareDecode {
  std::string library;
  Job job;  // Opens a decoder, decodes the frame and closes the decoder.
};

// Nothing for a codec that the library decodes itself.
std::optional<BareDecode> bare_decode(const test::Case& c);

}  // namespace vorlex::bench
