// Every codec on the streams of tests/fixtures, when memory runs out, when the stream is cut or damaged, and on many
// threads at once.
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <thread>

#include "platform/bytes.h"
#include "tests/support/cases.h"
#include "tests/support/failed_allocations.h"

namespace vorlex::test {
namespace {

// Decoding into RGBA takes the conversion path, with the temporary picture of the front end.
struct Outcome {
  int32_t result;
  std::vector<uint8_t> pixels;

  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& outcome, std::ostream* out) {
    const std::vector<int> first(outcome.pixels.begin(), outcome.pixels.begin() + 8);
    *out << "result " << outcome.result << ", first pixels " << testing::PrintToString(first);
  }
};

Outcome decode(Decoder& decoder, const Stream& stream) {
  Picture picture(QIMGP_CS_RGBA8888, 40, 30, 4);
  picture.img()->tonemap = 1;
  decoder.opts.flags = VORLEXD_FIT_KEEP_RATIO;
  const int32_t result = decoder.decode(stream, picture);
  return {result, picture.pixels()};
}

Outcome decode(const Case& c, const Stream& stream) {
  Decoder decoder(c.codec_id, c.stream_format);
  return decode(decoder, stream);
}

std::vector<Case> decodable_fixtures() {
  std::vector<Case> cases = fixtures();
  std::erase_if(cases, [](const Case& c) { return c.expect == "refused"; });
  return cases;
}

// A RealVideo handle reads its format record once, in the first call; here that call has no destination and draws
// nothing. The other codecs take their headers in every call.
size_t format_record_bytes(const Case& c, const Stream& stream) {
  const bool has_format_record = c.codec_id >= VORLEXD_CODEC_RV10 && c.codec_id <= VORLEXD_CODEC_RV40;
  return has_format_record ? load_be<uint32_t>(stream.data()) : 0;
}

TEST(HostileInput, EveryCodecRecoversFromEachFailedAllocation) {
  for (const Case& c : decodable_fixtures()) {
    const Stream whole = c.stream();
    const auto split = whole.begin() + static_cast<ptrdiff_t>(format_record_bytes(c, whole));
    const Stream format(whole.begin(), split), pictures(split, whole.end());
    const auto fresh_decoder = [&] {
      auto decoder = std::make_unique<Decoder>(c.codec_id, c.stream_format);
      if (!format.empty() && decoder->create_result == VORLEX_OK) {
        EXPECT_EQ(decoder->decode(format, nullptr), VORLEX_ERR_NEED_DATA);
      }
      return decoder;
    };
    const Outcome clean = decode(*fresh_decoder(), pictures);
    ASSERT_EQ(clean.result, VORLEX_OK) << c.name;
    SCOPED_TRACE(c.name);
    for_each_failed_allocation([&](const HeapWatch& heap) {
      const auto decoder = fresh_decoder();
      if (decoder->create_result != VORLEX_OK) {
        EXPECT_EQ(decoder->create_result, VORLEX_ERR_NOMEM);
        return;
      }
      const Outcome failed = decode(*decoder, pictures);
      if (!heap.has_failed()) {
        EXPECT_EQ(failed, clean);
        return;
      }
      EXPECT_THAT(failed.result, testing::AnyOf(VORLEX_ERR_NOMEM, VORLEX_ERR_DECODE));
      EXPECT_THAT(failed.pixels, testing::Each(Picture::kUntouched));
      EXPECT_EQ(decode(*decoder, pictures), clean);
    });
  }
}

// Cuts at every eighth of the stream, and a byte spoilt here and there.
std::vector<Stream> damaged(const Stream& stream) {
  std::vector<Stream> versions;
  for (size_t eighth = 1; eighth < 8; ++eighth) {
    versions.emplace_back(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(stream.size() * eighth / 8));
    versions.push_back(stream);
    versions.back()[stream.size() * eighth / 8] ^= 0x5A;
  }
  return versions;
}

TEST(HostileInput, DamagedStreamsShowNothingOfWhatTheHeapHeld) {
  for (const Case& c : decodable_fixtures()) {
    for (const Stream& stream : damaged(c.stream())) {
      // Without a fill, valgrind or the memory sanitizer sees what is read before it is written.
      std::vector<Outcome> outcomes;
      for (const std::optional<uint8_t> fill : {std::optional<uint8_t>(0x00), std::optional<uint8_t>(0xFF), {}}) {
        HeapWatch heap(fill);
        outcomes.push_back(decode(c, stream));
      }
      EXPECT_THAT(outcomes, testing::Each(outcomes[0])) << c.name << " in " << stream.size() << " bytes";
    }
  }
}

TEST(HostileInput, EightThreadsWithHandlesOfTheirOwnDecodeAlike) {
  const std::vector<Case> cases = decodable_fixtures();
  std::vector<Outcome> expected;
  for (const Case& c : cases) expected.push_back(decode(c, c.stream()));

  std::vector<std::vector<Outcome>> outcomes(8);
  std::vector<std::thread> threads;
  for (auto& found : outcomes) {
    threads.emplace_back([&] {
      // Each thread starts at another codec, so that different decoders run side by side.
      const size_t first = &found - outcomes.data();
      found.resize(cases.size());
      for (size_t i = 0; i < cases.size(); ++i) {
        const size_t at = (first * 5 + i) % cases.size();
        found[at] = decode(cases[at], cases[at].stream());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& found : outcomes) EXPECT_TRUE(found == expected);
}

}  // namespace
}  // namespace vorlex::test
