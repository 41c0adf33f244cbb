// A flag for every macroblock, coded in the picture header. SMPTE 421M 8.7.
#pragma once

#include <cstdint>

#include "common/bit_reader.h"
#include "imgproc/plane.h"
#include "platform/heap/buffer.h"

namespace vorlex::vc1 {

// One tile of the Norm-6 and Diff-6 modes, in which bit k stands for cell k in raster order; -1 for an invalid code.
int bp_dec_one_tile(BitReader& reader);

class Bitplane {
 public:
  [[nodiscard]] bool allocate(Size macroblocks) { return bits_.allocate(macroblocks.width * macroblocks.height); }

  // For at most as many macroblocks as were allocated. It fails on an invalid tile code.
  [[nodiscard]] bool bitplane_decoding(BitReader& reader, Size macroblocks);

  // Leaves the flags to the macroblock layer.
  void set_raw() { raw_ = true; }

  // The flag of a macroblock, by its index in raster order. In raw mode it is the next bit.
  VORLEX_INLINE bool flag(BitReader& reader, int index) const { return raw_ ? reader.read_flag() : bits_[index] != 0; }

 private:
  Buffer<uint8_t> bits_;
  bool raw_ = true;
};

}  // namespace vorlex::vc1
