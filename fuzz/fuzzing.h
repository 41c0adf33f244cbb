// What the fuzzers share.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/bytes.h"

namespace vorlex::test {

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "Not so: %s\n", what);
  std::abort();
}

// An input ends in the controls of its run: `run(controls, rest, heap_fill)`. Where `is_repeated(controls)` the run is
// made again on a heap that starts out otherwise, and must come out alike.
template <class Controls, class Run>
int fuzz_one(const uint8_t* data, size_t size, bool (*is_repeated)(const Controls&), Run run) {
  if (size < sizeof(Controls)) return 0;
  const Bytes rest(data, size - sizeof(Controls));
  const auto controls = load_le<Controls>(data + rest.size());
  const auto outcome = run(controls, rest, 0xCD);
  if (is_repeated(controls)) {
    require(run(controls, rest, 0x00) == outcome, "the pixels do not depend on what the heap held");
  }
  return 0;
}

}  // namespace vorlex::test
