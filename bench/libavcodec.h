// The yardstick for thumbnails: libavcodec on one thread, then libyuv.
#pragma once

#include <memory>

#include "bench/comparison.h"
#include "imgproc/plane.h"
#include "tests/support/cases.h"
#include "tests/support/picture.h"

namespace vorlex::bench {

// Opens a decoder, decodes the case's frame, scales it bilinearly into the RGBA `thumbnail` and closes the decoder.
Job libavcodec_thumbnail(const test::Case& c, std::shared_ptr<test::Picture> thumbnail);

// The same without the picture: opens a decoder, decodes the frame and closes the decoder.
Job libavcodec_decode(const test::Case& c);

struct Encoder {
  std::string title;
  int codec_id;
  std::string name;     // libavcodec's.
  std::string options;  // KEY=VALUE,...
};

// One key frame of a 4:2:0 picture that is repeated n by n times; empty when that fails.
test::Stream libavcodec_encode_tiled(const Encoder& encoder, const test::Picture& tile, int n);

}  // namespace vorlex::bench
