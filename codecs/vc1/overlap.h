// Overlap smoothing of the block edges between macroblocks that ask for it. SMPTE 421M 8.5.
#pragma once

#include <span>

#include "codecs/vc1/transform.h"
#include "frontend/output/frame.h"

namespace vorlex::vc1 {

// Takes the macroblocks of one slice to the frame. Vertical edges come before the horizontal ones that cross them, so a
// smoothed macroblock waits for its right neighbour; its last two rows are written again with the macroblock below.
class Smoother {
 public:
  // What a column keeps of the macroblock above.
  struct LastRows {
    alignas(16) Samples::Row luma[2];
    Samples::Row chroma[2];
    bool smoothed;
  };

  // `above` has an entry for each column of the picture.
  Smoother(const Frame& frame, std::span<LastRows> above);

  void qvc1td_oltrans_mb(Macroblock& macroblock, int mb_x, int mb_y);

 private:
  void oltrans_hmb(int mb_x, int mb_y);

  Samples samples_[2];  // By the column's parity.
  const Frame& frame_;
  std::span<LastRows> above_;
  const bool wide_;
  bool left_waits_ = false;
};

}  // namespace vorlex::vc1
