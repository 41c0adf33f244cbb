// The one place where the library starts a thread. Tests link their own version, which counts and can fail.
#pragma once

#include <pthread.h>

namespace vorlex {

// With default attributes. The caller joins a thread that has started.
[[nodiscard]] bool start_thread(pthread_t& thread, void* (*entry)(void*), void* argument);

}  // namespace vorlex
