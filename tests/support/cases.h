// A folder of streams with known pictures:
//
//   cases.tsv          a header line, then name, codec id, stream format, width, height, expectation and origin
//   streams/NAME.bin   the input of one decode call
//   pictures/NAME.yuv  planar 4:2:0 without padding, chroma sides rounded up
//
// Expectations: "exact"; "diff<=N" for every sample; "psnr>=N" for every plane, perhaps followed by " md5=X" of the
// three planes; "decodes", with no picture to compare; "refused". Chroma is compared with its sides rounded down.
#pragma once

#include <string>
#include <vector>

#include "tests/support/decoder.h"

namespace vorlex::test {

struct Case {
  std::string folder;
  std::string name;
  int codec_id = 0;
  int stream_format = 0;
  int width = 0;
  int height = 0;
  std::string expect;

  Stream stream() const;
  std::vector<uint8_t> picture() const;
};

// Empty where there is no such folder.
std::vector<Case> read_cases(const std::string& folder);

// The project's own streams, in tests/fixtures.
std::vector<Case> fixtures();
Case fixture(const std::string& name);

// The folder that the environment variable VORLEX_CORPUS names, or a folder inside it.
std::vector<Case> corpus(const std::string& subfolder = ".");

std::vector<uint8_t> read_file(const std::string& path);

}  // namespace vorlex::test
