// The horizontal taps of a strip of outputs, worked out once and then applied to row after row.
//
// A group of outputs, half a vector of them, finds its source samples in a few windows of one vector each. A table
// lookup picks them out of each window and leaves zeros elsewhere, so that the results combine by OR.
//
//   source    a b . . . . c d . . . . e f . . | . . g h . . . . i j . . . . k l . . | . . m n . . . . o p ...
//   windows   [------------- 0 -------------]       [------------- 1 -------------]       [------ 2 ------
//   pairs     a b c d e f g h i j k l m n o p
#pragma once

#include <cstddef>
#include <cstdint>

#include "imgproc/scale/kernels/layout.h"
#include "imgproc/scale/kernels/mix.h"
#include "imgproc/scale/kernels/taps.h"
#include "imgproc/scale/kernels/turn.h"

namespace vorlex::scaling {

class Columns {
 public:
  // Takes the next `count` taps, which make at most kStripBytes of output.
  void plan(Layout layout, Taps& taps, int count);

  // Write the strip's part of an output row. The sources are whole rows; `upper` and `lower` may be the same.
  void reduce_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out) const;
  void enlarge_row(const uint8_t* row, uint8_t* out) const;

 private:
  static constexpr int kGroupBytes = kVectorBytes / 2;
  static constexpr int kGroups = kStripBytes / kGroupBytes;
  static constexpr int kMaxWindows = kGroupBytes;
  static constexpr int kAnyWindows = 0;

  void place_taps(Taps& taps, int count, int pixel_bytes, int sample_bytes);
  void open_window(int window, int group, int offset);
  const uint8_t* readable(const uint8_t* row, uint8_t (&spare)[kVectorBytes]) const;

  template <int kWindows>
  SamplePairs gather(const uint8_t* row, ptrdiff_t x) const;
  template <class Mixer, int kWindows>
  void reduce(const uint8_t* upper, const uint8_t* lower, uint8_t* out) const;
  template <class Mixer>
  void enlarge(const uint8_t* row, uint8_t* out) const;

  Samples samples_;
  int source_bytes_;
  int output_bytes_;
  int windows_;  // The most that any group has. The others are made up with windows that yield nothing.
  alignas(kVectorBytes) uint8_t indexes_[kMaxWindows][kGroups][kVectorBytes];
  int offsets_[kMaxWindows][kGroups];
  alignas(kVectorBytes) int16_t pulls_[kStripBytes];  // One for each output sample.
};

}  // namespace vorlex::scaling
