// The Android log. The system supplies it there; elsewhere syslog.cc stands in, and tests link a version that listens.
#pragma once

// NOLINTNEXTLINE(bugprone-reserved-identifier): the platform's name.
extern "C" __attribute__((format(printf, 3, 4))) int __android_log_print(int priority, const char* tag,
                                                                         const char* format, ...);

namespace vorlex {

inline constexpr int kLogPriorityInfo = 4;

}  // namespace vorlex

#define VORLEX_LOG_INFO(tag, ...) __android_log_print(::vorlex::kLogPriorityInfo, tag, __VA_ARGS__)
