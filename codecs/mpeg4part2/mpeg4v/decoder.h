// The context of the MPEG-4 Visual decoder.
#pragma once

#include "codecs/mpeg4part2/mpeg4v/macroblock.h"
#include "codecs/mpeg4part2/mpeg4v/short_header.h"
#include "common/context.h"
#include "frontend/output/frame.h"

namespace vorlex::mpeg4v {

class qmp4vtd_ctx : public Tagged<0x34565444> {
 public:
  // Reads headers up to and including that of a coded VOP, and stands the macroblock reader after it.
  int32_t find_picture(Bytes input);

  int32_t decode(Bytes input, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info);

  const Layer& layer() const { return layer_; }
  const Frame& frame() const { return frame_; }
  MacroblockReader& macroblocks() { return macroblocks_; }
  ShortHeaderReader& short_header() { return short_header_; }

 private:
  int32_t parse_bs_head(BitReader& reader, Vop& vop);
  int32_t read_layer(BitReader& reader);
  bool init_frm_memory();
  bool has_frame() const { return !frame_.size().empty(); }
  template <Outcome (MacroblockReader::*kRead)(Macroblock&)>
  bool qmp4vtd_dec_frm();

  Layer layer_;
  Frame frame_;
  bool frame_low_delay_ = false;  // That of the layer that the memory was set up for.
  MacroblockReader macroblocks_;
  ShortHeaderReader short_header_;
};

}  // namespace vorlex::mpeg4v
