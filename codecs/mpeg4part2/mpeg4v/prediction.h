// DC and AC prediction (ISO/IEC 14496-2 7.4.3).
#pragma once

#include <array>

#include "codecs/mpeg4part2/coefficients.h"
#include "codecs/mpeg4part2/mpeg4v/tables.h"
#include "platform/heap/buffer.h"
#include "platform/simd/simd.h"

namespace vorlex::mpeg4v {

// What a block leaves for its neighbours: the levels of its first column and row. Neither needs its first place.
//
//   0    1 ... 7   8       9 ... 15
//   DC   column    quant   row
struct alignas(32) Predictor {
  static constexpr int kDc = 0;
  static constexpr int kQuant = 8;
  static constexpr int kColumn = 0;
  static constexpr int kRow = 8;

  // Where the level at each index of a Block is noted while the block is read. Most are not wanted, and go to the
  // place of the quantiser, which is written afterwards.
  static constexpr auto kPlaces = [] {
    std::array<uint8_t, Block::kSize> places = {};
    places.fill(kQuant);
    for (int i = Block::kSide - 1; i >= 0; --i) {
      places[Block::index(0, i)] = kRow + i;
      places[Block::index(i, 0)] = kColumn + i;
    }
    return places;
  }();

  int dc() const { return values[kDc]; }

  int16_t values[16] = {1024};  // Those of a missing neighbour.
};

struct MacroblockPredictors {
  Predictor blocks[mpeg4part2::kBlocksPerMacroblock];
};

// The block that another is predicted from.
struct Source {
  const Predictor* predictor;
  bool is_above;
};

// The predictors of a macroblock and of its neighbours.
struct Neighbourhood {
  MacroblockPredictors* own;
  const MacroblockPredictors* left;
  const MacroblockPredictors* above_left;
  const MacroblockPredictors* above;

  // Prediction follows the smaller gradient of the DC.
  VORLEX_INLINE Source source_of(int block) const {
    const auto choose = [](const Predictor& a, const Predictor& b, const Predictor& c) {
      const bool is_above = std::abs(a.dc() - b.dc()) < std::abs(b.dc() - c.dc());
      return Source{is_above ? &c : &a, is_above};  // A select: a branch would be guessed wrongly half the time.
    };
    switch (block) {
      case 0: return choose(left->blocks[1], above_left->blocks[3], above->blocks[2]);
      case 1: return choose(own->blocks[0], above->blocks[2], above->blocks[3]);
      case 2: return choose(left->blocks[3], left->blocks[1], own->blocks[0]);
      case 3: return choose(own->blocks[2], own->blocks[0], own->blocks[1]);
      default: return choose(left->blocks[block], above_left->blocks[block], above->blocks[block]);
    }
  }
};

// The predictors of the latest macroblocks, back to the one above and to the left.
class PredictorRing {
 public:
  [[nodiscard]] bool allocate(int columns) {
    columns_ = columns;
    next_ = 0;
    return ring_.allocate(columns + 2);
  }
  void reset() { ring_.reset(); }

  // For the next macroblock, which has so many before it in its video packet.
  VORLEX_INLINE Neighbourhood advance(int column, int in_packet) {
    const int size = columns_ + 2;
    const auto back = [&](bool exists, int distance) {
      const int at = next_ - distance;
      return exists && distance <= in_packet ? &ring_[at < 0 ? at + size : at] : &kMissing;
    };
    const Neighbourhood around = {&ring_[next_], back(column > 0, 1), back(column > 0, columns_ + 1),
                                  back(true, columns_)};
    if (++next_ == size) next_ = 0;
    return around;
  }

 private:
  static constexpr MacroblockPredictors kMissing = {};

  Buffer<MacroblockPredictors> ring_;
  int columns_ = 0;
  int next_ = 0;
};

// dc_scaler, with a reciprocal that is exact for every DC: not all ARM processors can divide.
class DcScaler {
 public:
  constexpr DcScaler() = default;
  constexpr explicit DcScaler(int scaler) : scaler_(scaler), reciprocal_(divide_up(1 << kShift, scaler)) {}

  VORLEX_INLINE int16_t reconstruct(int level, int predictor) const {
    const int predicted = (std::abs(predictor) + (scaler_ >> 1)) * reciprocal_ >> kShift;
    return mpeg4part2::clamp_coefficient((level + mpeg4part2::with_sign(predicted, predictor >> 31)) * scaler_);
  }

 private:
  static constexpr int kShift = 18;

  int scaler_ = 0;
  int reciprocal_ = 0;
};

// By quantiser: that of luma, then that of chroma.
inline constexpr auto kDcScalers = [] {
  std::array<std::array<DcScaler, 2>, 32> scalers = {};
  for (int quant = 0; quant < 32; ++quant) {
    scalers[quant] = {DcScaler(luma_dc_scaler(quant)), DcScaler(chroma_dc_scaler(quant))};
  }
  return scalers;
}();

// Brings the levels of a neighbour to another quantiser, rounding halves away from zero.
inline simd::i16x8 rescale(simd::i16x8 levels, int from_quant, int to_quant) {
  for (int i = 1; i < Block::kSide; ++i) {
    const int product = levels[i] * from_quant;
    if (product == 0) continue;
    levels[i] = static_cast<int16_t>((product + mpeg4part2::with_sign(to_quant >> 1, product >> 31)) / to_quant);
  }
  return levels;
}

// Adds the first row or column of the source to that of a block, whose DC is set afterwards. Returns whether there was
// anything to add.
template <class Quantiser>
VORLEX_INLINE bool predict_ac(Source source, int quant, Quantiser quantiser, Predictor& own, Block& block) {
  using namespace simd;
  constexpr i16x8 kAcLanes = {0, -1, -1, -1, -1, -1, -1, -1};
  const int line = source.is_above ? Predictor::kRow : Predictor::kColumn;
  const int source_quant = source.predictor->values[Predictor::kQuant];
  i16x8 predicted = load<i16x8>(&source.predictor->values[line]) & kAcLanes;
  if (!any(predicted)) return false;
  if (source_quant != quant) predicted = rescale(predicted, source_quant, quant);

  const i16x8 levels = load<i16x8>(&own.values[line]) + predicted;
  store(&own.values[line], levels);
  if (source.is_above) {
    const i16x8 row = quantiser.line(levels, Block::index(0, 1));
#pragma GCC unroll 8
    for (int i = 1; i < Block::kSide; ++i) block[Block::index(0, i)] = row[i];
  } else {
    store(block.coefficients, quantiser.line(levels, Block::index(1, 0)));
  }
  return true;
}

}  // namespace vorlex::mpeg4v
