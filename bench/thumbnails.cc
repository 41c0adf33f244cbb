// The library's whole job: create, decode into a small RGBA picture, delete.
#include <memory>

#include "bench/bare_decoders.h"
#include "bench/comparison.h"
#include "bench/libavcodec.h"

namespace vorlex::bench {
namespace {

constexpr Size kThumbnail = {320, 180};

Job our_thumbnail(const test::Case& c) {
  const auto picture = std::make_shared<test::Picture>(QIMGP_CS_RGBA8888, kThumbnail.width, kThumbnail.height);
  // The stream is copied for each run, since a decoder may rewrite it; libavcodec copies its packet as well.
  return [c, picture, stream = c.stream(), copy = test::Stream()]() mutable {
    copy = stream;
    const vorlexd_bs in = {copy.data(), 0, static_cast<int32_t>(copy.size())};
    vorlexd_opts opts = {};
    vorlexd_handle* handle = vorlexd_create(c.codec_id, c.stream_format, nullptr);
    const int32_t result = vorlexd_decode(handle, &in, &opts, picture->img(), nullptr);
    vorlexd_delete(handle);
    return result == VORLEX_OK;
  };
}

// Tone mapping is held against the time of decoding a picture of the same size.
void add_tone_mapping_row(const test::Case& c) {
  const auto src = std::make_shared<test::Picture>(QIMGP_CS_P010LE, c.width, c.height);
  const auto dst = std::make_shared<test::Picture>(QIMGP_CS_YUV420, c.width, c.height);
  src->randomise().img()->option = QIMGP_OPT_PEAK;
  compare(
      "tone-map a picture like " + c.name, [=] { return qimgp_hdr_to_sdr(src->img(), dst->img(), QIMGP_HDR_PQ) == 0; },
      "libavcodec", libavcodec_thumbnail(c, kThumbnail));
}

}  // namespace

void add_thumbnail_rows() {
  const std::vector<test::Case> timing = test::corpus("timing");
  for (const test::Case& c : timing.empty() ? test::fixtures() : timing) {
    if (c.expect == "refused") continue;
    const std::string name = c.name + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
    const std::optional<BareDecode> bare = bare_decode(c);
    if (bare) compare(name, our_thumbnail(c), bare->library, bare->job);
    compare(name, our_thumbnail(c), "libavcodec", libavcodec_thumbnail(c, kThumbnail), !bare);
    if (c.codec_id == VORLEXD_CODEC_HEVC) add_tone_mapping_row(c);
  }
}

}  // namespace vorlex::bench
