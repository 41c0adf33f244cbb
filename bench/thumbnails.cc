// The thumbnail rows: the library's whole job beside libavcodec's, and beside a bare decode where the library adapts
// an outside decoder.
#include <memory>

#include "bench/bare_decoders.h"
#include "bench/comparison.h"
#include "bench/jobs.h"
#include "bench/libavcodec.h"

namespace vorlex::bench {
namespace {

constexpr Size kTile = {640, 352};

std::string to_string(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// Tone mapping is held against the time of decoding a picture of the same size.
void add_tone_mapping_row(const test::Case& c) {
  const auto src = std::make_shared<test::Picture>(QIMGP_CS_P010LE, c.width, c.height);
  const auto dst = std::make_shared<test::Picture>(QIMGP_CS_YUV420, c.width, c.height);
  src->randomise().img()->option = QIMGP_OPT_PEAK;
  compare(
      "tone-map a picture like " + c.name, [=] { return qimgp_hdr_to_sdr(src->img(), dst->img(), QIMGP_HDR_PQ) == 0; },
      "libavcodec", libavcodec_thumbnail(c, thumbnail_picture()));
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
      *job =
          our_thumbnail(c, c.stream_format == VORLEXD_SF_FRAMED ? test::ivf_framed(frame) : frame, thumbnail_picture());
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
  for (const test::Case& c : timing_cases()) {
    const std::string name = c.name + " " + to_string({c.width, c.height});
    const std::optional<BareDecode> bare = bare_decode(c);
    if (bare) compare(name, our_thumbnail(c, c.stream(), thumbnail_picture()), bare->library, bare->job);
    compare(name, our_thumbnail(c, c.stream(), thumbnail_picture()), "libavcodec",
            libavcodec_thumbnail(c, thumbnail_picture()), !bare);
    if (c.codec_id == VORLEXD_CODEC_HEVC) add_tone_mapping_row(c);
  }
  const std::vector<test::Case> timing = test::corpus("timing");
  add_growth_rows(timing.empty() ? test::fixture("vp9-odd") : timing.front());
}

}  // namespace vorlex::bench
