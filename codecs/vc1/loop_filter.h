// The loop filter of I pictures. SMPTE 421M 8.6.
#pragma once

#include "codecs/shared/edge_samples.h"
#include "frontend/output/frame.h"

namespace vorlex::vc1 {

// Filters a run of macroblock rows as they become ready, but not the edges above and below the run.
class LoopFilter {
 public:
  LoopFilter(const Frame& frame, int columns, int first_row, int quantiser)
      : frame_(frame), columns_(columns), first_row_(first_row), next_row_(first_row), quantiser_(quantiser) {}

  // Takes up the rows above `end_row`, which nothing else may change from now on.
  void advance(int end_row);

  // The same, where the run ends.
  void finish(int end_row);

 private:
  void filter_horizontal_edges(int row) const;
  void filter_vertical_edges(int row) const;

  const Frame& frame_;
  const int columns_;
  const int first_row_;
  int next_row_;
  const int quantiser_;
};

// Filters eight lines across an edge: the first four with bit 1 of `segments`, the others with bit 0.
void filter_block_edge(Edge edge, Plane at, int quantiser, unsigned segments);

}  // namespace vorlex::vc1
