/*
 * Turns the rows of a folder's cases.tsv into test cases and loads their files. Each case
 * remembers its folder, from which stream() and picture() build a path and read the file only when
 * called, so listing the cases touches no media. Files and rows that cannot be read raise an
 * exception, while a table that does not open yields no cases.
 */
#include "tests/support/cases.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace vorlex::test {

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

Stream Case::stream() const { return read_file(folder + "/streams/" + name + ".bin"); }

std::vector<uint8_t> Case::picture() const { return read_file(folder + "/pictures/" + name + ".yuv"); }

std::vector<Case> read_cases(const std::string& folder) {
  std::vector<Case> cases;
  std::ifstream table(folder + "/cases.tsv");
  std::string line;
  // Passes over the heading row.
  std::getline(table, line);
  while (std::getline(table, line)) {
    Case& c = cases.emplace_back();
    c.folder = folder;
    std::istringstream row(line);
    // Skips the tab before the expectation, which is read up to the next tab as it may contain
    // spaces.
    row >> c.name >> c.codec_id >> c.stream_format >> c.width >> c.height >> std::ws;
    if (!std::getline(row, c.expect, '\t')) throw std::runtime_error("bad case: " + line);
  }
  return cases;
}

std::vector<Case> fixtures() { return read_cases(VORLEX_FIXTURES); }

Case fixture(const std::string& name) {
  for (const Case& c : fixtures()) {
    if (c.name == name) return c;
  }
  throw std::runtime_error("no fixture " + name);
}

std::vector<Case> corpus(const std::string& subfolder) {
  const char* folder = std::getenv("VORLEX_CORPUS");
  return folder != nullptr ? read_cases(folder + ("/" + subfolder)) : std::vector<Case>();
}

}  // namespace vorlex::test
