#pragma once

namespace vorlex::test {

// Counts the threads that the calling thread tries to start while it lives.
struct ThreadWatch {
  ThreadWatch();
  ThreadWatch(const ThreadWatch&) = delete;
  ~ThreadWatch();

  unsigned failing = 0;  // Bit n makes attempt n fail.
  int attempts = 0;
};

}  // namespace vorlex::test
