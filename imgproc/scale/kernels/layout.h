// The pixel layouts that planes are scaled in.
#pragma once

namespace vorlex::scaling {

// What a pixel is taken apart into. Samples are mixed one by one and never carry into each other.
enum class Samples { kBytes, kWords, kFields565 };

struct Layout {
  int pixel_bytes;
  Samples samples;

  constexpr int sample_bytes() const { return samples == Samples::kBytes ? 1 : 2; }
};

inline constexpr Layout k8b = {1, Samples::kBytes};
inline constexpr Layout k8b8b = {2, Samples::kBytes};
inline constexpr Layout k8b8b8b = {3, Samples::kBytes};
inline constexpr Layout k8b8b8b8b = {4, Samples::kBytes};
inline constexpr Layout k5b6b5b = {2, Samples::kFields565};

// These two are only reduced both ways.
inline constexpr Layout k16b = {2, Samples::kWords};
inline constexpr Layout k16b16b = {4, Samples::kWords};

}  // namespace vorlex::scaling
