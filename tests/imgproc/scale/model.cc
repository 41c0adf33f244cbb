/*
 * Scales and turns pictures as grids of ints, one channel of one plane at a time. resize_by_model
 * reads a channel into a grid, has resized scale it and turned place it, and writes it back
 * without touching the neighbouring channels. When both sides shrink, resized averages small
 * blocks in one step; otherwise it treats the width first and then the height, using transposed so
 * that the same row code serves both. Every division truncates, so the order of these steps is
 * part of the result.
 */
#include "tests/imgproc/scale/model.h"

#include <algorithm>
#include <cstring>

namespace vorlex::test {
namespace {

// The positions that each output of a reduction averages.
Grid reduction_sources(int from, int to, bool always_pairs) {
  Grid sources;
  for (int i = 0, position = 0, sum = 0; i < to; ++i) {
    // Spreads the remainder over the outputs: each overflow of sum makes one output average two
    // positions and advance one further. For 10 to 4 the sources are {0}, {2, 3}, {5} and {7, 8}.
    sum += from % to;
    const bool wraps = sum >= to;
    sources.push_back(wraps || always_pairs ? Line{position, position + 1} : Line{position});
    position += from / to + wraps;
    sum %= to;
  }
  return sources;
}

Grid averaged(const Grid& grid, const Grid& columns, const Grid& rows) {
  Grid result(rows.size());
  for (size_t y = 0; y < rows.size(); ++y) {
    for (const Line& column : columns) {
      int sum = 0;
      for (const int j : rows[y]) {
        for (const int i : column) sum += grid[j][i];
      }
      // One, two or four samples are averaged and the fraction is dropped, so 20 and 31 give 25.
      result[y].push_back(sum / static_cast<int>(rows[y].size() * column.size()));
    }
  }
  return result;
}

Grid with_width(Grid grid, int width, bool linear) {
  const int from = grid[0].size();
  if (width < from) {
    // A whole factor on this axis alone is enough for pairs here. The rows map one to one, as
    // their count divided by itself leaves no remainder.
    return averaged(grid, reduction_sources(from, width, from % width == 0),
                    reduction_sources(grid.size(), grid.size(), false));
  }
  for (Line& row : grid) row = enlarged(row, width, linear);
  return grid;
}

Grid transposed(const Grid& grid) {
  Grid result(grid[0].size());
  for (const Line& row : grid) {
    for (size_t x = 0; x < row.size(); ++x) result[x].push_back(row[x]);
  }
  return result;
}

int ramp_step(int run) {
  // The weight gained per output, in sixty-fourths and roughly 64 / run. Runs of 0 and 1 have no
  // outputs between two samples, so their entries have no effect.
  constexpr int kShortRuns[] = {0, 0, 32, 21, 16, 13, 11, 9, 8, 7, 6, 6, 5, 5, 4, 4, 4};
  return run <= 16 ? kShortRuns[run] : run <= 22 ? 3 : run <= 32 ? 2 : 1;
}

struct Field {
  int shift;
  int bits;
};

std::vector<Field> fields_of(const Picture& picture, int plane) {
  const int32_t cs = picture.img()->cs;
  // Channels are bit positions and not colours, so both orders of 565 share one list.
  if (cs == QIMGP_CS_RGB565 || cs == QIMGP_CS_BGR565) return {{0, 5}, {5, 6}, {11, 5}};
  const int bits = cs == QIMGP_CS_P010LE ? 16 : 8;
  std::vector<Field> fields;
  for (int shift = 0; shift < 8 * picture.pixel_bytes(plane); shift += bits) fields.push_back({shift, bits});
  return fields;
}

uint32_t pixel_at(const Picture& picture, int plane, int x, int y) {
  // Starts at zero because pixels of one to three bytes leave the upper bytes unwritten. The
  // shifts in fields_of count from the first byte, which presumes a little-endian host.
  uint32_t pixel = 0;
  std::memcpy(&pixel, picture.at(plane, x, y), picture.pixel_bytes(plane));
  return pixel;
}

}  // namespace

Line enlarged(const Line& line, int length, bool linear) {
  const int from = line.size();
  const int k = length / from;
  Line result;
  for (int i = 0, sum = 0; i < from; ++i) {
    const int a = line[i];
    // The last sample has no successor and blends with itself, which ends the line in a flat run.
    const int b = line[std::min(i + 1, from - 1)];
    sum += length % from;
    const int wraps = sum >= from;
    sum %= from;
    const auto ramp = [&](int j) {
      // The cap matters only for runs beyond 64, where the step is 1 and the ramp arrives early.
      const int weight = std::min(j * ramp_step(k + wraps), 64);
      return ((64 - weight) * a + weight * b) >> 6;
    };
    result.push_back(a);
    // Without linear the outputs in between share one value near a, and only a run lengthened by
    // wraps ends with one near b. Enlarging {0, 90, 30, 200} to 10 turns the 90 into 90, (2 * 90 +
    // 30) / 3 = 70 and (90 + 2 * 30) / 3 = 50.
    for (int j = 1; j < k; ++j) result.push_back(linear ? ramp(j) : ((k - 1 + wraps) * a + b) / (k + wraps));
    if (wraps) result.push_back(linear ? ramp(k) : (a + k * b) / (k + 1));
  }
  return result;
}

Grid resized(const Grid& grid, int width, int height, bool linear) {
  const int from_width = grid[0].size();
  const int from_height = grid.size();
  if (width < from_width && height < from_height) {
    // Pairs need whole factors on both sides. For 80x27 to 40x10 the width halves evenly, but 27 %
    // 10 = 7, so each output takes a single column.
    const bool whole = from_width % width == 0 && from_height % height == 0;
    return averaged(grid, reduction_sources(from_width, width, whole), reduction_sources(from_height, height, whole));
  }
  return transposed(with_width(transposed(with_width(grid, width, linear)), height, linear));
}

Grid turned(const Grid& grid, int turn) {
  const int w = grid[0].size();
  const int h = grid.size();
  Grid result = exchanges_sides(turn) ? transposed(grid) : grid;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Both tables are indexed by turn, which must lie in 0 to 5. In a 3x2 grid, turn 1 sends the
      // sample at (0, 0) to column 0 of row 2.
      const int columns[] = {x, y, h - 1 - y, w - 1 - x, w - 1 - x, x};
      const int rows[] = {y, w - 1 - x, x, h - 1 - y, y, h - 1 - y};
      result[rows[turn]][columns[turn]] = grid[y][x];
    }
  }
  return result;
}

int channels_of(const Picture& picture, int plane) { return fields_of(picture, plane).size(); }

Grid read_channel(const Picture& picture, int plane, int channel) {
  const Field field = fields_of(picture, plane)[channel];
  Grid grid(picture.height(plane));
  for (int y = 0; y < picture.height(plane); ++y) {
    for (int x = 0; x < picture.width(plane); ++x) {
      grid[y].push_back(pixel_at(picture, plane, x, y) >> field.shift & ((1U << field.bits) - 1));
    }
  }
  return grid;
}

void write_channel(Picture& picture, int plane, int channel, const Grid& grid) {
  const Field field = fields_of(picture, plane)[channel];
  const uint32_t others = ~(((1U << field.bits) - 1) << field.shift);
  for (int y = 0; y < picture.height(plane); ++y) {
    for (int x = 0; x < picture.width(plane); ++x) {
      // The value is not masked, so one wider than its field would spill into the next channel.
      const uint32_t pixel = (pixel_at(picture, plane, x, y) & others) | static_cast<uint32_t>(grid[y][x])
                                                                             << field.shift;
      std::memcpy(picture.at(plane, x, y), &pixel, picture.pixel_bytes(plane));
    }
  }
}

void resize_by_model(const Picture& src, Picture& dst, int turn, bool linear) {
  for (int p = 0; p < src.planes(); ++p) {
    int width = dst.width(p);
    int height = dst.height(p);
    // dst has its size after the turn, while resized needs the one before it.
    if (exchanges_sides(turn)) std::swap(width, height);
    for (int c = 0; c < channels_of(src, p); ++c) {
      write_channel(dst, p, c, turned(resized(read_channel(src, p, c), width, height, linear), turn));
    }
  }
}

}  // namespace vorlex::test
