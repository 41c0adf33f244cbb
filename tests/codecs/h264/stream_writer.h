// Writes small streams of flat macroblocks, and the arithmetic code of CABAC.
#pragma once

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "codecs/h264/cabac_tables.h"
#include "tests/support/bit_writer.h"
#include "tests/support/decoder.h"

namespace vorlex::test::h264 {

// One bit fewer of zeros than value + 1 has digits, then value + 1 itself: 4 becomes 00101. The
// value must be below 0xFFFFFFFF, which would wrap to 0.
inline void put_ue(BitWriter& bits, uint32_t value) {
  const int length = std::bit_width(value + 1);
  bits.put(length - 1, 0).put(length, value + 1);
}

inline void put_ue(BitWriter& bits, std::initializer_list<uint32_t> values) {
  for (const uint32_t value : values) put_ue(bits, value);
}

inline void put_se(BitWriter& bits, int value) { put_ue(bits, value > 0 ? 2 * value - 1 : -2 * value); }

// With a start code, the trailing bits and emulation prevention.
inline Stream unit(uint8_t header, BitWriter payload) {
  Stream out = {0, 0, 0, 1, header};
  for (const uint8_t byte : payload.put("1").bytes()) {
    // After two zero bytes, a byte of 0 to 3 could pass for a start code, so 0 0 1 is sent as 0 0
    // 3 1. The five bytes already in place make looking back valid.
    if (byte <= 3 && out.end()[-1] == 0 && out.end()[-2] == 0) out.push_back(3);
    out.push_back(byte);
  }
  return out;
}

struct Sps {
  uint32_t id = 0;
  uint32_t profile = 100;
  uint32_t chroma_format = 1;
  uint32_t extra_depth = 0;
  bool bypass = false;
  uint32_t width = 2;
  uint32_t height = 2;
  bool interlaced = false;
  uint32_t crop_left = 0;
  uint32_t crop_bottom = 0;
  uint32_t hrd_entries = 0;

  Stream write() const {
    BitWriter bits;
    put_ue(bits.put(8, profile).put(16, 30), id);
    if (profile >= 100) {
      put_ue(bits, {chroma_format, extra_depth, extra_depth});
      bits.put(1, bypass).put("0");
    }
    // The first 0 makes frame_num 4 bits long, as Slice writes it, and the 2 selects the picture
    // order count type for which slices send nothing.
    put_ue(bits, {0, 2, 1});
    put_ue(bits.put("0"), {width - 1, height - 1});
    put_ue(bits.put(interlaced ? "00" : "1").put("1 1"), {crop_left, 0, 0, crop_bottom});
    if (hrd_entries == 0) return unit(0x67, bits.put("0"));
    put_ue(bits.put("1 00000 1"), hrd_entries - 1);
    bits.put(8, 0);
    // The first value needs the longest kind of code, 31 zeros and 32 more bits.
    for (uint32_t i = 0; i < hrd_entries; ++i) put_ue(bits, {0xFFFFFFF0, 70000, 0});
    return unit(0x67, bits.put(20, 0).put("0 0 0 0"));
  }
};

struct Pps {
  uint32_t sps_id = 0;
  bool cabac = false;
  bool dispersed = false;  // Two slice groups, like a chessboard.
  int qp = 26;
  int cr_offset = 0;
  bool redundant_count = false;

  Stream write() const {
    BitWriter bits;
    put_ue(bits, {0, sps_id});
    bits.put(1, cabac).put("0").put(dispersed ? "010 010" : "1").put("1 1 0 00");
    put_se(bits, qp - 26);
    // The third 1 announces deblocking control, which Slice relies on when it writes its
    // deblocking field. Likewise, redundant_count must be set here exactly when the slice has one.
    bits.put("1 1 1 0").put(1, redundant_count).put("0 0");
    put_se(bits, cr_offset);
    return unit(0x68, bits);
  }
};

struct Slice {
  uint32_t first_mb = 0;
  std::string coded = {};            // Bits of coded macroblocks, before the I_PCM ones.
  std::vector<uint8_t> levels = {};  // An I_PCM macroblock of each.
  std::string more = {};             // Bits that follow them.
  std::string cabac = {};            // The arithmetic code, after the alignment.
  uint8_t header = 0x65;
  uint32_t type = 7;
  uint32_t pps_id = 0;
  uint32_t idr_pic_id = 0;
  std::optional<uint32_t> redundant_count = {};
  uint32_t deblocking = 1;

  Stream write() const {
    BitWriter bits;
    put_ue(bits, {first_mb, type, pps_id});
    put_ue(bits.put(4, 0), idr_pic_id);
    if (redundant_count) put_ue(bits, *redundant_count);
    put_ue(bits.put("0 0 1"), deblocking);
    if (deblocking != 1) bits.put("1 1");
    bits.put(coded);
    for (const uint8_t level : levels) {
      put_ue(bits, 25);
      bits.align();
      // 256 luma samples and 64 for each chroma plane, so these macroblocks fit 4:2:0 at 8 bits
      // only.
      for (int i = 0; i < 384; ++i) bits.put(8, level);
    }
    // Ones fill up to the byte boundary, where the arithmetic code must start: 3 of them after 13
    // bits.
    if (!cabac.empty()) bits.put(-bits.size_in_bits() & 7, 0xFF).put(cabac);
    return unit(header, bits.put(more));
  }
};

// Encodes the bins of an I slice as ITU-T H.264 9.3.4 does, into a string of bits.
class CabacWriter {
 public:
  explicit CabacWriter(int qp) {
    for (int i = 0; i < vorlex::h264::kCabacContexts; ++i) {
      const auto [m, n] = vorlex::h264::q264td_tbl_cabac_init_i[i];
      // The limits keep the state in 0..62. Values 63 and 64 both give state 0, the least certain,
      // with 0 and 1 as the more probable value.
      const int state = std::clamp((m * qp >> 4) + n, 1, 126);
      contexts_[i] = state < 64 ? Context{63 - state, 0} : Context{state - 64, 1};
    }
  }

  CabacWriter& bin(int context, int value) {
    Context& c = contexts_[context];
    // Between calls range_ stays in 256..510, so these two bits pick one of four columns. The less
    // probable value takes the upper part of the interval, which is why low_ moves up by the rest.
    const int lps_range = vorlex::h264::kRangeLps[c.state][range_ >> 6 & 3];
    range_ -= lps_range;
    if (value == c.mps) {
      c.state = vorlex::h264::kNextState[c.state][0];
    } else {
      low_ += range_;
      range_ = lps_range;
      if (c.state == 0) c.mps = 1 - c.mps;
      c.state = vorlex::h264::kNextState[c.state][1];
    }
    return renormalise();
  }

  CabacWriter& bypass(int value) {
    // Doubling low_ stands in for halving the range, so the limits here are twice those of
    // renormalise().
    low_ = 2 * low_ + (value != 0 ? range_ : 0);
    if (low_ >= 1024) {
      put(1);
      low_ -= 1024;
    } else if (low_ < 512) {
      put(0);
    } else {
      low_ -= 512;
      ++outstanding_;
    }
    return *this;
  }

  // An Exp-Golomb code of order 0, in bypass bins.
  CabacWriter& bypass_exp_golomb(uint32_t value) {
    int bits = 0;
    // The value 4 gives 1 and 1, leaving 4 - 1 - 2 = 1, then the 0, then 1 in two bits: 11001.
    for (; value >= 1U << bits; value -= 1U << bits++) bypass(1);
    bypass(0);
    while (bits-- > 0) bypass(value >> bits & 1);
    return *this;
  }

  // A 1 ends the code, with the final bit, which is also the stop bit of the slice, left to unit().
  CabacWriter& terminate(int value) {
    range_ -= 2;
    if (value == 0) return renormalise();
    low_ += range_;
    // A range of 2 takes seven doublings to reach 256, which pushes out the settled bits of low_.
    // Two more follow by hand, so nothing can be encoded after a 1.
    range_ = 2;
    renormalise();
    put(low_ >> 9 & 1);
    bits_ += (low_ >> 8 & 1) != 0 ? '1' : '0';
    return *this;
  }

  const std::string& bits() const { return bits_; }

 private:
  struct Context {
    int state;
    int mps;
  };

  CabacWriter& renormalise() {
    for (; range_ < 256; range_ *= 2, low_ *= 2) {
      if (low_ < 256) {
        put(0);
      } else if (low_ >= 512) {
        low_ -= 512;
        put(1);
      } else {
        // The interval straddles the middle, so this bit depends on a later carry. It is only
        // counted until put() knows.
        low_ -= 256;
        ++outstanding_;
      }
    }
    return *this;
  }

  void put(int bit) {
    // The first bit is dropped because it is 0 for certain: the interval starts at 0 with a width
    // of 510, below 512. Waiting bits are the opposite of the one that settles them, so a 1 with
    // two waiting writes 100.
    if (!is_first_) bits_ += bit != 0 ? '1' : '0';
    is_first_ = false;
    for (; outstanding_ > 0; --outstanding_) bits_ += bit != 0 ? '0' : '1';
  }

  Context contexts_[vorlex::h264::kCabacContexts];
  int range_ = 510;
  int low_ = 0;
  int outstanding_ = 0;
  bool is_first_ = true;
  std::string bits_;
};

}  // namespace vorlex::test::h264
