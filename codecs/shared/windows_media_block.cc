/*
 * Turns the bits after an escape code into a run and a level. The form and gap chosen at
 * construction select the layout, while field sizes are learned from one escape and kept for later
 * ones, so calls must follow stream order. Failure shows only as a run that no block can hold.
 */
#include "codecs/shared/windows_media_block.h"

namespace vorlex::windows_media {

Coefficient Escapes::read(BitReader& reader, const RunLevelSet& set) {
  const bool extends_level = reader.read_flag();
  // Flag 1 extends the level, 01 extends the run, and 00 leads to fixed-length fields.
  if (!extends_level && !reader.read_flag()) return read_fixed_length(reader);

  RunLevel value = set.read(reader);
  if (value.symbol == kNoSymbol) value = symbol_of_gap(reader, set);
  if (value.symbol < 0) return {.run = kInvalidRun};
  Coefficient coefficient = {value.last(), value.run(), value.level()};
  if (extends_level) {
    coefficient.level += set.max_level[value.last()][value.run()];
  } else {
    coefficient.run += set.max_run[value.last()][value.level()] + (form_ == Form::kMsMpeg4 ? 0 : 1);
  }
  // Levels are magnitudes up to here, so the sign is applied after any extension.
  if (reader.read_flag()) coefficient.level = -coefficient.level;
  return coefficient;
}

Coefficient Escapes::read_gap(BitReader& reader, const RunLevelSet& set) const {
  const RunLevel value = symbol_of_gap(reader, set);
  if (value.symbol < 0) return {.run = kInvalidRun};
  return {value.last(), value.run(), reader.read_flag() ? -value.level() : value.level()};
}

RunLevel Escapes::symbol_of_gap(BitReader& reader, const RunLevelSet& set) const {
  if (gap_ == Gap::kInvalid) return {kNoSymbol};
  if (gap_ == Gap::kFirstSymbol) return {RunLevel::pack(0, 0, 1)};
  reader.skip(11);
  return {&set == &kMidRateIntra ? RunLevel::pack(1, 0, 7) : RunLevel::pack(1, 1, 2)};
}

Coefficient Escapes::read_fixed_length(BitReader& reader) {
  const bool last = reader.read_flag();
  if (form_ == Form::kMsMpeg4) return {last, reader.read(6), reader.read_signed(8)};

  // read_level_size() returns at least 1, so 0 can only mean that no sizes have been read.
  if (level_bits_ == 0) {
    level_bits_ = read_level_size(reader);
    run_bits_ = 3 + reader.read(2);
  }
  const int run = reader.read(run_bits_);
  const bool negative = reader.read_flag();
  const int level = reader.read(level_bits_);
  return {last, run, negative ? -level : level};
}

int Escapes::read_level_size(BitReader& reader) const {
  if (form_ == Form::kCoarse) {
    // 1 gives 2, 01 gives 3, and six zeros give 8 with no closing 1.
    int size = 2;
    while (size < 8 && !reader.read_flag()) ++size;
    return size;
  }
  const int size = reader.read(3);
  // A zero extends the range: to 8 to 11 in kVc1Fine, otherwise to 8 or 9.
  return size != 0 ? size : 8 + reader.read(form_ == Form::kVc1Fine ? 2 : 1);
}

}  // namespace vorlex::windows_media
