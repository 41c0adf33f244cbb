// The log on systems other than Android. It never writes to the caller's terminal.
#include <syslog.h>

#include <cstdarg>
#include <cstdio>

#include "platform/log/log.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): the platform's name.
int __android_log_print(int /*priority*/, const char* tag, const char* format, ...) {
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  syslog(LOG_INFO, "%s: %s", tag, line);
  return length;
}
