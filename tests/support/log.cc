/*
 * Implements Android's log call so that a thread's information lines land in its live LogCapture.
 */
#include "tests/support/log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/log/log.h"

namespace {

thread_local vorlex::test::LogCapture* capture = nullptr;

}  // namespace

vorlex::test::LogCapture::LogCapture() { capture = this; }
// Clears the pointer instead of restoring an earlier one, so captures must not be nested.
vorlex::test::LogCapture::~LogCapture() { capture = nullptr; }

int __android_log_print(int priority, const char* tag, const char* format, ...) {
  if (capture == nullptr || priority != vorlex::kLogPriorityInfo) return 0;
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  // Keeps at most 255 characters, but returns the untruncated length.
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  capture->lines.push_back(std::string(tag) + ": " + line);
  return length;
}
