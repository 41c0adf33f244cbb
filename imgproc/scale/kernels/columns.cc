#include "imgproc/scale/kernels/columns.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vorlex::scaling {
namespace {

using namespace simd;

constexpr uint8_t kNoSample = 0x80;

// Stores vector_at(x) for x = 0, 16, ..., and of the last one only what fits.
template <class VectorAt>
VORLEX_INLINE void fill_row(uint8_t* out, int bytes, VectorAt vector_at) {
  const ptrdiff_t whole = bytes & -kVectorBytes;
  ptrdiff_t x = 0;
  for (; x < whole; x += kVectorBytes) store(out + x, vector_at(x));
  if (x < bytes) {
    uint8_t last[kVectorBytes];
    store(last, vector_at(x));
    std::memcpy(out + x, last, bytes - x);
  }
}

}  // namespace

// The lookups and pulls of the next `count` taps. The taps advance in a copy, which the stores of bytes cannot alias,
// so that it stays in registers.
VORLEX_INLINE void Columns::place_taps(Taps& taps, int count, int pixel_bytes, int sample_bytes) {
  const int last_offset = std::max(source_bytes_ - kVectorBytes, 0);
  int window = 0;
  int offset = 0;
  Taps remaining = taps;
  for (unsigned x = 0, sample = 0; count > 0; --count) {
    const Tap tap = remaining.next();
    const int first = std::min(tap.near, tap.far) * pixel_bytes;
    const int end = (std::max(tap.near, tap.far) + 1) * pixel_bytes;
    for (int byte = 0; byte < pixel_bytes; byte += sample_bytes, x += sample_bytes) {
      const int group = x / kGroupBytes;
      const int place = x % kGroupBytes;
      if (place == 0 || end > offset + kVectorBytes) {
        window = place == 0 ? 0 : window + 1;
        offset = std::min(first, last_offset);
        open_window(window, group, offset);
      }
      uint8_t* pair = &indexes_[window][group][2 * place];
      for (int i = 0; i < sample_bytes; ++i) {
        pair[i] = tap.near * pixel_bytes + byte + i - offset;
        pair[sample_bytes + i] = tap.far * pixel_bytes + byte + i - offset;
      }
      pulls_[sample++] = tap.pull;
    }
  }
  taps = remaining;
}

void Columns::plan(Layout layout, Taps& taps, int count) {
  const int pixel_bytes = layout.pixel_bytes;
  const int sample_bytes = layout.sample_bytes();
  samples_ = layout.samples;
  source_bytes_ = taps.extent() * pixel_bytes;
  output_bytes_ = count * pixel_bytes;
  windows_ = 0;
  std::memset(pulls_, 0, sizeof pulls_);
  // Planes of single bytes are the most common, and with the sizes known the loops fold away.
  pixel_bytes == 1 ? place_taps(taps, count, 1, 1) : place_taps(taps, count, pixel_bytes, sample_bytes);
}

void Columns::open_window(int window, int group, int offset) {
  if (window == windows_) {
    std::memset(indexes_[window], kNoSample, sizeof indexes_[window]);
    std::memset(offsets_[window], 0, sizeof offsets_[window]);
    ++windows_;
  }
  offsets_[window][group] = offset;
}

// A row shorter than a window is read from a copy.
VORLEX_INLINE const uint8_t* Columns::readable(const uint8_t* row, uint8_t (&spare)[kVectorBytes]) const {
  if (source_bytes_ >= kVectorBytes) [[likely]]
    return row;
  std::memset(spare, 0, sizeof spare);
  std::memcpy(spare, row, source_bytes_);
  return spare;
}

// The samples of the vector of outputs at byte x.
template <int kWindows>
VORLEX_INLINE SamplePairs Columns::gather(const uint8_t* row, ptrdiff_t x) const {
  const size_t group = static_cast<size_t>(x) / kGroupBytes;
  const auto pick = [&](int window, size_t g) {
    return lookup(load<u8x16>(row + offsets_[window][g]),
                  load<u8x16>(std::assume_aligned<kVectorBytes>(indexes_[window][g])));
  };
  SamplePairs pairs = {pick(0, group), pick(0, group + 1)};
  for (int window = 1; window < (kWindows == kAnyWindows ? windows_ : kWindows); ++window) {
    pairs.low |= pick(window, group);
    pairs.high |= pick(window, group + 1);
  }
  return pairs;
}

template <class Mixer, int kWindows>
void Columns::reduce(const uint8_t* upper, const uint8_t* lower, uint8_t* out) const {
  if (upper == lower) {
    fill_row(out, output_bytes_, [&](ptrdiff_t x) { return Mixer::mean(gather<kWindows>(upper, x)); });
  } else {
    fill_row(out, output_bytes_,
             [&](ptrdiff_t x) { return Mixer::mean(gather<kWindows>(upper, x), gather<kWindows>(lower, x)); });
  }
}

void Columns::reduce_row(const uint8_t* upper, const uint8_t* lower, uint8_t* out) const {
  uint8_t spare[2][kVectorBytes];
  upper = readable(upper, spare[0]);
  lower = readable(lower, spare[1]);
  if (samples_ == Samples::kWords) return reduce<WordMixer, kAnyWindows>(upper, lower, out);
  if (samples_ == Samples::kFields565) return reduce<FieldMixer, kAnyWindows>(upper, lower, out);
  switch (windows_) {
    case 1: return reduce<ByteMixer, 1>(upper, lower, out);
    case 2: return reduce<ByteMixer, 2>(upper, lower, out);
    case 3: return reduce<ByteMixer, 3>(upper, lower, out);
    case 4: return reduce<ByteMixer, 4>(upper, lower, out);
    default: return reduce<ByteMixer, kAnyWindows>(upper, lower, out);
  }
}

// The outputs of a group span at most five source pixels of three bytes, or three of four: always one window.
template <class Mixer>
void Columns::enlarge(const uint8_t* row, uint8_t* out) const {
  using Sample = typename Mixer::Sample;
  fill_row(out, output_bytes_, [&](ptrdiff_t x) {
    const SamplePairs pairs = gather<1>(row, x);
    const int16_t* pulls = &pulls_[x / sizeof(Sample)];
    return Mixer::mix(pairs.near<Sample>(), pairs.far<Sample>(),
                      {load<i16x8>(pulls), load<i16x8>(pulls + kLanes<i16x8>)});
  });
}

void Columns::enlarge_row(const uint8_t* row, uint8_t* out) const {
  uint8_t spare[kVectorBytes];
  row = readable(row, spare);
  samples_ == Samples::kBytes ? enlarge<ByteMixer>(row, out) : enlarge<FieldMixer>(row, out);
}

}  // namespace vorlex::scaling
