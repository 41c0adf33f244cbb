#include "codecs/realvideo/rv12/picture.h"

#include "codecs/mpeg4part2/units.h"

namespace vorlex::realvideo::rv12 {
namespace {

// clang-format off
constexpr Code kLumaDcSizes[] = {
    {0, "00"}, {1, "010"}, {2, "011"}, {3, "100"}, {4, "101"}, {5, "110"}, {6, "1110"}, {7, "11110"}, {8, "111110"},
    {9, "1111110"}, {10, "11111110"}, {11, "111111110"},
};
constexpr Code kChromaDcSizes[] = {
    {0, "00"}, {1, "01"}, {2, "10"}, {3, "110"}, {4, "1110"}, {5, "11110"}, {6, "111110"}, {7, "1111110"},
    {8, "11111110"}, {9, "111111110"}, {10, "1111111110"}, {11, "11111111110"},
};
// clang-format on
constexpr PrefixCode kLumaDcSize = make_prefix_code<kLumaDcSizes, 6>();
constexpr PrefixCode kChromaDcSize = make_prefix_code<kChromaDcSizes, 6>();

// The DCs of a slice of version 1. The header has the first of each component; the others are differences.
class DifferentialDc {
 public:
  explicit DifferentialDc(const SliceHeader& slice) : previous_(slice.first_dc) {}

  VORLEX_INLINE int operator()(BitReader& reader, int block) {
    const int component = std::max(block - mpeg4part2::kLumaBlocks + 1, 0);
    if (std::exchange(started_[component], true)) {
      previous_[component] -= read_difference(reader, component == 0 ? kLumaDcSize : kChromaDcSize);
    }
    return previous_[component];
  }

  bool is_damaged() const { return damaged_; }

 private:
  VORLEX_INLINE int read_difference(BitReader& reader, const PrefixCode& sizes) {
    const int size = sizes.read(reader);
    if (size == kNoSymbol) [[unlikely]] {
      damaged_ = true;
      return 0;
    }
    const int bits = reader.read(size);
    const int largest = (1 << size) - 1;
    return 2 * bits > largest ? bits : bits - largest;
  }

  std::array<uint8_t, 3> previous_;
  bool started_[3] = {};
  bool damaged_ = false;
};

}  // namespace

bool Picture::vld_sh(const FrameRecord& record, int segment, SliceHeader& slice) {
  reader_ = BitReader(record.segment(segment));
  const SliceHeader* first = segment == 0 ? nullptr : &first_;
  return format_.version == Version::kRv10 ? vld_sh_rv10(reader_, format_, record.segment_count(), first, slice)
                                           : vld_sh_rv20(reader_, format_, first, slice);
}

bool Picture::vld_ph(const FrameRecord& record) {
  first_ = {};
  return vld_sh(record, 0, first_);
}

// Decodes macroblocks, at least one, up to the end of the picture or of the segment.
bool Picture::dec_frm(const SliceHeader& slice) {
  picture_.start_segment();
  picture_.set_quant(slice.quant);
  const bool differential = has_differential_dc(format_);
  DifferentialDc dc(slice);
  do {
    const bool sound = differential ? picture_.vld_mb(reader_, dc) && !dc.is_damaged() : picture_.vld_mb(reader_);
    if (!sound) return false;
  } while (!picture_.is_complete() && mpeg4part2::check_more_data(reader_));
  reader_.align();
  return true;
}

bool Picture::decode(const FrameRecord& record) {
  picture_.prepare_new_frm(tools_of(format_), first_.quant);
  if (!dec_frm(first_)) return false;
  for (int segment = 1; segment < record.segment_count(); ++segment) {
    SliceHeader slice;
    if (!vld_sh(record, segment, slice) || !dec_frm(slice)) return false;
  }
  return true;
}

}  // namespace vorlex::realvideo::rv12
