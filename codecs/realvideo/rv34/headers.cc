/*
 * Reads slice headers from the bit stream and tells, between macroblocks, whether a slice, another
 * macroblock or nothing usable comes next. The header readers fill the caller's record field by
 * field in stream order, so a false return can leave it partly written. The segment walk compares
 * the reader's bit position with the segment offsets of the picture record, and may itself move
 * the reader over stuffing.
 */
#include "codecs/realvideo/rv34/headers.h"

#include "codecs/mpeg4part2/h263/tables.h"
#include "codecs/mpeg4part2/units.h"
#include "frontend/output/frame.h"

namespace vorlex::realvideo::rv34 {
namespace {

constexpr int kTimestampBits = 13;
constexpr int kMaxStuffingBits = 7;

// 0 announces an escape.
constexpr int16_t qrvxxt_tbl_pic_w[8] = {160, 176, 240, 320, 352, 640, 704, 0};
constexpr int16_t qrvxxt_tbl_pic_h[6] = {120, 132, 144, 240, 288, 480};
constexpr int16_t qrvxxt_tbl_pic_h2[2][2] = {{180, 360}, {576, 0}};

// An escaped side is a sum of bytes in units of 4, where 255 means that another byte follows: 255
// then 10 gives 1020 + 40 = 1060. A run of 255s also ends once can_hold refuses the side.
int read_side(BitReader& reader, int listed) {
  if (listed != 0) return listed;
  int side = 0;
  int step = 0;
  do {
    step = reader.read(8);
    side += 4 * step;
  } while (step == 255 && mpeg4part2::can_hold({side, 1}));
  return side;
}

Size vld_pic_size(BitReader& reader) {
  const int width = read_side(reader, qrvxxt_tbl_pic_w[reader.read(3)]);
  const int code = reader.read(3);
  // Codes 6 and 7 lie past the first table and take one more bit: 6 gives 180 or 360, 7 gives 576
  // or the escape.
  const int rare = code - static_cast<int>(std::size(qrvxxt_tbl_pic_h));
  return {width, read_side(reader, rare < 0 ? qrvxxt_tbl_pic_h[code] : qrvxxt_tbl_pic_h2[rare][reader.read(1)])};
}

int read_address(BitReader& reader, Size size) {
  const Size macroblocks = macroblocks_of(size);
  return reader.read(h263::address_bits(macroblocks.width * macroblocks.height));
}

}  // namespace

bool vld_sh_rv30(BitReader& reader, const qrvxxtd_fmt_rec& format, qrvxxtd_ph& slice) {
  if (reader.read(3) != 0) return false;
  slice.repeated.type_code = reader.read(2);
  reader.skip(1);
  slice.qp = reader.read(5);
  slice.is_deblocked = !reader.read_flag();
  slice.repeated.timestamp = reader.read(kTimestampBits);
  slice.repeated.size_index = reader.read(size_index_bits(format.listed_sizes));
  slice.repeated.size = format.sizes[slice.repeated.size_index];
  // The address has as many bits as the macroblock count calls for, so the size must be known
  // first.
  slice.first_macroblock = read_address(reader, slice.repeated.size);
  slice.repeated.check_bit = reader.read_flag();
  return true;
}

bool vld_sh_rv40(BitReader& reader, qrvxxtd_ph& slice) {
  if (reader.read_flag()) return false;
  slice.repeated.type_code = reader.read(2);
  slice.qp = reader.read(5);
  if (reader.read(2) != 0) return false;
  slice.entropy_field = reader.read(2);
  slice.is_deblocked = !reader.read_flag();
  slice.repeated.timestamp = reader.read(kTimestampBits);
  // An inter picture ends here, and its size and first macroblock keep the values the caller
  // passed in.
  if (picture_type_of(slice.repeated.type_code) != PictureType::kIntra) return true;
  slice.repeated.size = vld_pic_size(reader);
  slice.first_macroblock = read_address(reader, slice.repeated.size);
  return true;
}

SegmentWalk::SegmentWalk(const qrvxxtd_frm_rec& record) : record_(record) {
  for (int segment = 1; segment < record.segment_count(); ++segment) {
    if (record.is_valid(segment) && record.offset(segment) < record.picture().size()) {
      last_valid_start_ = start_of(segment);
    }
  }
}

// After the last segment comes the end of the picture.
int64_t SegmentWalk::start_of(int segment) const {
  // Offsets count bytes and reader positions count bits; the 64-bit factor keeps the product from
  // overflowing an int.
  return int64_t{8} * (segment < record_.segment_count() ? record_.offset(segment) : record_.picture().size());
}

SegmentWalk::Next SegmentWalk::look_at_boundary(BitReader& reader) {
  const auto catch_up = [&] {
    while (next_ < record_.segment_count() && start_of(next_) <= reader.position()) ++next_;
  };
  catch_up();
  const int64_t gap = start_of(next_) - reader.position();
  // With the reader at bit 797 and a segment at byte 100, the gap is 3; if those bits are zero,
  // the reader moves to 800 and the second catch-up makes that segment the current one.
  if (gap > 0 && gap <= kMaxStuffingBits && reader.peek(static_cast<int>(gap)) == 0) {
    reader.align();
    catch_up();
  }

  const bool is_valid = next_ > 0 && record_.is_valid(next_ - 1) && reader.bits_left() > 0;
  if (!is_valid && reader.position() > last_valid_start_) return Next::kLost;
  // Before this bit the gap exceeds seven, so look_ahead can skip the full check. In an invalid
  // segment 0 forces the check each time.
  calm_until_ = is_valid ? start_of(next_) - kMaxStuffingBits : 0;
  return next_ > 0 && reader.position() == start_of(next_ - 1) ? Next::kSlice : Next::kMacroblock;
}

}  // namespace vorlex::realvideo::rv34
