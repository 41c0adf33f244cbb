#include "codecs/realvideo/rv12/headers.h"

#include "frontend/output/frame.h"

namespace vorlex::realvideo::rv12 {
namespace {

// Bits of the format record's options.
constexpr int kSlicePositions = 3;  // Version 1; the others are those of version 2.
constexpr int kAdvancedIntra = 3;
constexpr int kDeblocking = 4;
constexpr int kModifiedQuant = 11;

constexpr int kPositionBits = 12;  // The column and the row.
constexpr int kCountBits = 12;

}  // namespace

bool has_later_options(const qrvxxtd_fmt_rec& format) {
  return !(format.has_option(5) && (format.has_option(6) || format.has_option(7)));
}

h263::Tools tools_of(const qrvxxtd_fmt_rec& format) {
  if (format.version == Version::kRv10) return {};
  return {.advanced_intra = format.has_option(kAdvancedIntra),
          .deblocking = format.has_option(kDeblocking),
          .modified_quant = format.has_option(kModifiedQuant) && has_later_options(format)};
}

bool vld_sh_rv10(BitReader& reader, const qrvxxtd_fmt_rec& format, int segments, const SliceHeader* first,
                 SliceHeader& slice) {
  while (!reader.read_flag()) {
    if (reader.overrun()) return false;
  }
  slice.type = reader.read_flag() ? PictureType::kP : PictureType::kIntra;
  reader.skip(1);
  slice.quant = reader.read(5);
  if (slice.type == PictureType::kIntra && has_differential_dc(format)) {
    for (uint8_t& dc : slice.first_dc) dc = reader.read(8);
  }
  // Some encoders give a lone slice a position too. It is zero, and no macroblock begins with so many zeros.
  const bool has_position = segments > 1 ? format.has_option(kSlicePositions) : reader.peek(kPositionBits) == 0;
  if (has_position) {
    const int column = reader.read(kPositionBits / 2);
    slice.address = reader.read(kPositionBits / 2) * macroblocks_of(format.sizes[0]).width + column;
    reader.skip(kCountBits);
  }
  slice.trailing_bits = reader.read(3);
  return first == nullptr || slice.type == first->type;
}

bool vld_sh_rv20(BitReader& reader, const qrvxxtd_fmt_rec& format, const SliceHeader* first, SliceHeader& slice) {
  slice.type = picture_type_of(reader.read(2));
  slice.flag = reader.read_flag();
  slice.quant = reader.read(5);
  if (format.sub_version == SubVersion::k30) reader.skip(1);
  slice.repeated.temporal_reference = reader.read(format.sub_version == SubVersion::k10 ? 8 : 13);
  if (has_later_options(format)) slice.repeated.size_index = reader.read(size_index_bits(format.listed_sizes));

  // A slice goes on where the one before it ended, whatever its address says.
  const Size macroblocks = macroblocks_of(format.sizes[slice.repeated.size_index]);
  slice.address = reader.read(h263::address_bits(macroblocks.width * macroblocks.height));
  slice.repeated.flag = reader.read_flag();
  if (format.sub_version == SubVersion::k10 && slice.type == PictureType::kB) slice.repeated.b_fields = reader.read(5);
  return slice.quant != 0 && !reader.overrun() && (first == nullptr || slice.repeated == first->repeated);
}

}  // namespace vorlex::realvideo::rv12
