// The library's whole job: create, decode into a small RGBA picture, delete.
#include <memory>

#include "bench/bare_decoders.h"
#include "bench/comparison.h"
#include "bench/libavcodec.h"

namespace vorlex::bench {
namespace {

constexpr Size kThumbnail = {320, 180};
constexpr Size kTile = {640, 352};

std::string to_string(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

Job our_thumbnail(const test::Case& c, const test::Stream& stream) {
  const auto picture = std::make_shared<test::Picture>(QIMGP_CS_RGBA8888, kThumbnail.width, kThumbnail.height);
  // The stream is copied for each run, since a decoder may rewrite it; libavcodec copies its packet as well.
  return [c, picture, stream, copy = test::Stream()]() mutable {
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

// The thumbnail of a frame that is encoded at the first run: the picture of `source`, repeated n by n times.
Job tiled_thumbnail(const test::Case& source, const Encoder& encoder, int n) {
  return [=, job = std::make_shared<Job>()] {
    if (*job == nullptr) {
      test::Picture tile(QIMGP_CS_YUV420, kTile.width, kTile.height);
      test::Decoder(source.codec_id, source.stream_format).decode(source.stream(), tile);
      test::Case c;
      c.codec_id = encoder.codec_id;
      c.stream_format = encoder.codec_id == VORLEXD_CODEC_VP8 ? VORLEXD_SF_FRAMED : VORLEXD_SF_START_CODE;
      const test::Stream frame = libavcodec_encode_tiled(encoder, tile, n);
      *job = our_thumbnail(c, c.stream_format == VORLEXD_SF_FRAMED ? test::ivf_framed(frame) : frame);
    }
    return (*job)();
  };
}

// A large picture beside as many small ones as make it up: a ratio of 1 is time in step with the macroblocks.
void add_growth_rows(const test::Case& source) {
  const Encoder encoders[] = {{"h264", VORLEXD_CODEC_H264, "libx264", "qp=24"},
                              {"h264 slices", VORLEXD_CODEC_H264, "libx264", "qp=24,x264-params=slice-max-mbs=1"},
                              {"mpeg4", VORLEXD_CODEC_MPEG4, "mpeg4", "qmin=4,qmax=4"},
                              {"vp8", VORLEXD_CODEC_VP8, "libvpx", "qmin=14,qmax=14,crf=14,cpu-used=8"}};
  for (const Encoder& encoder : encoders) {
    for (const int n : {3, 6}) {
      const Job tiles = [n, tile = tiled_thumbnail(source, encoder, 1)] {
        int done = 0;
        while (done < n * n && tile()) ++done;
        return done == n * n;
      };
      compare("growth: " + encoder.title + " " + to_string({n * kTile.width, n * kTile.height}),
              tiled_thumbnail(source, encoder, n), std::to_string(n * n) + " x " + to_string(kTile), tiles);
    }
  }
}

}  // namespace

void add_thumbnail_rows() {
  const std::vector<test::Case> timing = test::corpus("timing");
  for (const test::Case& c : timing.empty() ? test::fixtures() : timing) {
    if (c.expect == "refused") continue;
    const std::string name = c.name + " " + to_string({c.width, c.height});
    const std::optional<BareDecode> bare = bare_decode(c);
    if (bare) compare(name, our_thumbnail(c, c.stream()), bare->library, bare->job);
    compare(name, our_thumbnail(c, c.stream()), "libavcodec", libavcodec_thumbnail(c, kThumbnail), !bare);
    if (c.codec_id == VORLEXD_CODEC_HEVC) add_tone_mapping_row(c);
  }
  add_growth_rows(timing.empty() ? test::fixture("vp9-odd") : timing.front());
}

}  // namespace vorlex::bench
