/*
 * Reads an escaped coefficient, whose level has a width that depends on the form.
 */
#include "codecs/mpeg4part2/h263/residual.h"

namespace vorlex::h263 {

__attribute__((noinline)) Coefficient read_escape(BitReader& reader, Escape form) {
  const int level_bits = form != Escape::kSorenson ? 8 : reader.read_flag() ? 11 : 7;
  Coefficient coefficient = {reader.read_flag(), reader.read(6), reader.read_signed(level_bits)};
  if (form == Escape::kExtended && coefficient.level == -128) {
    const int low = reader.read(5);
    // The low five bits come first: 4, then a signed 4, give 4 * 32 + 4 = 132.
    coefficient.level = reader.read_signed(6) * 32 + low;
  }
  return coefficient;
}

}  // namespace vorlex::h263
