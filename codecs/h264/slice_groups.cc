/*
 * Fills a table with the slice group of each macroblock, by a computed pattern or by copying an
 * explicit map. A request equal to the one last built returns at once. Otherwise the parameters
 * are checked, one build is taken from the allowance, the pattern is written, and only then is the
 * request remembered. The pattern functions rely on that check having passed.
 */
#include "codecs/h264/slice_groups.h"

#include <algorithm>
#include <span>

namespace vorlex::h264 {
namespace {

using Map = std::span<uint8_t>;

bool fits(const SliceGroups& groups, Bytes explicit_map, uint32_t macroblocks) {
  if (groups.map_type == kExplicit) return explicit_map.size() == macroblocks;
  // The first bound keeps a run length plus one from wrapping to zero, which would stall the
  // interleaved fill; the second keeps rectangles inside the map.
  return std::ranges::max(groups.run_length_minus1) < macroblocks &&
         std::ranges::max(groups.bottom_right) < macroblocks;
}

// The groups take turns, each with its own run length.
void fmo_gen_slice_grp_map_unit_t0(Map map, const SliceGroups& groups) {
  for (int group = 0; !map.empty(); group = (group + 1) % groups.count) {
    // The last run is cut at the end of the map. With stored lengths 2 and 1, the map reads 0 0 0
    // 1 1 0 0 0 and so on.
    const size_t run = std::min<size_t>(groups.run_length_minus1[group] + 1, map.size());
    std::ranges::fill(map.first(run), group);
    map = map.subspan(run);
  }
}

// Dispersed, like a chessboard.
void fmo_gen_slice_grp_map_unit_t1(Map map, Size size, int count) {
  for (int y = 0; y < size.height; ++y) {
    // Each row is shifted by half the group count: with four groups, row 1 starts 2 3 0 1.
    for (int x = 0; x < size.width; ++x) map[y * size.width + x] = (x + y * count / 2) % count;
  }
}

// Rectangles in front of the last group; the lower the group, the nearer.
void fmo_gen_slice_grp_map_unit_t2(Map map, uint32_t width, const SliceGroups& groups) {
  std::ranges::fill(map, groups.count - 1);
  for (int group = groups.count - 2; group >= 0; --group) {
    // The corners are raster addresses: at width 10, 12 and 34 span rows 1 to 3 and columns 2 to
    // 4.
    const uint32_t first = groups.top_left[group];
    const uint32_t last = groups.bottom_right[group];
    for (uint32_t y = first / width; y <= last / width; ++y) {
      for (uint32_t x = first % width; x <= last % width; ++x) map[y * width + x] = group;
    }
  }
}

// Group 0 spirals out from the centre. Where the spiral meets the picture's edge it retraces its steps.
void fmo_gen_slice_grp_map_unit_t3(Map map, Size size, int direction, int group0_size) {
  std::ranges::fill(map, 1);
  const int last[2] = {size.width - 1, size.height - 1};
  int at[2] = {(size.width - direction) / 2, (size.height - direction) / 2};
  int low[2] = {at[0], at[1]};
  int high[2] = {at[0], at[1]};
  int axis = direction;
  int step = 2 * direction - 1;
  while (group0_size > 0) {
    // The exchange yields 1 for a macroblock newly taken and 0 for one retraced, so only new ones
    // count towards the size.
    group0_size -= std::exchange(map[at[1] * size.width + at[0]], 0);
    int& bound = step < 0 ? low[axis] : high[axis];
    if (at[axis] != bound) {
      at[axis] += step;
      continue;
    }
    // At the end of a side the box grows by one, unless the picture's edge holds it.
    at[axis] = bound = std::clamp(bound + step, 0, last[axis]);
    if (axis != direction) step = -step;
    axis ^= 1;
  }
}

// Two groups that part at some macroblock, counted along the rows or down the columns.
void make_split(Map map, Size size, const SliceGroups& groups, int group0_size) {
  // Group 0 keeps its size either way: with 99 macroblocks, 20 of them in group 0, a set direction
  // gives it ranks 79 to 98.
  const int first_size = groups.change_direction ? static_cast<int>(map.size()) - group0_size : group0_size;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const int rank = groups.map_type == kWipe ? x * size.height + y : y * size.width + x;
      map[y * size.width + x] = (rank < first_size) == groups.change_direction ? 1 : 0;
    }
  }
}

}  // namespace

bool SliceGroupMap::q264td_fmo_init(const SliceGroups& groups, Bytes explicit_map, int change_cycle, Size size) {
  const Recipe recipe = {groups, change_cycle, size};
  if (recipe == recipe_) return true;
  // Forgotten first, so that a failed build is never taken for a finished map.
  recipe_ = {};
  const int macroblocks = size.width * size.height;
  if (!fits(groups, explicit_map, macroblocks) || builds_left_ == 0 || !map_.allocate(macroblocks)) return false;
  --builds_left_;

  const Map map = map_.span();
  // The product is taken at 64 bits and capped at the picture, without which the box-out loop
  // might never end.
  const auto group0_size =
      static_cast<int>(std::min<int64_t>(change_cycle * (int64_t{groups.change_rate_minus1} + 1), macroblocks));
  switch (groups.map_type) {
    case kInterleaved: fmo_gen_slice_grp_map_unit_t0(map, groups); break;
    case kDispersed: fmo_gen_slice_grp_map_unit_t1(map, size, groups.count); break;
    case kForeground: fmo_gen_slice_grp_map_unit_t2(map, size.width, groups); break;
    case kBoxOut: fmo_gen_slice_grp_map_unit_t3(map, size, groups.change_direction ? 1 : 0, group0_size); break;
    case kExplicit: std::ranges::copy(explicit_map, map.begin()); break;
    default: make_split(map, size, groups, group0_size); break;
  }
  recipe_ = recipe;
  return true;
}

}  // namespace vorlex::h264
