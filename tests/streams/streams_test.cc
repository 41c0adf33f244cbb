// Decodes every stream of tests/fixtures and of the corpus, and holds it to its expectation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/support/cases.h"
#include "tests/support/md5.h"

namespace vorlex::test {
namespace {

// The PSNR stays infinite while no plane differs. The bytes kept in `compared` are the visible
// ones of the decoded picture, without padding, for the digest.
struct Comparison {
  int largest_difference = 0;
  double lowest_psnr = INFINITY;
  std::vector<uint8_t> compared;
};

Comparison compare(const Picture& decoded, const std::vector<uint8_t>& reference) {
  Comparison result;
  size_t plane_start = 0;
  for (int p = 0; p < 3; ++p) {
    const int width = p == 0 ? decoded.width() : decoded.width() / 2;
    const int height = p == 0 ? decoded.height() : decoded.height() / 2;
    int64_t squares = 0;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = decoded.at(p, 0, y);
      result.compared.insert(result.compared.end(), row, row + width);
      for (int x = 0; x < width; ++x) {
        // The reference is laid out with the plane widths of the decoded picture, padding
        // included, and at() throws if the file is too short.
        const int difference = std::abs(row[x] - reference.at(plane_start + y * decoded.width(p) + x));
        result.largest_difference = std::max(result.largest_difference, difference);
        squares += difference * difference;
      }
    }
    // A plane without differences would divide by zero. Where every sample is off by one, the
    // quotient is 255 * 255 and the result about 48.1 dB.
    if (squares > 0) {
      result.lowest_psnr = std::min(result.lowest_psnr, 10 * std::log10(255.0 * 255 * width * height / squares));
    }
    plane_start += decoded.width(p) * decoded.height(p);
  }
  return result;
}

class StreamTest : public testing::Test {
 public:
  explicit StreamTest(Case c) : case_(std::move(c)) {}

  void TestBody() override {
    Decoder decoder(case_.codec_id, case_.stream_format);
    if (decoder.create_result == VORLEX_ERR_INVALID) GTEST_SKIP() << "The codec is not in the table.";
    ASSERT_EQ(decoder.create_result, VORLEX_OK);

    Picture picture(QIMGP_CS_YUV420, case_.width, case_.height, 3);
    const int32_t result = decoder.decode(case_.stream(), picture);
    if (case_.expect == "refused") {
      EXPECT_LT(result, 0);
      return;
    }
    ASSERT_EQ(result, VORLEX_OK);
    EXPECT_EQ(decoder.info.produced, 1);
    if (case_.expect != "decodes") check(compare(picture, case_.picture()));
  }

 private:
  void check(const Comparison& comparison) const {
    const char* expect = case_.expect.c_str();
    int bound = 0;
    char digest[33] = "";
    // "exact" skips the sscanf, so bound keeps its 0 and no difference is allowed.
    if (case_.expect == "exact" || std::sscanf(expect, "diff<=%d", &bound) == 1) {
      EXPECT_LE(comparison.largest_difference, bound) << "PSNR " << comparison.lowest_psnr;
      return;
    }
    // The digest is optional: without it sscanf returns 1 and leaves the string empty. The width
    // of 32 leaves room for the closing zero.
    ASSERT_GE(std::sscanf(expect, "psnr>=%d md5=%32s", &bound, digest), 1) << "Unknown expectation " << expect;
    EXPECT_GE(comparison.lowest_psnr, bound);
    if (*digest != '\0') {
      EXPECT_EQ(md5(comparison.compared), digest);
    }
  }

  Case case_;
};

void add_tests(const char* suite, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A filter cannot name a test with a hyphen.
    std::string name = c.name;
    std::replace(name.begin(), name.end(), '-', '_');
    // The factory holds its own copy of the case, because the vectors that main passes are gone
    // before the tests run. GoogleTest deletes the object it gets.
    testing::RegisterTest(suite, name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [c]() -> testing::Test* { return new StreamTest(c); });
  }
}

}  // namespace
}  // namespace vorlex::test

int main(int argc, char** argv) {
  using namespace vorlex::test;
  testing::InitGoogleTest(&argc, argv);
  // Tests must be registered after InitGoogleTest and before RUN_ALL_TESTS.
  add_tests("fixtures", fixtures());
  add_tests("corpus", corpus());
  add_tests("corpus", corpus("timing"));
  if (corpus().empty()) std::puts("There is no corpus: VORLEX_CORPUS names no folder of streams.");
  return RUN_ALL_TESTS();
}
