#pragma once

#include <string>
#include <vector>

namespace vorlex::test {

// Collects the calling thread's information lines, as "TAG: text", while it lives.
struct LogCapture {
  LogCapture();
  LogCapture(const LogCapture&) = delete;
  ~LogCapture();

  std::vector<std::string> lines;
};

}  // namespace vorlex::test
