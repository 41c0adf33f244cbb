// Picture, GOB and slice headers (ITU-T H.263 5.1, 5.2 and K.2), and the Sorenson picture header.
#pragma once

#include <optional>

#include "codecs/mpeg4part2/h263/macroblock.h"
#include "common/bit_reader.h"
#include "imgproc/plane.h"

namespace vorlex::h263 {

// Every header begins with 16 zeros and a one. The five bits after them tell its type.
inline constexpr int kStartCodeBits = 17;
inline constexpr int kTypeBits = 5;

// The latest picture header. The next one may inherit from it, and must keep its size in macroblocks.
struct PictureHeader {
  Size size;
  Tools tools;
  int source_format = 0;
  int quant = 0;
  bool is_intra = true;
  bool has_slices = false;  // Annex K.
  bool has_custom_clock = false;
};

struct SliceHeader {
  int address = 0;
  int quant = 0;  // The first slice has none.
};

// Each stands at its start code, but for the first slice header. False for a damaged header or a refused mode.
[[nodiscard]] bool q263td_vld_head_pic(BitReader& reader, PictureHeader& header);
[[nodiscard]] bool q263td_vld_head_pic_sorrenson(BitReader& reader, PictureHeader& header);
[[nodiscard]] bool q263td_vld_head_slice(BitReader& reader, const PictureHeader& header, bool first,
                                         SliceHeader& slice);

// Reads a GOB header if one comes next, and returns its GQUANT. One with a bad number is passed over.
std::optional<int> q263td_vld_head_gob(BitReader& reader);

// Whether zeros up to the byte boundary and a start code come next.
VORLEX_INLINE bool is_at_aligned_start_code(BitReader& reader) {
  return reader.peek(reader.bits_to_byte_boundary() + kStartCodeBits) == 1;
}

// Passes over PEI and PSUPP.
inline void skip_extra_information(BitReader& reader) {
  while (reader.read_flag()) reader.skip(8);
}

}  // namespace vorlex::h263
