/*
 * Decodes a picture from the segments of one record, each a slice with its own header. vld_ph must
 * come first: it fills first_, which gives the type and size and is what vld_sh compares every
 * later header with. prepare_new_frm then sets up the frame and the first slice from first_, and
 * dec_frm works through the macroblocks of the segment that reader_ stands in. decode finishes the
 * first segment and then repeats header, start_slice and dec_frm for the others, so reader_ and
 * dc_ belong to the current slice only.
 */
#include "codecs/realvideo/rv12/picture.h"

#include "codecs/mpeg4part2/units.h"

namespace vorlex::realvideo::rv12 {

bool Picture::vld_sh(const qrvxxtd_frm_rec& record, int segment, SliceHeader& slice) {
  reader_ = BitReader(record.segment(segment));
  // The first segment has nothing to agree with, so it passes null; a later one must match first_,
  // or its header is refused.
  const SliceHeader* first = segment == 0 ? nullptr : &first_;
  return format_.version == Version::kRv10 ? vld_sh_rv10(reader_, format_, record.segment_count(), first, slice)
                                           : vld_sh_rv20(reader_, format_, first, slice);
}

bool Picture::vld_ph(const qrvxxtd_frm_rec& record) {
  // The header readers set only the fields their version has. Version 1 never writes the size
  // index, for instance, so without this a value from an earlier picture would stay and size()
  // would use it.
  first_ = {};
  return vld_sh(record, 0, first_);
}

void Picture::start_slice(const SliceHeader& slice) {
  picture_.start_segment();
  picture_.set_quant(slice.quant);
  // Built anew from the slice's own first DCs, so that no DC state carries over from the slice
  // before.
  dc_ = DifferentialDc(slice);
}

void Picture::prepare_new_frm() {
  picture_.prepare_new_frm(tools_of(format_), first_.quant);
  start_slice(first_);
}

// With differential DCs a macroblock may be read without an error and still leave dc_ damaged, so
// both are asked after every macroblock.
bool Picture::vld_mb_ip() {
  return has_differential_dc(format_) ? picture_.q263td_vld_mb(reader_, dc_) && !dc_.is_damaged()
                                      : picture_.q263td_vld_mb(reader_);
}

bool Picture::dec_frm() {
  // The test stands at the end, so a segment with no macroblock data fails in vld_mb_ip and does
  // not pass as an empty slice.
  do {
    if (!vld_mb_ip()) return false;
  } while (!picture_.is_complete() && mpeg4part2::check_more_data(reader_));
  reader_.align();
  return true;
}

bool Picture::decode(const qrvxxtd_frm_rec& record) {
  // Segment 0 needs no header here: vld_ph has read it, and reader_ stands at its first
  // macroblock. Reading the header again would move reader_ back to the start of the segment.
  if (!dec_frm()) return false;
  for (int segment = 1; segment < record.segment_count(); ++segment) {
    SliceHeader slice;
    if (!vld_sh(record, segment, slice)) return false;
    start_slice(slice);
    if (!dec_frm()) return false;
  }
  return true;
}

}  // namespace vorlex::realvideo::rv12
