/*
 * Turns the plain fields of Vp8Frame into the bytes of a VP8 frame. The header and the macroblock
 * records go through one BoolWriter and become the first partition; the tag, the key frame's start
 * code and sizes, and the caller's token partitions are then put around it as plain bytes. Fields
 * are written in the order in which a decoder reads them, so moving one changes the meaning of
 * what follows.
 */
#include "tests/codecs/vp8/frame_writer.h"

#include <bit>
#include <cstdlib>

#include "frontend/output/frame.h"

namespace vorlex::test {
namespace {

// The encoder of RFC 6386 section 7, with the low end of the interval as a list of bits.
class BoolWriter {
 public:
  // A 0 keeps the lower part of the interval; a 1 adds split to its low end, carrying as far back
  // as needed. Doubling brings the range back to 128 or more, with a new digit each time: from 255
  // at probability 128, split is 1 + (254 * 128 >> 8) = 128, and a 1 leaves 127, doubled once to
  // 254.
  void put(bool bit, int probability = 128) {
    const int split = 1 + ((range_ - 1) * probability >> 8);
    int carry = bit ? split : 0;
    for (auto digit = low_.rbegin(); carry != 0; ++digit, carry >>= 1) *digit = (carry += *digit) & 1;
    for (range_ = bit ? range_ - split : split; range_ < 128; range_ *= 2) low_.push_back(0);
  }

  void literal(int bits, int value) {
    while (bits-- > 0) put((value >> bits & 1) != 0);
  }

  void optional_signed(int bits, int value) {
    put(value != 0);
    // Magnitude first, sign last: -4 in 7 bits is written as 9 in 8 bits, 0000100 and 1.
    if (value != 0) literal(bits + 1, 2 * std::abs(value) + (value < 0));
  }

  Stream bytes() const {
    Stream bytes((low_.size() + 7) / 8);
    for (size_t i = 0; i < low_.size(); ++i) bytes[i / 8] |= low_[i] << (7 - i % 8);
    return bytes;
  }

 private:
  int range_ = 255;
  std::vector<uint8_t> low_ = std::vector<uint8_t>(8);
};

Stream little_endian(int bytes, size_t value) {
  Stream stream;
  for (; bytes > 0; --bytes, value >>= 8) stream.push_back(value & 0xFF);
  return stream;
}

void write_header(BoolWriter& out, const Vp8Frame& frame) {
  if (frame.key_frame) out.literal(2, 0);
  out.put(frame.segment.has_value());
  if (frame.segment) {
    out.literal(3, 0b110 | frame.segment->absolute);
    // The third of the four values belongs to segment 2, which write_key_record selects with the
    // bits 1 and 0.
    for (const int value : {0, 0, frame.segment->quantiser, 0}) out.optional_signed(7, value);
    for (const int value : {0, 0, frame.segment->filter_level, 0}) out.optional_signed(6, value);
    out.literal(3, 0);
  }
  // One bit of filter type, six of level and three of sharpness; the shift leaves type and
  // sharpness at 0 for levels up to 63.
  out.literal(10, frame.filter_level << 3);
  out.literal(2, 0b11);
  for (const int delta : {frame.intra_delta, 1, 2, 3, frame.subblock_delta, 4, 5, 6}) out.optional_signed(6, delta);
  // The header holds the logarithm of the count, 2 for four partitions, so the count has to be a
  // power of two.
  out.literal(2, std::countr_zero(frame.partitions.size()));
  out.literal(7, frame.quantiser);
  out.literal(5, 0);
  out.literal(frame.key_frame ? 1 : 10, 0);
  for (const uint8_t probability : std::span(&qvp8td_coef_update_probs[0][0][0][0], sizeof(vp8::CoefProbs))) {
    out.put(false, probability);
  }
  out.put(false);
}

// Sub-blocks and chroma are predicted by DC.
void write_key_record(BoolWriter& out, const Vp8Frame& frame) {
  if (frame.segment) {
    for (const bool bit : {true, false}) out.put(bit, 255);
  }
  out.put(frame.mode != vp8::kBPred, 145);
  if (frame.mode == vp8::kBPred) {
    for (int i = 0; i < 16; ++i) out.put(false, vp8::kSubblockModeProbs[0][0][0]);
  } else {
    out.put(frame.mode >= vp8::kHPred, 156);
    // Relies on the modes being numbered in the order DC, V, H, TM, starting from an even value.
    out.put(frame.mode % 2 != 0, frame.mode >= vp8::kHPred ? 128 : 163);
  }
  out.put(false, 142);
}

void write_inter_record(BoolWriter& out) {
  for (const int probability : {112, 86, 37}) out.put(true, probability);
  for (int i = 0; i < 16; ++i) {
    out.put(true, 120);
    out.put(false, 90);
  }
  out.put(true, 162);
  out.put(false, 101);
}

}  // namespace

Stream Vp8Frame::bytes() const {
  BoolWriter writer;
  write_header(writer, *this);
  if (key_frame) {
    const Size macroblocks = macroblocks_of({width & 0x3FFF, height & 0x3FFF});
    for (int i = 0; i < macroblocks.width * macroblocks.height; ++i) write_key_record(writer, *this);
  } else {
    write_inter_record(writer);
  }
  const Stream first_partition = writer.bytes();

  Stream frame = little_endian(3, first_partition.size() << 5 | shown << 4 | version << 1 | !key_frame);
  if (key_frame) frame = frame + Stream{0x9D, 0x01, 0x2A} + little_endian(2, width) + little_endian(2, height);
  frame = frame + first_partition;
  // The last partition gets no size, since it runs to the end of the frame.
  for (size_t i = 0; i + 1 < partitions.size(); ++i) frame = frame + little_endian(3, partitions[i].size());
  for (const Stream& partition : partitions) frame = frame + partition;
  return frame;
}

}  // namespace vorlex::test
