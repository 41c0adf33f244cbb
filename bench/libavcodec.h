// The yardstick for thumbnails: libavcodec on one thread, then libyuv.
#pragma once

#include "bench/comparison.h"
#include "common/plane.h"
#include "tests/support/cases.h"

namespace vorlex::bench {

// Opens a decoder, decodes the case's frame, scales it bilinearly, converts it to RGBA and closes the decoder.
Job libavcodec_thumbnail(const test::Case& c, Size thumbnail);

}  // namespace vorlex::bench
