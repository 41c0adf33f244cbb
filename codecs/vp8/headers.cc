#include "codecs/vp8/headers.h"

#include <cstring>

namespace vorlex::vp8 {
namespace {

constexpr size_t kTagBytes = 3;
constexpr size_t kKeyFrameChunkBytes = 10;
constexpr size_t kPartitionSizeBytes = 3;
constexpr uint32_t kStartCode = 0x2A019D;
constexpr int kSideMask = 0x3FFF;  // Above it lies a scaling hint for the display.

uint32_t load_le24(const uint8_t* from) { return from[0] | from[1] << 8 | from[2] << 16; }

bool read_key_frame_chunk(Bytes frame, Size& size) {
  if (frame.size() < kKeyFrameChunkBytes || load_le24(&frame[kTagBytes]) != kStartCode) return false;
  size = {load_le<uint16_t>(&frame[6]) & kSideMask, load_le<uint16_t>(&frame[8]) & kSideMask};
  return !size.empty();
}

void read_segmentation(qvp8td_bool_dec& bits, Segmentation& segmentation) {
  if (!bits.read_flag()) return;
  segmentation.has_map = bits.read_flag();
  if (bits.read_flag()) {
    segmentation.absolute = bits.read_flag();
    for (int8_t& value : segmentation.quantiser) value = bits.read_optional_signed(7);
    for (int8_t& value : segmentation.filter_level) value = bits.read_optional_signed(6);
  }
  if (segmentation.has_map) {
    for (uint8_t& prob : segmentation.tree_probs) prob = bits.read_flag() ? bits.qvp8td_decode_value(8) : 255;
  }
}

// Of the four deltas by reference frame, and of the four by mode, only the first applies to an intra macroblock.
int read_filter_deltas(qvp8td_bool_dec& bits) {
  int deltas[4];
  for (int& delta : deltas) delta = bits.read_optional_signed(6);
  return deltas[0];
}

void read_filter(qvp8td_bool_dec& bits, FilterHeader& filter) {
  filter.simple = bits.read_flag();
  filter.level = bits.qvp8td_decode_value(6);
  filter.sharpness = bits.qvp8td_decode_value(3);
  const bool adjusted = bits.read_flag();
  if (adjusted && bits.read_flag()) {
    filter.intra_delta = read_filter_deltas(bits);
    filter.subblock_delta = read_filter_deltas(bits);
  }
}

// `rest` follows the first partition: the sizes of all token partitions but the last, then the partitions.
bool qvp8td_setup_token_decoder(Bytes rest, FrameHeader& header) {
  header.partition_count = 1 << header.first_partition.qvp8td_decode_value(2);
  const int last = header.partition_count - 1;
  if (rest.size() < last * kPartitionSizeBytes) return false;
  Bytes partitions = rest.subspan(last * kPartitionSizeBytes);
  for (int i = 0; i < last; ++i) {
    const size_t size = load_le24(&rest[i * kPartitionSizeBytes]);
    if (size > partitions.size()) return false;
    header.token_partitions[i] = qvp8td_bool_dec(partitions.first(size));
    partitions = partitions.subspan(size);
  }
  header.token_partitions[last] = qvp8td_bool_dec(partitions);
  return true;
}

void read_quantiser(qvp8td_bool_dec& bits, QuantiserHeader& q) {
  q.base = bits.qvp8td_decode_value(7);
  for (int* delta : {&q.y1_dc_delta, &q.y2_dc_delta, &q.y2_ac_delta, &q.chroma_dc_delta, &q.chroma_ac_delta}) {
    *delta = bits.read_optional_signed(4);
  }
}

// What a frame leaves to later inter frames.
void skip_refresh_flags(qvp8td_bool_dec& bits, bool key_frame) {
  if (key_frame) {
    bits.read_flag();  // refresh_entropy_probs
    return;
  }
  const bool refresh_golden_frame = bits.read_flag();
  const bool refresh_alternate_frame = bits.read_flag();
  if (!refresh_golden_frame) bits.qvp8td_decode_value(2);
  if (!refresh_alternate_frame) bits.qvp8td_decode_value(2);
  bits.qvp8td_decode_value(4);  // Two sign biases, refresh_entropy_probs, refresh_last.
}

void read_coef_probs(qvp8td_bool_dec& partition, CoefProbs& probs) {
  std::memcpy(probs, kDefaultCoefProbs, sizeof probs);
  auto* prob = reinterpret_cast<uint8_t*>(probs);
  const auto* update_prob = reinterpret_cast<const uint8_t*>(qvp8td_coef_update_probs);
  qvp8td_bool_dec bits = partition;
  for (size_t i = 0; i < sizeof probs; ++i) {
    if (bits.read(update_prob[i])) prob[i] = bits.qvp8td_decode_value(8);
  }
  partition = bits;
}

}  // namespace

bool get_frame_head(Bytes frame, FrameHeader& header) {
  if (frame.size() < kTagBytes) return false;
  // Bits 1 to 3 hold the version, which matters to inter frames only.
  const uint32_t tag = load_le24(frame.data());
  header.key_frame = (tag & 1) == 0;
  header.show_frame = (tag >> 4 & 1) != 0;
  const size_t first_partition_size = tag >> 5;
  if (header.key_frame && !read_key_frame_chunk(frame, header.size)) return false;

  const Bytes partitions = frame.subspan(header.key_frame ? kKeyFrameChunkBytes : kTagBytes);
  if (first_partition_size > partitions.size()) return false;

  // A first partition that is too short reads on into the next.
  qvp8td_bool_dec& bits = header.first_partition = qvp8td_bool_dec(partitions);
  if (header.key_frame) bits.qvp8td_decode_value(2);  // color_space, and clamping_type: clamping is always right.
  read_segmentation(bits, header.segmentation);
  read_filter(bits, header.filter);
  if (!qvp8td_setup_token_decoder(partitions.subspan(first_partition_size), header)) return false;
  read_quantiser(bits, header.quantiser);
  skip_refresh_flags(bits, header.key_frame);
  read_coef_probs(bits, header.coef_probs);
  header.has_skip_flags = bits.read_flag();
  if (header.has_skip_flags) header.prob_skip_false = bits.qvp8td_decode_value(8);
  return true;
}

}  // namespace vorlex::vp8
