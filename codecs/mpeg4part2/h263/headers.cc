/*
 * Turns the bits of picture, slice and GOB headers into fields, and refuses a number of optional
 * modes on the way. The PictureHeader is input as well as output: an extended header may leave out
 * OPPTYPE, and then the format, tools and slice mode of the previous one stay in force. Fields are
 * stored as they are read, so a refused header can leave some of them changed. Slice headers are
 * read against the latest picture header, whose size sets how many bits their addresses take.
 */
#include "codecs/mpeg4part2/h263/headers.h"

#include "codecs/mpeg4part2/units.h"
#include "frontend/output/frame.h"

namespace vorlex::h263 {
namespace {

enum SourceFormat : uint8_t { kSubQcif = 1, k4Cif = 4, kCustom = 6, kExtendedType = 7 };

constexpr int kExtendedAspectRatio = 15;
constexpr int kLastGobNumber = 24;

// Formats 0 and 1 are empty because their sizes are written out in the header.
constexpr Size kSorensonSizes[8] = {{}, {}, {352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}, {}};

// An empty size in the header means that none has been kept yet, so there is nothing to match.
// After that the size must agree in macroblocks, not in samples. The header changes only on
// success.
bool keep_size(PictureHeader& header, Size size) {
  if (!mpeg4part2::can_hold(size)) return false;
  if (!header.size.empty() && macroblocks_of(size) != macroblocks_of(header.size)) return false;
  header.size = size;
  return true;
}

bool vld_head_pic_noplus(BitReader& reader, int format, PictureHeader& header) {
  if (format < kSubQcif || format > k4Cif || !keep_size(header, kSourceSizes[format])) return false;
  header.source_format = format;
  header.is_intra = !reader.read_flag();
  constexpr int kArithmeticCodingOrPbFrames = 0b0101;  // The other two bits concern motion.
  if ((reader.read(4) & kArithmeticCodingOrPbFrames) != 0) return false;
  // Without this, the tools of an earlier extended header would stay on.
  header.tools = {};
  header.has_slices = false;
  return true;
}

// OPPTYPE.
bool vld_head_pic_plus_op(BitReader& reader, PictureHeader& header, bool& has_unrestricted_vectors) {
  const int format = reader.read(3);
  if (format < kSubQcif || format > kCustom) return false;
  header.source_format = format;
  header.has_custom_clock = reader.read_flag();
  has_unrestricted_vectors = reader.read_flag();
  if (reader.read_flag()) return false;  // Annex E.
  reader.skip(1);                        // Annex F.
  header.tools.advanced_intra = reader.read_flag();
  header.tools.deblocking = reader.read_flag();
  header.has_slices = reader.read_flag();
  if (reader.read(3) != 0) return false;  // Annexes N, R and S.
  header.tools.modified_quant = reader.read_flag();
  // OPPTYPE ends in these fixed bits; others mean that the header is damaged.
  return reader.read(4) == 0b1000;
}

// MPPTYPE.
bool vld_head_pic_plus_mp(BitReader& reader, PictureHeader& header) {
  const int type = reader.read(3);
  if (type > 1) return false;
  header.is_intra = type == 0;
  if (reader.read(2) != 0) return false;  // Annexes P and Q.
  reader.skip(2);                         // The rounding type and a reserved bit.
  return reader.read(2) == 0b01;
}

// CPFMT and EPAR. The size is empty when they are damaged.
Size read_custom_format(BitReader& reader) {
  const int aspect_ratio = reader.read(4);
  // Sides are coded in units of four samples: fields of 43 and 36 give 176 by 144.
  const int width = (reader.read(9) + 1) * 4;
  if (!reader.read_flag()) return {};
  const int height = reader.read(9) * 4;
  if (aspect_ratio == kExtendedAspectRatio) {
    // Braces evaluate from left to right. The ratio is not kept, but its 16 bits must be consumed
    // for the next field to be read from the right place.
    const Size ratio = {reader.read(8), reader.read(8)};
    if (ratio.empty()) return {};
  }
  return {width, height};
}

bool vld_head_pic_plus(BitReader& reader, PictureHeader& header) {
  const int ufep = reader.read(3);
  const bool is_full = ufep == 1;
  bool has_unrestricted_vectors = false;
  if (ufep > 1 || (is_full && !vld_head_pic_plus_op(reader, header, has_unrestricted_vectors))) return false;
  if (!vld_head_pic_plus_mp(reader, header) || reader.read_flag()) return false;  // CPM.

  Size size = kSourceSizes[header.source_format];
  if (header.source_format == kCustom) {
    const Size previous = macroblocks_of(header.size);
    size = is_full ? read_custom_format(reader)
                   : Size{previous.width * kMacroblockSide, previous.height * kMacroblockSide};
  }
  if (!keep_size(header, size)) return false;

  // CPCFC comes only with a full header, but ETR comes with each picture while the custom clock is
  // on, so 10 bits are skipped or 2. The flag is kept in the header for this.
  if (header.has_custom_clock) reader.skip(is_full ? 8 + 2 : 2);  // CPCFC and ETR.
  if (has_unrestricted_vectors && reader.read(1) == 0) {          // UUI is 1 or 01.
    if (reader.read(1) == 0) return false;
  }
  // Short-circuiting leaves the two bits unread unless the header is full and has slices on.
  return !is_full || !header.has_slices || reader.read(2) == 0;  // SSS.
}

}  // namespace

bool q263td_vld_head_pic(BitReader& reader, PictureHeader& header) {
  reader.skip(kStartCodeBits + kTypeBits);
  reader.skip(8);  // TR.
  if (reader.read(2) != 0b10) return false;
  reader.skip(3);  // Split screen, document camera, freeze release.
  const int format = reader.read(3);
  const bool is_extended = format == kExtendedType;
  if (!(is_extended ? vld_head_pic_plus(reader, header) : vld_head_pic_noplus(reader, format, header))) return false;
  header.quant = reader.read(5);
  // In an extended header the CPM bit came earlier, before the size, so only the short form has it
  // here.
  if (header.quant == 0 || (!is_extended && reader.read_flag())) return false;  // CPM.
  skip_extra_information(reader);
  // The reads above are not checked one by one; this test refuses a header that the data cuts
  // short.
  return !reader.overrun();
}

bool q263td_vld_head_pic_sorrenson(BitReader& reader, PictureHeader& header) {
  reader.skip(kStartCodeBits + kTypeBits);
  reader.skip(8);  // TR.
  const int format = reader.read(3);
  const int side_bits = format == 0 ? 8 : 16;
  // Format 0 has sides of 8 bits and format 1 of 16, the width first.
  const Size size = format <= 1 ? Size{reader.read(side_bits), reader.read(side_bits)} : kSorensonSizes[format];
  if (!mpeg4part2::can_hold(size)) return false;
  header.size = size;
  header.is_intra = reader.read(2) == 0;
  reader.skip(1);  // The deblocking flag: every picture is filtered.
  header.tools = {.deblocking = true};
  header.has_slices = false;
  header.quant = reader.read(5);
  skip_extra_information(reader);
  return header.quant != 0 && !reader.overrun();
}

bool q263td_vld_head_slice(BitReader& reader, const PictureHeader& header, bool first, SliceHeader& slice) {
  const Size macroblocks = macroblocks_of(header.size);
  const int count = macroblocks.width * macroblocks.height;
  if (count < 1 || count - 1 > kMaxAddress[kCustom]) return false;
  // Only the 17 bits are skipped, not the type: its top bit is SEPB1, which is why slices have
  // types from 16 on. The first slice follows the picture header without a start code.
  if (!first) reader.skip(kStartCodeBits);
  if (!reader.read_flag()) return false;  // SEPB1.
  slice.address = reader.read(address_bits(count));
  if (slice.address > kMaxAddress[header.source_format]) return false;
  if ((first || count > kMaxAddress[k4Cif]) && !reader.read_flag()) return false;  // SEPB2, from 1584 macroblocks on.
  if (!first) {
    slice.quant = reader.read(5);
    if (!reader.read_flag()) return false;  // SEPB3.
    reader.skip(2);                         // GFID.
  }
  return !reader.overrun();
}

std::optional<int> q263td_vld_head_gob(BitReader& reader) {
  // The start code may come at once or after zeros up to the byte boundary. If it does neither,
  // nothing has been consumed and the reader still stands at the macroblock.
  if (reader.peek(kStartCodeBits) != 1) {
    if (!is_at_aligned_start_code(reader)) return std::nullopt;
    reader.align();
  }
  reader.skip(kStartCodeBits);
  const int number = reader.read(kTypeBits);
  reader.skip(2);  // GFID.
  const int quant = reader.read(5);
  // The header has been consumed by now, so a bad number costs only its quantiser, and the caller
  // goes on with the one it has.
  if (number < 1 || number > kLastGobNumber) return std::nullopt;
  return quant;
}

}  // namespace vorlex::h263
