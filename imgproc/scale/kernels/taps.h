// Which source positions make each output along one direction, and in what shares.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "vorlex/qimgp_tables.h"

namespace vorlex::scaling {

// A long side as a multiple of a short one: long = whole * steps + rest.
struct Ratio {
  int steps;
  int whole;
  int rest;

  static Ratio of(int long_side, int short_side) {
    return {short_side, long_side / short_side, long_side % short_side};
  }
};

// Of a ratio's steps, `rest` wrap and take one position more than the others. The last one is always among them.
class Walk {
 public:
  explicit Walk(Ratio ratio) : steps_(ratio.steps), rest_(ratio.rest) {}

  // Takes a step and tells whether it wraps.
  bool step() {
    sum_ += rest_ - steps_;
    if (sum_ >= 0) return true;
    sum_ += steps_;
    return false;
  }

 private:
  int steps_;
  int rest_;
  int sum_ = 0;
};

// One output: the sample at `near`, drawn at most half way towards its neighbour at `far`.
struct Tap {
  static constexpr int kOne = 1 << 16;
  static constexpr int16_t kHalfWay = -kOne / 2;

  int near;
  int far;
  int16_t pull;  // Minus the share of `far`, in units of 1 / kOne, rounded down.

  bool operator==(const Tap&) const = default;

  // The truncated weighted mean. The pull is rounded so that the product errs upwards, by less than 1/256: too little
  // to change the quotient for any share whose denominator is at most 256.
  int mix(int near_sample, int far_sample) const {
    const int difference = near_sample - far_sample;
    return near_sample + (difference * (pull + (difference > 0 ? 1 : 0)) >> 16);
  }
};

// The taps of one direction, output by output. A copy carries on from where the original stood.
class Taps {
 public:
  // A step takes one position, or the mean of two if it wraps. With `always_pairs` every step takes two.
  static Taps reducing(Ratio ratio, bool always_pairs) { return {always_pairs ? Rule::kPairs : Rule::kSingles, ratio}; }

  // A reduction that has a pass to itself, where a whole factor averages throughout.
  static Taps reducing(Ratio ratio) { return reducing(ratio, ratio.rest == 0 && ratio.whole >= 2); }

  // A position gives itself and then blends with its successor: `whole` outputs in all, or one more if it wraps. The
  // blends form a ramp if `linear` and repeat one value otherwise. The last position is its own successor.
  static Taps enlarging(Ratio ratio, bool linear) { return {linear ? Rule::kRamp : Rule::kRepeat, ratio}; }

  // The pass that takes a side of `from` to one of `to`.
  static Taps between(int from, int to, bool linear) {
    return to >= from ? enlarging(Ratio::of(to, from), linear) : reducing(Ratio::of(from, to));
  }

  bool enlarges() const { return rule_ == Rule::kRepeat || rule_ == Rule::kRamp; }

  // The whole factor of a reduction whose every step takes a position and its neighbour, or else 0.
  int pairs_every() const { return rule_ == Rule::kPairs ? ratio_.whole : 0; }

  // Whether the taps are the even positions, one at a time.
  bool picks_even() const { return rule_ == Rule::kSingles && ratio_.whole == 2 && ratio_.rest == 0; }

  // The number of source positions up to the last one that a tap names.
  int extent() const {
    if (enlarges()) return ratio_.steps;
    return (ratio_.steps - 1) * ratio_.whole + ratio_.rest + (rule_ == Rule::kPairs ? 2 : 1);
  }

  Tap next() { return enlarges() ? next_blend() : next_mean(); }

 private:
  enum class Rule { kSingles, kPairs, kRepeat, kRamp };

  static constexpr int kRampUnit = 64;
  static constexpr int kLongestRamp = std::size(::scale) - 1;

  Taps(Rule rule, Ratio ratio) : rule_(rule), ratio_(ratio), walk_(ratio) {}

  Tap next_mean() {
    const int first = position_;
    const bool wraps = walk_.step();
    position_ += ratio_.whole + (wraps ? 1 : 0);
    return wraps || rule_ == Rule::kPairs ? Tap{first, first + 1, Tap::kHalfWay} : Tap{first, first, 0};
  }

  Tap next_blend() {
    const int here = position_;
    const int successor = std::min(here + 1, ratio_.steps - 1);
    if (index_ == 0) run_ = ratio_.whole + (walk_.step() ? 1 : 0);
    const int index = index_++;
    if (index_ >= run_) {
      index_ = 0;
      position_ = successor;
    }
    if (index == 0) return {here, here, 0};

    if (rule_ == Rule::kRamp) {
      const int weight = std::min(index * ::scale[std::min(run_, kLongestRamp)], kRampUnit);
      const auto pull = static_cast<int16_t>(-Tap::kOne / kRampUnit * std::min(weight, kRampUnit - weight));
      return 2 * weight <= kRampUnit ? Tap{here, successor, pull} : Tap{successor, here, pull};
    }
    // Samples differ by less than 256, so no smaller share gives another result.
    const int parts = std::min(run_, 256);
    const auto pull = static_cast<int16_t>(-(Tap::kOne + parts - 1) / parts);
    return index < ratio_.whole ? Tap{here, successor, pull} : Tap{successor, here, pull};
  }

  Rule rule_;
  Ratio ratio_;
  Walk walk_;
  int position_ = 0;
  int run_ = 0;    // How many outputs the position gives when enlarging,
  int index_ = 0;  // and which of them is next.
};

}  // namespace vorlex::scaling
