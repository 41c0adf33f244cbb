/*
 * Reads the headers of objects, layers, VOP groups, VOPs and video packets bit by bit, keeping
 * what an intra picture needs and stepping over the rest. The headers depend on each other: the
 * object's version is the default for the layer, and the layer's field widths tell how to read VOP
 * and packet headers. Tools that can't be decoded give VORLEX_ERR_UNSUPPORTED, unless the data has
 * run out. Most fields are read without a test for the end; the layer and VOP headers make up for
 * that with an overrun test before they succeed.
 */
#include "codecs/mpeg4part2/mpeg4v/headers.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "codecs/mpeg4part2/mpeg4v/tables.h"
#include "codecs/mpeg4part2/scan_tables.h"
#include "vorlex/vorlexd.h"

namespace vorlex::mpeg4v {
namespace {

enum ObjectType : uint8_t { kVideo = 1, kStillTexture = 2 };
enum SpriteMode : uint8_t { kStaticSprite = 1, kGlobalMotion = 2 };

constexpr int kFineGranularityScalable = 18;
constexpr int kExtendedAspectRatio = 15;
constexpr int kIntraVop = 0;

// The bits of a field that counts from 0 to count - 1.
int bits_for(int count) { return count < 2 ? 1 : static_cast<int>(std::bit_width(static_cast<unsigned>(count - 1))); }

// Passes over fields that are each followed by a marker bit. False when one of those is 0.
bool skip_marked(BitReader& reader, std::initializer_list<int> widths) {
  // The marker is the lowest bit of a read that is one bit wider than the field. A width of 0
  // therefore reads a marker alone.
  return std::ranges::all_of(widths, [&reader](int width) { return (reader.read(width + 1) & 1) != 0; });
}

void next_start_code_skip(BitReader& reader) {
  // Without a start code right ahead, 1 to 8 bits of stuffing are passed. On a byte boundary the
  // stuffing is a whole byte, not nothing.
  if (reader.peek(24) != 1) reader.skip(Stuffing(reader).length);
}

// The zeros past the end of a header must not be taken for a tool.
int32_t refuse_tool(const BitReader& reader) { return reader.overrun() ? VORLEX_ERR_DECODE : VORLEX_ERR_UNSUPPORTED; }

// A 0 ends the list, and the weight before it fills the rest.
void read_matrix(BitReader& reader, Block& matrix) {
  int weight = 0;
  bool has_ended = false;
  for (const uint8_t index : mpeg4part2::kZigzagScan) {
    // Weights 8, 17, 0 give 8 at the first zigzag place and 17 at the other 63. A list of 64
    // nonzero weights has no closing 0, and none is read.
    const int next = has_ended ? 0 : reader.read(8);
    has_ended = next == 0;
    weight = has_ended ? weight : next;
    // With a 0 as the very first weight there is nothing to repeat, and the matrix stays as it
    // was.
    if (weight != 0) matrix[index] = static_cast<int16_t>(weight);
  }
}

void read_matrices(BitReader& reader, Layer& layer) {
  if (reader.read_flag()) {
    read_matrix(reader, layer.intra_matrix);
  } else {
    layer.intra_matrix = kDefaultIntraMatrix;
  }
  Block non_intra_matrix;
  // Read just to get past it, since intra blocks do not use this matrix.
  if (reader.read_flag()) read_matrix(reader, non_intra_matrix);
}

// define_vop_complexity_estimation_header. Each flag that concerns intra VOPs adds a field to their headers.
bool vld_vol_head_dvceh(BitReader& reader, int& bits) {
  const auto read_group = [&](std::initializer_list<int> widths) {
    if (reader.read_flag()) return;  // The group is disabled.
    // Each flag is one bit here, and if set it adds its width to later VOP headers. Flags 1, 0, 0,
    // 1 in the second group add 16 bits. A width of 0 marks a flag that adds nothing to an intra
    // VOP.
    for (const int width : widths) bits += width * reader.read(1);
  };
  const int method = reader.read(2);
  if (method > 1) return true;
  read_group({8, 8, 8, 8, 8, 8});  // Shape.
  read_group({8, 0, 0, 8});        // Intra, inter, inter4v and not-coded blocks.
  if (!reader.read_flag()) return false;
  read_group({8, 8, 8, 4});        // DCT coefficients and lines, VLC symbols and bits.
  read_group({0, 0, 0, 0, 0, 0});  // Motion compensation.
  if (!reader.read_flag()) return false;
  if (method == 1) read_group({8, 0});  // Shape-adaptive DCT, quarter samples.
  return true;
}

bool read_control_parameters(BitReader& reader, Layer& layer) {
  // The record outlives a header, so a layer without control parameters must clear what an earlier
  // one set.
  layer.low_delay = false;
  if (!reader.read_flag()) return true;
  reader.skip(2);  // chroma_format
  layer.low_delay = reader.read_flag();
  return !reader.read_flag() || skip_marked(reader, {15, 15, 15, 14, 15});  // vbv_parameters
}

bool read_timing_and_size(BitReader& reader, Layer& layer, bool keep_size) {
  if (!reader.read_flag()) return false;
  // The increment runs from 0 to the resolution less one: 25 needs 5 bits for 0 to 24. Even a
  // resolution of 1 takes one bit.
  layer.time_increment_bits = bits_for(reader.read(16));
  if (!reader.read_flag()) return false;
  if (reader.read_flag()) reader.skip(layer.time_increment_bits);  // fixed_vop_rate
  Size size;
  for (int* side : {&size.width, &size.height}) {
    if (!reader.read_flag()) return false;
    *side = reader.read(13);
  }
  // The size has to be read in any case to reach the fields after it, but once there is frame
  // memory the old one stays.
  if (!keep_size) layer.size = size;
  return reader.read_flag();
}

bool skip_sprite(BitReader& reader, int version) {
  constexpr int kWarpingBits = 9;
  // Version 1 has a single bit here, so it can signal a static sprite but not global motion.
  const int mode = reader.read(version == 1 ? 1 : 2);
  if (mode == kGlobalMotion) reader.skip(kWarpingBits);
  if (mode != kStaticSprite) return true;
  if (!skip_marked(reader, {13, 13, 13, 13})) return false;
  reader.skip(kWarpingBits + 1);  // With low_latency_sprite_enable.
  return true;
}

// The layer's header from `interlaced` on.
int32_t read_tools(BitReader& reader, Layer& layer, int version) {
  if (reader.read(2) != 0b01) return refuse_tool(reader);  // interlaced, obmc_disable
  if (!skip_sprite(reader, version)) return VORLEX_ERR_DECODE;
  if (reader.read_flag()) return refuse_tool(reader);  // not_8_bit
  layer.has_mpeg_quant = reader.read_flag();
  if (layer.has_mpeg_quant) read_matrices(reader, layer);
  if (version != 1) reader.skip(1);  // quarter_sample
  // Cleared first, because vld_vol_head_dvceh adds to it.
  layer.estimation_bits = 0;
  if (!reader.read_flag() && !vld_vol_head_dvceh(reader, layer.estimation_bits)) return VORLEX_ERR_DECODE;
  // The flag in the stream disables the markers, hence the negation.
  layer.has_resync_markers = !reader.read_flag();
  layer.is_partitioned = reader.read_flag();
  // The second flag exists only in a partitioned layer; reading it otherwise would shift every
  // later field.
  layer.has_reversible_codes = layer.is_partitioned && reader.read_flag();
  // newpred_enable and reduced_resolution_vop_enable, then scalability
  if (reader.read(version != 1 ? 3 : 1) != 0) return refuse_tool(reader);
  return reader.overrun() ? VORLEX_ERR_DECODE : VORLEX_OK;
}

// modulo_time_base and vop_time_increment.
bool skip_time(BitReader& reader, const Layer& layer) {
  // A run of ones closed by a zero. Past the end of the data zeros are read, so the loop ends
  // there too.
  while (reader.read_flag()) {
  }
  return skip_marked(reader, {0, layer.time_increment_bits});
}

}  // namespace

int32_t qmp4vtd_vld_head_vso(BitReader& reader, Layer& layer) {
  layer.object_version = 1;
  if (reader.read_flag()) {
    layer.object_version = reader.read(4);
    reader.skip(3);  // visual_object_priority
  }
  const int type = reader.read(4);
  if (type != kVideo && type != kStillTexture) return refuse_tool(reader);
  if (reader.read_flag()) {                   // video_signal_type
    reader.skip(4);                           // video_format, video_range
    if (reader.read_flag()) reader.skip(24);  // colour_description
  }
  next_start_code_skip(reader);
  return VORLEX_OK;
}

int32_t qmp4vtd_vld_head_vol(BitReader& reader, Layer& layer, bool keep_size) {
  reader.skip(1);  // random_accessible_vol
  if (reader.read(8) == kFineGranularityScalable) return refuse_tool(reader);
  // The object's version holds unless the layer states its own. It goes to read_tools, where it
  // sets the widths of several fields.
  int version = layer.object_version;
  if (reader.read_flag()) {
    version = reader.read(4);
    reader.skip(3);  // video_object_layer_priority
  }
  if (reader.read(4) == kExtendedAspectRatio) reader.skip(16);
  if (!read_control_parameters(reader, layer)) return VORLEX_ERR_DECODE;
  if (reader.read(2) != 0) return refuse_tool(reader);  // video_object_layer_shape
  if (!read_timing_and_size(reader, layer, keep_size)) return VORLEX_ERR_DECODE;
  if (const int32_t result = read_tools(reader, layer, version); result != VORLEX_OK) return result;
  next_start_code_skip(reader);
  return VORLEX_OK;
}

void qmp4vtd_vld_head_gvop(BitReader& reader) {
  reader.skip(20);  // time_code, closed_gov, broken_link
  next_start_code_skip(reader);
}

int32_t vld_head_vop(BitReader& reader, const Layer& layer, Vop& vop) {
  const int type = reader.read(2);
  if (!skip_time(reader, layer)) return VORLEX_ERR_DECODE;
  vop.is_coded = reader.read_flag();
  if (vop.is_coded) {
    // The type matters just for a coded VOP; an uncoded one of any type is passed over.
    if (type != kIntraVop) return VORLEX_ERR_DECODE;
    reader.skip_long(layer.estimation_bits);
    vop.dc_threshold = kDcThresholds[reader.read(3)];
    // A quantiser of 0 gets through here and is left to read_quant in the macroblock layer.
    vop.quant = reader.read(5);
  } else if (const Stuffing stuffing(reader); reader.read_long(stuffing.length) != stuffing.bits) {
    // An uncoded VOP must end in exact stuffing: 011 with 3 bits left in the byte, 01111111 on a
    // byte boundary.
    return VORLEX_ERR_DECODE;
  }
  return reader.overrun() ? VORLEX_ERR_DECODE : VORLEX_OK;
}

int qmp4vtd_vld_head_vp(BitReader& reader, const Layer& layer, int macroblocks, Vop& vop) {
  // For 99 macroblocks the number takes 7 bits, which can hold up to 127, so the range has to be
  // tested.
  const int first = reader.read(bits_for(macroblocks));
  vop.quant = reader.read(5);
  if (first >= macroblocks || vop.quant == 0) return -1;
  if (reader.read_flag()) {  // header_extension_code
    if (!skip_time(reader, layer)) return -1;
    const int type = reader.read(2);
    // The packet's threshold and quantiser replace those of the VOP for the macroblocks that
    // follow.
    vop.dc_threshold = kDcThresholds[reader.read(3)];
    if (type != kIntraVop && reader.read(3) == 0) return -1;  // vop_fcode_forward
  }
  return first;
}

}  // namespace vorlex::mpeg4v
