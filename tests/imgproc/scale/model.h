// Scaling and rotation in the plainest terms, one sample at a time.
#pragma once

#include <vector>

#include "tests/support/picture.h"

namespace vorlex::test {

using Line = std::vector<int>;
using Grid = std::vector<Line>;  // Rows of samples.

Line enlarged(const Line& line, int length, bool linear);
Grid resized(const Grid& grid, int width, int height, bool linear);
Grid turned(const Grid& grid, int turn);

// The number of samples in a pixel, and one of them for every pixel of a plane.
int channels_of(const Picture& picture, int plane);
Grid read_channel(const Picture& picture, int plane, int channel);
void write_channel(Picture& picture, int plane, int channel, const Grid& grid);

// Fills `dst` with `src`, scaled to fit and then turned.
void resize_by_model(const Picture& src, Picture& dst, int turn, bool linear);

inline bool exchanges_sides(int turn) { return turn == QIMGP_ROT_90L || turn == QIMGP_ROT_90R; }

}  // namespace vorlex::test
