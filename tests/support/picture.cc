/*
 * Lays out pictures plane by plane in guarded memory and fills, reads and compares them. The
 * constructor derives each plane's size from the colour format and leaves the allocation to
 * add_plane, which keeps img_, memory_ and pixel_bytes_ in step. Filling and reading go through
 * at() and touch pixels only, whereas the comparisons run over whole allocations and so notice
 * writes to the padding too.
 */
#include "tests/support/picture.h"

#include <algorithm>
#include <random>

#include "imgproc/picture.h"
#include "platform/math.h"

namespace vorlex::test {

Picture::Picture(int32_t cs, int width, int height, int padding) {
  img_.cs = cs;
  const bool packed_yuv = cs == QIMGP_CS_UYVY || cs == QIMGP_CS_YUYV;
  if (packed_yuv || rgb_pixel_bytes(cs) != 0) {
    // Packed 4:2:2 stores pixels in pairs, so a width of 5 gets room for 6. The width is set back
    // to 5 afterwards, which leaves the sixth pixel out of randomise() and pixels().
    add_plane(packed_yuv ? 2 * half_up(width) : width, height, packed_yuv ? 2 : rgb_pixel_bytes(cs), padding);
    img_.width[0] = width;
    return;
  }
  const int sample_bytes = cs == QIMGP_CS_YUV420P16 || cs == QIMGP_CS_P010LE ? 2 : 1;
  add_plane(width, height, sample_bytes, padding);
  if (cs == QIMGP_CS_YUV400) return;

  const bool full_width = cs == QIMGP_CS_YUV444 || cs == QIMGP_CS_YUV422W;
  const bool full_height = cs == QIMGP_CS_YUV444 || cs == QIMGP_CS_YUV422N || cs == QIMGP_CS_YV16;
  // Interleaved chroma is one plane of two-sample pixels, planar chroma two planes of one, so the
  // loop runs 2 / samples times. A padding of 16 becomes 32 and 48 there.
  const int samples = is_semi_planar(cs) || cs == QIMGP_CS_P010LE ? 2 : 1;
  for (int i = 0; i < 2 / samples; ++i) {
    // Each plane gets a stride of its own.
    add_plane(full_width ? width : half_up(width), full_height ? height : half_up(height), samples * sample_bytes,
              padding * (2 + i));
  }
}

void Picture::add_plane(int width, int height, int pixel_bytes, int padding) {
  // Read before memory_ grows, as planes() is its size.
  const int p = planes();
  img_.width[p] = width;
  img_.height[p] = height;
  img_.stride[p] = width * pixel_bytes + padding;
  // The last row has no padding, so that its end meets the guard page: 4 bytes by 3 rows with a
  // padding of 2 take 6 * 3 - 2 = 16. The maximum covers a height of 0.
  memory_.emplace_back(std::max(img_.stride[p] * height - padding, 0), kUntouched);
  img_.plane[p] = memory_.back().data();
  pixel_bytes_.push_back(pixel_bytes);
}

Picture& Picture::randomise(uint32_t seed) {
  std::minstd_rand random(seed);
  for (int p = 0; p < planes(); ++p) {
    for (int y = 0; y < height(p); ++y) std::generate(at(p, 0, y), at(p, width(p), y), [&] { return random() >> 8; });
  }
  return *this;
}

std::vector<uint8_t> Picture::pixels() const {
  std::vector<uint8_t> bytes;
  for (int p = 0; p < planes(); ++p) {
    for (int y = 0; y < height(p); ++y) bytes.insert(bytes.end(), at(p, 0, y), at(p, width(p), y));
  }
  return bytes;
}

bool Picture::is_untouched() const {
  return std::all_of(memory_.begin(), memory_.end(), [](const GuardedBytes& plane) {
    return std::all_of(plane.span().begin(), plane.span().end(), [](uint8_t byte) { return byte == kUntouched; });
  });
}

std::string Picture::difference_from(const Picture& expected) const {
  using std::to_string;
  for (int p = 0; p < planes(); ++p) {
    const auto ours = memory_[p].span();
    // Throws std::out_of_range if `expected` has fewer planes.
    const auto theirs = expected.memory_.at(p).span();
    if (ours.size() != theirs.size()) return "plane " + to_string(p) + " has another size";
    const auto [found, wanted] = std::mismatch(ours.begin(), ours.end(), theirs.begin());
    // Also passes over empty planes, before anything is divided by their stride.
    if (found == ours.end()) continue;
    const auto offset = found - ours.begin();
    return "plane " + to_string(p) + ", row " + to_string(offset / img_.stride[p]) + ", byte " +
           to_string(offset % img_.stride[p]) + " is " + to_string(*found) + ", not " + to_string(*wanted);
  }
  return "";
}

}  // namespace vorlex::test
