#include "bench/jobs.h"

#include <algorithm>

namespace vorlex::bench {

std::vector<test::Case> timing_cases() {
  std::vector<test::Case> cases = test::corpus("timing");
  if (cases.empty()) cases = test::fixtures();
  std::erase_if(cases, [](const test::Case& c) { return c.expect == "refused"; });
  return cases;
}

std::shared_ptr<test::Picture> thumbnail_picture() {
  return std::make_shared<test::Picture>(QIMGP_CS_RGBA8888, kThumbnail.width, kThumbnail.height);
}

Job our_thumbnail(const test::Case& c, const test::Stream& stream, std::shared_ptr<test::Picture> thumbnail) {
  // The stream is copied for each run, since a decoder may rewrite it; libavcodec copies its packet as well.
  return [c, thumbnail, stream, copy = test::Stream()]() mutable {
    copy = stream;
    const vorlexd_bs in = {copy.data(), 0, static_cast<int32_t>(copy.size())};
    vorlexd_opts opts = {};
    vorlexd_handle* handle = vorlexd_create(c.codec_id, c.stream_format, nullptr);
    const int32_t result = vorlexd_decode(handle, &in, &opts, thumbnail->img(), nullptr);
    vorlexd_delete(handle);
    return result == VORLEX_OK;
  };
}

}  // namespace vorlex::bench
