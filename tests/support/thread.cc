/*
 * Starts threads, unless the calling thread's ThreadWatch makes the attempt fail.
 */
#include "tests/support/thread.h"

#include "platform/thread/thread.h"

namespace vorlex {
namespace {

thread_local test::ThreadWatch* watch = nullptr;

}  // namespace

test::ThreadWatch::ThreadWatch() { watch = this; }
test::ThreadWatch::~ThreadWatch() { watch = nullptr; }

bool start_thread(pthread_t& thread, void* (*entry)(void*), void* argument) {
  // Attempts count from 0 and the mask repeats after 32: failing = 4 refuses attempts 2, 34 and so
  // on.
  if (watch != nullptr && (watch->failing >> watch->attempts++ % 32 & 1) != 0) return false;
  return pthread_create(&thread, nullptr, entry, argument) == 0;
}

}  // namespace vorlex
