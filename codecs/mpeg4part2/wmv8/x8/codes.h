// The codes of an X8 block: its orientation, its DC and its ACs.
#pragma once

#include "codecs/mpeg4part2/coefficients.h"
#include "codecs/mpeg4part2/wmv8/x8/orientation.h"
#include "codecs/mpeg4part2/wmv8/x8/tables.h"

namespace vorlex::wmv8::x8 {

enum DcClass : uint8_t { kQuietLumaDc, kBusyLumaDc, kChromaDc, kDcClasses };

// Luma whose orientation was unexpected, chroma, the ACs that the neighbours lead one to expect, and the rest.
enum AcClass : uint8_t { kSurprisingAc, kChromaAc, kExpectedAc, kFurtherAc, kAcClasses };

struct Dc {
  int level;
  bool has_ac;
};

// How the ACs of a block are coded.
struct AcCoding {
  AcClass first_class;
  int switch_count;  // From this symbol on, counted from 1, the class is kFurtherAc.
  bool may_be_weighted;
  Orientation orientation;
};

// Each class has its own code, which is chosen in the stream when the picture first needs it.
class CodeReader {
 public:
  static constexpr int kDamaged = -1;
  static constexpr int kNoSwitch = mpeg4part2::Block::kSize;

  // Reads the flag that the picture's blocks start with.
  CodeReader(const BitReader& reader, int quantiser);

  // The rank of the orientation among those that the neighbours make likely.
  VORLEX_INLINE int x8_get_orient_vlc() {
    if (orientation_code_ == nullptr) [[unlikely]] {
      orientation_code_ =
          is_fine_ ? qwmv8td_x8_orient_tbl[2 + reader_.read(2)] : qwmv8td_x8_orient_tbl[reader_.read(1)];
    }
    return PrefixCode{orientation_code_, kRootBits}.read(reader_);
  }

  VORLEX_INLINE Dc x8_get_dc_rlf(DcClass dc_class) {
    Lookup& code = dc_codes_[dc_class];
    if (code == nullptr) [[unlikely]] {
      code = qwmv8td_x8_dc_tbl[(is_fine_ ? kCodesToChoose : 0) + reader_.read(3)];
    }
    reader_.refill();
    const int symbol = PrefixCode{code, kRootBits}.read_ready(reader_);
    const int size = symbol < kDcSizes ? symbol : symbol - kDcSizes;
    const int extra = reader_.read(kDcExtraBits[size]);
    return {mpeg4part2::with_sign(qwmv8td_x8_dc_base_tbl[size] + (extra >> 1), -(extra & 1)), symbol < kDcSizes};
  }

  // Puts dequantised ACs into an empty block. Returns how many, or kDamaged.
  int x8_vld_coef_ac(AcCoding coding, mpeg4part2::Block& block);

  const BitReader& reader() const { return reader_; }

 private:
  // By size: the least magnitude, and the bits that add to it, of which the last is the sign.
  static constexpr uint8_t qwmv8td_x8_dc_base_tbl[kDcSizes] = {0,  1,  2,  3,  4,  5,  7,   9,  13,
                                                               17, 25, 33, 49, 65, 97, 129, 193};
  static constexpr uint8_t kDcExtraBits[kDcSizes] = {0, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};

  Lookup x8_set_ac_tbl(BitReader& reader, AcClass ac_class);

  BitReader reader_;
  mpeg4part2::QuantiserStep quantiser_;
  bool is_fine_;
  bool has_weights_;
  Lookup orientation_code_ = nullptr;
  Lookup dc_codes_[kDcClasses] = {};
  Lookup ac_codes_[kAcClasses] = {};
};

}  // namespace vorlex::wmv8::x8
