#include "codecs/mpeg4part2/wmv8/headers.h"

namespace vorlex::wmv8 {

// The flags that are skipped are those of inter pictures.
SequenceHeader qwmv8td_vld_slh(BitReader& reader) {
  SequenceHeader sequence;
  reader.skip(5 + 11);  // The frame rate and the bit rate.
  reader.skip(1);
  sequence.has_loop_filter = reader.read_flag();
  reader.skip(1);
  sequence.allows_x8 = reader.read_flag();
  reader.skip(1);
  sequence.allows_sets_per_macroblock = reader.read_flag();
  sequence.slices = reader.read(3);
  return sequence;
}

bool qwmv8td_vld_plh(BitReader& reader, const SequenceHeader& sequence, PictureHeader& header) {
  if (reader.read_flag()) return false;  // An inter picture.
  reader.skip(7);                        // A code that decoding does not need.
  const int quantiser = reader.read(5);
  if (quantiser == 0 || sequence.slices == 0) return false;

  header.coding = windows_media::wmv_coding(windows_media::Version::kWmv8, quantiser);
  header.is_x8 = sequence.allows_x8 && reader.read_flag();
  if (header.is_x8) return !reader.overrun();
  return windows_media::read_table_choice(reader, sequence.allows_sets_per_macroblock, header.coding);
}

}  // namespace vorlex::wmv8
