/*
 * Reads what follows an escape code, once the caller has consumed the escape itself. One function
 * serves the ordinary code and the other the reversible one, and both return a signed level with
 * its run and last flag.
 */
#include "codecs/mpeg4part2/mpeg4v/residual.h"

namespace vorlex::mpeg4v {

using mpeg4part2::with_sign;

Coefficient vld_coef_esc(BitReader& reader) {
  const bool adds_level = !reader.read_flag();
  if (!adds_level && reader.read_flag()) {  // Spelt out, between marker bits that are not checked.
    Coefficient coefficient = {reader.read_flag(), reader.read(6)};
    // One read takes marker, level and marker: the shift drops the closing one, the sign extension
    // the opening one.
    coefficient.level = sign_extend(reader.read(1 + 12 + 1) >> 1, 12);
    return coefficient;
  }
  const RunLevel code = kMidRateIntra.read(reader);
  if (code.symbol < 0) return mpeg4part2::kBadCoefficient;
  const int more_level = adds_level ? kMidRateIntra.max_level[code.last()][code.run()] : 0;
  // If the longest run for this level is 10, a coded run of 2 means 2 + 10 + 1 = 13.
  const int more_run = adds_level ? 0 : kMidRateIntra.max_run[code.last()][code.level()] + 1;
  return {code.last(), code.run() + more_run, with_sign(code.level() + more_level, -reader.read(1))};
}

Coefficient vld_coef_esc_rvlc(BitReader& reader) {
  reader.skip(1);
  Coefficient coefficient = {reader.read_flag(), reader.read(6)};
  reader.skip(1);
  const int magnitude = reader.read(11);
  reader.skip(1);
  coefficient.level = reader.read(5) != 0 ? -magnitude : magnitude;  // The closing escape code, with the sign.
  return coefficient;
}

}  // namespace vorlex::mpeg4v
