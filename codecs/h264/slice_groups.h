// The slice group of each macroblock (ITU-T H.264 8.2.2).
#pragma once

#include <cstdint>

#include "codecs/h264/parameter_sets.h"
#include "imgproc/plane.h"
#include "platform/heap/buffer.h"

namespace vorlex::h264 {

class SliceGroupMap {
 public:
  // Makes the map of a picture of `size` macroblocks, unless it is the one already held. False where the groups do not
  // fit the picture, or memory runs out.
  [[nodiscard]] bool q264td_fmo_init(const SliceGroups& groups, Bytes explicit_map, int change_cycle, Size size);

  const uint8_t* data() const { return map_.data(); }

  // A picture has one map, so a decode call needs few. The limit keeps a stream of tiny slices from costing a pass
  // over the picture each.
  void renew_allowance() { builds_left_ = kBuildsPerCall; }

 private:
  static constexpr int kBuildsPerCall = 64;

  struct Recipe {
    SliceGroups groups;
    int change_cycle;
    Size size;

    bool operator==(const Recipe&) const = default;
  };

  Buffer<uint8_t> map_;
  Recipe recipe_ = {};
  int builds_left_ = kBuildsPerCall;
};

}  // namespace vorlex::h264
