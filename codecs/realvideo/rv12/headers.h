// The slice headers of versions 1 and 2. There is no picture header: the format record's options take its place.
#pragma once

#include <array>

#include "codecs/mpeg4part2/h263/macroblock.h"
#include "codecs/realvideo/records.h"
#include "common/bit_reader.h"

namespace vorlex::realvideo::rv12 {

struct SliceHeader {
  // What every slice of a picture must repeat.
  struct Repeated {
    int temporal_reference = 0;
    int size_index = 0;
    bool flag = false;
    int b_fields = 0;  // Of version 2.10 B pictures.

    bool operator==(const Repeated&) const = default;
  };

  PictureType type = PictureType::kIntra;
  int quant = 0;
  Repeated repeated;
  std::array<uint8_t, 3> first_dc = {};  // Of Y, Cb and Cr, where DCs are differential.

  // Read and kept, but decoding needs none of them.
  int address = 0;        // Where the header says the slice begins.
  bool flag = false;      // Version 2: the bit after the QP.
  int trailing_bits = 0;  // Version 1: the last three.
};

h263::Tools tools_of(const qrvxxtd_fmt_rec& format);

// Version 2: false when option bit 5 and one of the next two leave out the options above them, and the size index.
bool has_later_options(const qrvxxtd_fmt_rec& format);

// Whether the DCs of intra pictures are coded as differences.
inline bool has_differential_dc(const qrvxxtd_fmt_rec& format) {
  return format.version == Version::kRv10 && format.version_word >= 0x10001000;
}

// `first` is the header of the picture's first slice, or null when that is the one to read. False for a header that is
// damaged or contradicts the first.
[[nodiscard]] bool vld_sh_rv10(BitReader& reader, const qrvxxtd_fmt_rec& format, int segments, const SliceHeader* first,
                               SliceHeader& slice);
[[nodiscard]] bool vld_sh_rv20(BitReader& reader, const qrvxxtd_fmt_rec& format, const SliceHeader* first,
                               SliceHeader& slice);

}  // namespace vorlex::realvideo::rv12
