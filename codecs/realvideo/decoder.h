// The context of the RealVideo decoder, which takes a stream record by record.
#pragma once

#include "codecs/realvideo/rv12/picture.h"
#include "codecs/realvideo/rv34/picture.h"
#include "common/context.h"
#include "vorlex/realvideo.h"

namespace vorlex::realvideo {

// What the entries below the decode call answer to a header or a macroblock that they cannot take.
inline constexpr int32_t kRefused = -1;

class qrvxxtd_ctx : public Tagged<0x52565444> {
 public:
  int32_t decode(Bytes input, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info);
  int32_t decode_record(Bytes record, const qimgp_img* dst, qrvxxtd_stat& status);
  int32_t decode_picture(const qrvxxtd_frm_rec& record, const qimgp_img* dst, qrvxxtd_stat& status);

  const qrvxxtd_fmt_rec& format() const { return format_; }
  bool is_h263_based() const { return format_.version == Version::kRv10 || format_.version == Version::kRv20; }

  // The rest serves callers who take a picture step by step.

  // Starts an intra picture whose data outlives the steps. The next record ends it.
  int32_t start_steps(Bytes picture);
  void end_steps() { steps_ = qrvxxtd_frm_rec(); }
  bool has_steps() const { return !steps_.picture().empty(); }
  const qrvxxtd_frm_rec& steps() const { return steps_; }

  void end_frm(qrvxxtd_stat& status);
  void release_pictures();
  void set_installed(bool installed) { is_installed_ = installed; }

  rv12::Picture& rv12() { return rv12_; }
  rv34::Picture& rv34() { return rv34_; }

  // Calls `action` with the picture of the stream's version.
  auto with_picture(auto action) { return is_h263_based() ? action(rv12_) : action(rv34_); }

 private:
  bool can_decode() const { return is_installed_ && format_.version != Version::kNone; }

  template <class Picture>
  int32_t start_picture(Picture& picture, const qrvxxtd_frm_rec& record);
  template <class Picture>
  int32_t decode_into(Picture& picture, const qrvxxtd_frm_rec& record, qrvxxtd_stat& status);

  qrvxxtd_fmt_rec format_;
  rv12::Picture rv12_{format_};
  rv34::Picture rv34_{format_};
  qrvxxtd_frm_rec steps_;
  bool has_format_ = false;
  bool is_installed_ = false;
  int references_ = 0;     // The pictures, up to two, that a B picture could refer to.
  uint32_t pictures_ = 0;  // Those that have ended.
};

}  // namespace vorlex::realvideo
