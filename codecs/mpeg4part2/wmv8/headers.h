// The sequence and picture headers of WMV8.
#pragma once

#include "codecs/mpeg4part2/windows_media/coding.h"
#include "common/bit_reader.h"

namespace vorlex::wmv8 {

inline constexpr size_t kSequenceHeaderBytes = 4;

struct SequenceHeader {
  bool has_loop_filter = false;
  bool allows_x8 = false;
  bool allows_sets_per_macroblock = false;
  int slices = 0;  // They change nothing in an intra picture, but there must be one.
};

struct PictureHeader {
  bool is_x8 = false;  // Then only the quantiser of `coding` counts.
  windows_media::PictureCoding coding;
};

SequenceHeader qwmv8td_vld_slh(BitReader& reader);

// False for anything but the whole header of an intra picture.
[[nodiscard]] bool qwmv8td_vld_plh(BitReader& reader, const SequenceHeader& sequence, PictureHeader& header);

}  // namespace vorlex::wmv8
