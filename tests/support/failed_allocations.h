// Failing each allocation of a piece of work in turn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "tests/support/heap.h"

namespace vorlex::test {

// What an attempt leaves on its heap: nothing, or what a handle made before the attempts keeps of its work.
enum class Afterwards { kEmpty, kHeldByHandle };

// Runs `attempt(made, heap)` with its first allocation failing, then its second, and so on, until an attempt makes
// none fail, and returns how many failed. Each attempt runs under a HeapWatch of its own, on what `set_up()` made first
// under the same watch with nothing failing. `set_up` may make nothing; then the attempt is called with the heap alone.
template <class SetUp, class Attempt>
int for_each_failed_allocation(SetUp&& set_up, Attempt&& attempt, Afterwards afterwards = Afterwards::kEmpty) {
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    HeapWatch heap;
    if constexpr (std::is_void_v<std::invoke_result_t<SetUp&>>) {
      set_up();
      heap.fail_allocation(nth);
      if (!testing::Test::HasFatalFailure()) attempt(std::as_const(heap));
    } else {
      auto made = set_up();
      heap.fail_allocation(nth);
      attempt(made, std::as_const(heap));
    }
    if (afterwards == Afterwards::kEmpty) {
      EXPECT_EQ(heap.live_bytes, 0);
    }
    if (!heap.has_failed() || testing::Test::HasFatalFailure()) return nth - 1;
  }
}

template <class Attempt>
int for_each_failed_allocation(Attempt&& attempt) {
  return for_each_failed_allocation([] {}, std::forward<Attempt>(attempt));
}

}  // namespace vorlex::test
