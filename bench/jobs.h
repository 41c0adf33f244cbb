// The library's whole job, which is timed on x86-64 and counted on 32-bit ARM: create, decode into a small RGBA
// picture, delete.
#pragma once

#include <memory>
#include <vector>

#include "bench/comparison.h"
#include "imgproc/plane.h"
#include "tests/support/cases.h"
#include "tests/support/picture.h"

namespace vorlex::bench {

inline constexpr Size kThumbnail = {320, 180};

// The streams that the thumbnail rows decode: those of $VORLEX_CORPUS/timing, or else the fixtures, without the ones
// that are meant to be refused.
std::vector<test::Case> timing_cases();

// An RGBA destination of kThumbnail's size, which a thumbnail job fills at each run.
std::shared_ptr<test::Picture> thumbnail_picture();

Job our_thumbnail(const test::Case& c, const test::Stream& stream, std::shared_ptr<test::Picture> thumbnail);

}  // namespace vorlex::bench
