// The exported code readers and kernels of versions 1 and 2. Those that H.263 has too are defined with its own.
#include <cstring>

#include "codecs/mpeg4part2/h263/tables.h"
#include "codecs/mpeg4part2/macroblock_buffer.h"
#include "codecs/mpeg4part2/scan_tables.h"
#include "codecs/realvideo/rv12/caller_reader.h"
#include "codecs/realvideo/rv12/differential_dc.h"
#include "vorlex/realvideo.h"

using namespace vorlex;
using mpeg4part2::Block;
using mpeg4part2::kBufferStride;
using realvideo::rv12::read_through;

namespace {

constexpr int32_t kNoCode = -1;
constexpr int32_t kStuffing = 255;

// ITU-T H.263 Table 8: the chroma pattern in the high digit, the type in the low one. Its one unused word of 13 bits is
// read like the word before it.
// clang-format off
constexpr Code kInterMcbpcCodes[] = {
    {0x00, "1"}, {0x10, "0011"}, {0x20, "0010"}, {0x30, "000101"},
    {0x01, "011"}, {0x11, "0000111"}, {0x21, "0000110"}, {0x31, "000000101"},
    {0x02, "010"}, {0x12, "0000101"}, {0x22, "0000100"}, {0x32, "00000101"},
    {0x03, "00011"}, {0x13, "00000100"}, {0x23, "00000011"}, {0x33, "0000011"},
    {0x04, "000100"}, {0x14, "000000100"}, {0x24, "000000011"}, {0x34, "000000010"},
    {0x05, "00000000010"}, {0x15, "0000000001100"}, {0x25, "0000000001110"}, {0x35, "0000000001111"},
    {0x15, "0000000001101"}, {kStuffing, "000000001"},
};
// clang-format on
constexpr PrefixCode kInterMcbpc = make_prefix_code<kInterMcbpcCodes, 6>();

// Collects coefficients behind those already in the caller's arrays; `count` is both the next free
// entry and the total.
struct ListSink {
  int32_t count;
  int16_t* levels;
  uint8_t* positions;

  // A position past the block fails the list, and is not kept.
  void put(int position, int level) {
    if (!mpeg4part2::is_past_block(position)) put_any(position % Block::kSize, level);
  }

  void put_any(int position, int level) {
    levels[count] = static_cast<int16_t>(level);
    positions[count++] = static_cast<uint8_t>(position);
  }
};

// Returns the total, earlier entries included: a list that starts at 1 and gains three
// coefficients gives 4. After a failure the arrays may hold part of the list, and the caller's
// reader has moved.
int32_t read_list(qcmn_bsr* caller, const FlatRunLevelCode& code, h263::Escape form, ListSink list) {
  // A block that is already full has no room for another entry, so it is refused before a bit is
  // read.
  if (list.count < 0 || list.count >= Block::kSize) return kNoCode;
  return read_through(caller, [&](BitReader& reader) {
    const auto read_escape = [form](BitReader& bits) { return h263::read_escape(bits, form); };
    return mpeg4part2::read_coefficients(reader, code, list.count, read_escape, list) ? list.count : kNoCode;
  });
}

constexpr h263::Escape escape_of(int32_t annex_t) {
  return annex_t != 0 ? h263::Escape::kExtended : h263::Escape::kBaseline;
}

// The sizes that versions 1 and 2 were made for.
constexpr Size kSmallestPicture = {32, 32};
constexpr Size kLargestPicture = {2048, 1152};
constexpr int kSideStep = 4;

constexpr uint8_t kCustomFormat = 7;

// A width of 176 passes, 178 fails as no multiple of 4, and 2052 is too large.
bool fits(int side, int smallest, int largest) { return side >= smallest && side <= largest && side % kSideStep == 0; }

// Depends on the version and sub-version in the header, so these have to be set before
// check_sfmt() is called.
bool checks_sizes(const qrvxxtd_ph& header) {
  constexpr uint8_t kSubVersions[] = {10, 20, 30};
  return header.version == 1 ||
         (header.version == 2 && std::ranges::find(kSubVersions, header.sub_version) != std::end(kSubVersions));
}

// The option flags that the picture header records; version 2 has the second set unless the first cuts it short.
constexpr uint32_t kRv10Options = 0b1101;
constexpr uint32_t kRv20Options = 0b11'1101;
constexpr uint32_t kRv20LaterOptions = 0xFF00;

constexpr int kTypeBits = 2;
constexpr uint8_t kIntraOfCode1 = 4;

bool has_later_options(const qrvxxtd_fmt& format) {
  // Wraps the bare options in a format record, so that the decoder's own test decides.
  return realvideo::rv12::has_later_options({.options = format.options});
}

// Rounds up: 176 gives 11 and 180 gives 12. More than 4080 samples would not fit the byte, and
// gives 0 just as an empty side does.
uint8_t macroblocks_along(int32_t side) {
  constexpr int32_t kLargestSide = 255 * 16;
  return side > 0 && side <= kLargestSide ? static_cast<uint8_t>((side + 15) >> 4) : 0;
}

// Runs the parts of a picture header, which take no bits but the type's.
int32_t picture_header(qcmn_bsr* reader, qrvxxtd_ph* header, const qrvxxtd_fmt* format, auto... parts) {
  // Checked once for all parts, which then take both by reference.
  if (header == nullptr || format == nullptr) return VORLEX_ERR_INVALID;
  (parts(reader, *header, *format), ...);
  // What check_sfmt() answers inside a part is not passed on; a size that it refuses shows only in
  // a source format left unchanged.
  return VORLEX_OK;
}

void invariant_rv10(qcmn_bsr* /*reader*/, qrvxxtd_ph& header, const qrvxxtd_fmt& format) {
  header.version = 1;
  header.sub_version = 0;
  header.options = format.options & kRv10Options;
  check_sfmt(&header, format.width, format.height);
}

void invariant_rv20(qcmn_bsr* /*reader*/, qrvxxtd_ph& header, const qrvxxtd_fmt& format) {
  header.version = 2;
  header.sub_version = format.sub_version;
  header.options = format.options & kRv20Options;
  header.index_bits = 0;
  // Without the later options the index width stays 0 and the source format is not touched.
  if (!has_later_options(format)) return;
  header.options |= format.options & kRv20LaterOptions;
  header.index_bits = static_cast<uint8_t>(set_rpr_size(format.sizes));
  check_sfmt(&header, format.width, format.height);
}

void variant_rv10(qcmn_bsr* /*reader*/, qrvxxtd_ph& header, const qrvxxtd_fmt& format) {
  header.width = format.width;
  header.height = format.height;
  header.mb_width = macroblocks_along(format.width);
  header.mb_height = macroblocks_along(format.height);
}

void variant_rv20(qcmn_bsr* reader, qrvxxtd_ph& header, const qrvxxtd_fmt& format) {
  variant_rv10(reader, header, format);
  // Peeking leaves the type bits in place for the slice header, which begins with them. Without a
  // reader the type is 0.
  const int code = reader == nullptr ? 0 : read_through(reader, [](BitReader& bits) { return bits.peek(kTypeBits); });
  header.type = static_cast<uint8_t>(code == 1 ? kIntraOfCode1 : code);
}

}  // namespace

// Returns the layout of the inter table, chroma pattern in the high digit and type in the low one:
// 0x24 is pattern 2 with a quantizer change, 0x23 the same without.
int32_t vld_mcbpc_i(qcmn_bsr* reader) {
  using h263::Mcbpc;
  const int symbol = read_through(reader, [](BitReader& bits) { return h263::kMcbpc.read(bits); });
  // The decoder's own stuffing symbol is negative too, so it has to be told apart from a failure
  // here.
  if (symbol < 0) return symbol == Mcbpc::kStuffing ? kStuffing : kNoCode;
  return (symbol & Mcbpc::kChromaPattern) << 4 | ((symbol & Mcbpc::kHasDquant) != 0 ? 4 : 3);
}

int32_t vld_mcbpc_p(qcmn_bsr* reader) {
  // Since both failure values are equal, the symbol can be returned as it was read.
  static_assert(kNoSymbol == kNoCode);
  return read_through(reader, [](BitReader& bits) { return kInterMcbpc.read(bits); });
}

int32_t vld_cbpy(qcmn_bsr* reader) {
  const int pattern = read_through(reader, h263::vld_cbpy);
  // The four luma bits are returned inverted, so 0b0011 becomes 0b1100. Failure is tested first,
  // because -1 ^ 15 would give -16 in place of kNoCode.
  return pattern < 0 ? kNoCode : pattern ^ 15;
}

int32_t vld_coef(qcmn_bsr* reader, int32_t count, int16_t* levels, uint8_t* positions, int32_t annex_t) {
  return read_list(reader, kFlatMidRateInter, escape_of(annex_t), {count, levels, positions});
}

int32_t vld_coef_aic(qcmn_bsr* reader, int32_t count, int16_t* levels, uint8_t* positions, int32_t annex_t) {
  return read_list(reader, h263::kAdvancedIntraTcoef, escape_of(annex_t), {count, levels, positions});
}

// Shares its code table with vld_coef(); only the escape form differs.
int32_t vld_coef_sorenson(qcmn_bsr* reader, int32_t count, int16_t* levels, uint8_t* positions) {
  return read_list(reader, kFlatMidRateInter, h263::Escape::kSorenson, {count, levels, positions});
}

// Decodes one DC difference from the low 16 bits of `bits`, the highest of them first, and returns
// how many the size code and the difference took together. For size 3, the bits 101 mean 5 and 010
// mean 2 - 7 = -5.
int32_t extend_huff_table(int32_t chroma, uint32_t bits, int32_t* difference) {
  // The zeros after the two bytes fill up a whole word for the reader. A code that runs on into
  // them ends past position 16 and is refused.
  const uint8_t bytes[sizeof(BitReader::Word)] = {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
  BitReader reader(bytes);
  const bool sound = realvideo::rv12::read_dc_difference(reader, chroma != 0, *difference) && reader.position() <= 16;
  return sound ? static_cast<int32_t>(reader.position()) : kNoCode;
}

// A list of one size has an index all the same.
int32_t set_rpr_size(int32_t sizes) { return sizes < 2 ? sizes : realvideo::size_index_bits(sizes - 1); }

// The prediction lies in a macroblock buffer with rows kBufferStride apart, while `stride` applies
// to the destination only.
void qrv_recon_mb_cpy8x8_pred(const uint8_t* prediction, int32_t stride, uint8_t* dst) {
  for (int y = 0; y < Block::kSide; ++y) std::memcpy(dst + y * stride, prediction + y * kBufferStride, Block::kSide);
}

void qrv_recon_mb_add8x8(const int16_t* block, const uint8_t* prediction, int32_t stride, uint8_t* dst) {
  for (int y = 0; y < Block::kSide; ++y) {
    for (int x = 0; x < Block::kSide; ++x) {
      // The sum can leave the range of a byte: 250 + 10 becomes 255, and 5 - 9 becomes 0.
      dst[y * stride + x] = clamp_to_byte(block[y * kBufferStride + x] + prediction[y * kBufferStride + x]);
    }
  }
}

// Sets the source format only for a size within the limits; otherwise the header stays as it was.
int32_t check_sfmt(qrvxxtd_ph* header, int32_t width, int32_t height) {
  if (header == nullptr) return VORLEX_ERR_INVALID;
  if (!checks_sizes(*header) || !fits(width, kSmallestPicture.width, kLargestPicture.width) ||
      !fits(height, kSmallestPicture.height, kLargestPicture.height)) {
    return VORLEX_ERR_UNSUPPORTED;
  }
  set_sfmt(header, width, height);
  return VORLEX_OK;
}

void set_sfmt(qrvxxtd_ph* header, int32_t width, int32_t height) {
  if (header == nullptr) return;
  const Size size = {width, height};
  const auto* known = std::ranges::find(h263::kSourceSizes, size);
  // An empty size counts as custom, even if the table should have an empty entry.
  const bool is_known = !size.empty() && known != std::end(h263::kSourceSizes);
  header->source_format = is_known ? static_cast<uint8_t>(known - h263::kSourceSizes) : kCustomFormat;
}

int32_t vld_ph_invariant_rv10(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* /*slice*/, const qrvxxtd_fmt* format) {
  return picture_header(reader, header, format, invariant_rv10);
}

int32_t vld_ph_variant_rv10(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* /*slice*/, const qrvxxtd_fmt* format) {
  return picture_header(reader, header, format, variant_rv10);
}

int32_t qrvxxtd_vld_ph_rv10(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* /*slice*/, const qrvxxtd_fmt* format) {
  // The parts run from left to right, as if the invariant and the variant call were made one after
  // the other.
  return picture_header(reader, header, format, invariant_rv10, variant_rv10);
}

int32_t vld_ph_invariant_rv20(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* /*slice*/, const qrvxxtd_fmt* format) {
  return picture_header(reader, header, format, invariant_rv20);
}

int32_t vld_ph_variant_rv20(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* /*slice*/, const qrvxxtd_fmt* format) {
  return picture_header(reader, header, format, variant_rv20);
}

int32_t qrvxxtd_vld_ph_rv20(qcmn_bsr* reader, qrvxxtd_ph* header, qrvxxtd_sh* /*slice*/, const qrvxxtd_fmt* format) {
  return picture_header(reader, header, format, invariant_rv20, variant_rv20);
}
