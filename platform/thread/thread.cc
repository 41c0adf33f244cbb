/*
 * Starts a thread with pthread_create, whose result of 0 becomes true.
 */
#include "platform/thread/thread.h"

namespace vorlex {

bool start_thread(pthread_t& thread, void* (*entry)(void*), void* argument) {
  return pthread_create(&thread, nullptr, entry, argument) == 0;
}

}  // namespace vorlex
