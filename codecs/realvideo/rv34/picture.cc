/*
 * Decodes an intra picture from its record into frame_. vld_ph must come first, as it leaves the
 * first header in slice_ and the reader just behind it; the buffers must then fit the picture, and
 * index_ must be 0. dec_frm takes each macroblock through the slice check, parsing, transform and
 * prediction. decode filters the frame only after that, so prediction sees unfiltered samples.
 */
#include "codecs/realvideo/rv34/picture.h"

#include "codecs/mpeg4part2/h263/tables.h"
#include "codecs/realvideo/rv34/loop_filter.h"
#include "codecs/realvideo/rv34/modes.h"
#include "codecs/realvideo/rv34/prediction.h"
#include "codecs/realvideo/rv34/residual.h"

namespace vorlex::realvideo::rv34 {
namespace {

constexpr int kMaxQpRv40 = 30;

// The change is that of ITU-T H.263 Annex T.
int get_dquant(BitReader& reader, int qp) {
  // Without the flag, five bits give the new QP outright. With it, one bit picks the table row
  // whose change for the old QP is added.
  return reader.read_flag() ? qp + h263::kModifiedDquant[reader.read(1)][qp] : reader.read(5);
}

constexpr int set_entropy_qp(int field, int qp) {
  // This QP only picks the code tables; the quantiser keeps the plain one. Field 2 turns 18 into
  // 28 but 19 into 24, and 26 stays 26.
  if (field == 2 && qp <= 18) return qp + 10;
  return (field == 1 || field == 2) && qp <= 25 ? qp + 5 : qp;
}

}  // namespace

bool Picture::vld_sh(qrvxxtd_ph& slice) {
  return format_.version == Version::kRv30 ? vld_sh_rv30(reader_, format_, slice) : vld_sh_rv40(reader_, slice);
}

bool Picture::vld_ph(const qrvxxtd_frm_rec& record) {
  reader_ = BitReader(record.picture());
  slice_ = {};
  return vld_sh(slice_) && !reader_.overrun();
}

bool Picture::init_frm_memory(Size macroblocks) {
  index_ = 0;
  if (!macroblocks.empty() && macroblocks == frame_.macroblocks()) return true;
  if (frame_.allocate(macroblocks) && above_modes_.allocate_zeroed(macroblocks.width) &&
      qps_.allocate(int64_t{macroblocks.width} * macroblocks.height)) {
    return true;
  }
  // The size of frame_ vouches for all three buffers in the early return above, so none may
  // outlast a failure of another.
  frame_.reset();
  above_modes_.reset();
  qps_.reset();
  return false;
}

void Picture::set_qp(int qp) {
  qp_ = qp;
  quantiser_ = Quantiser::of(format_.version, qp);
  // entropy_field comes from slice_, so a new header must be stored there before this runs.
  codes_ = &code_set_of(set_entropy_qp(slice_.entropy_field, qp));
}

// Reads the slice header before the next macroblock, if there is one. Slices must follow each other without a gap.
bool Picture::find_macroblock(SegmentWalk& segments) {
  const SegmentWalk::Next next = segments.look_ahead(reader_);
  if (next == SegmentWalk::Next::kLost) return false;
  if (index_ > 0) {
    if (next == SegmentWalk::Next::kMacroblock) return true;
    // Read aside, as its repeated fields must first be compared with those of the slice before.
    qrvxxtd_ph slice;
    if (!vld_sh(slice) || slice.repeated != slice_.repeated) return false;
    slice_ = slice;
  }
  set_qp(slice_.qp);
  return slice_.first_macroblock == index_;
}

// 1 is 16x16 and 01 is 4x4; after 00 come a new QP and one bit for the type.
bool Picture::read_type_rv40() {
  macroblock_.is_16x16 = reader_.read_flag();
  if (!macroblock_.is_16x16 && !reader_.read_flag()) {
    set_qp(get_dquant(reader_, qp_));
    macroblock_.is_16x16 = reader_.read_flag();
  }
  return qp_ <= kMaxQpRv40;
}

bool Picture::vld_mb(ModeRow& above) {
  const bool is_rv30 = format_.version == Version::kRv30;
  reader_.refill();
  if (is_rv30) {
    macroblock_.is_16x16 = reader_.read_flag();
  } else if (!read_type_rv40()) {
    return false;
  }

  if (macroblock_.is_16x16) {
    // Spread over all sixteen blocks, the mode also serves as context for 4x4 macroblocks to the
    // right and below.
    std::memset(macroblock_.modes, reader_.read(2), sizeof macroblock_.modes);
  } else if (!is_rv30) {
    vld_aic_rv40(reader_, above, macroblock_);
  } else if (!vld_aic_rv30(reader_, above, macroblock_)) {
    return false;
  }
  above = macroblock_.modes[3];

  macroblock_.pattern = decode_cbp(reader_, codes_->patterns[macroblock_.is_16x16 ? 1 : 0]);
  vld_mb_coef_rv3040(reader_, *codes_, macroblock_);
  // Tested once, after all the reads and before the macroblock reaches the frame.
  return !reader_.overrun();
}

bool Picture::dec_frm(const qrvxxtd_frm_rec& record) {
  const auto [columns, rows] = frame_.macroblocks();
  if (index_ != 0) return false;
  SegmentWalk segments(record);
  const auto transform = transform_for_this_processor();
  for (int mb_y = 0; mb_y < rows; ++mb_y) {
    for (int mb_x = 0; mb_x < columns; ++mb_x, ++index_) {
      if (!find_macroblock(segments)) return false;
      // Left and above count only inside the slice: with 11 columns and a slice from 5, macroblock
      // 15 has none above (4), but 16 has (5).
      macroblock_.neighbours = {.left = mb_x > 0 && index_ > slice_.first_macroblock,
                                .above = index_ - columns >= slice_.first_macroblock,
                                .above_right = mb_x + 1 < columns};
      if (!vld_mb(above_modes_[mb_x])) return false;
      transform(macroblock_, quantiser_, residual_);
      qrvxxtd_pred_intra(macroblock_, residual_, frame_, mb_x, mb_y);
      qps_[index_] = qp_;
    }
  }
  return true;
}

bool Picture::decode(const qrvxxtd_frm_rec& record) {
  if (!dec_frm(record)) return false;
  // The last slice decides for the whole picture, so the filter cannot follow the macroblocks row by row.
  if (slice_.is_deblocked) {
    format_.version == Version::kRv30 ? qrvxxtd_deblock_rv8(frame_, qps_.data())
                                      : qrvxxtd_deblock_rv9(frame_, qps_.data(), size());
  }
  return true;
}

}  // namespace vorlex::realvideo::rv34
