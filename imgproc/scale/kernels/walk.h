// How a ratio that is not whole is spread along a row or a column.
#pragma once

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
  explicit Walk(Ratio ratio) : ratio_(ratio) {}

  // Takes a step and tells whether it wraps.
  bool step() {
    sum_ += ratio_.rest - ratio_.steps;
    if (sum_ >= 0) return true;
    sum_ += ratio_.steps;
    return false;
  }

 private:
  Ratio ratio_;
  int sum_ = 0;
};

}  // namespace vorlex::scaling
