// The slice headers of versions 3 and 4, and where to find them. The first one is also the picture header.
#pragma once

#include "codecs/realvideo/records.h"
#include "common/bit_reader.h"

namespace vorlex::realvideo::rv34 {

struct qrvxxtd_ph {
  // What every slice of a picture must repeat.
  struct Repeated {
    int type_code = 0;
    int timestamp = 0;
    int size_index = 0;
    Size size;
    bool check_bit = false;

    bool operator==(const Repeated&) const = default;
  };

  Repeated repeated;
  int first_macroblock = 0;
  int qp = 0;
  int entropy_field = 0;  // Version 4: raises the QP by which codes are chosen.
  bool is_deblocked = false;
};

// False for a damaged header. Of an inter picture only the type is meaningful.
[[nodiscard]] bool vld_sh_rv30(BitReader& reader, const qrvxxtd_fmt_rec& format, qrvxxtd_ph& slice);
[[nodiscard]] bool vld_sh_rv40(BitReader& reader, qrvxxtd_ph& slice);

// Follows a reader through the segments of a picture. The stream has no start codes: a slice begins where a macroblock
// ends at the start of a segment, but for up to seven zeros.
class SegmentWalk {
 public:
  enum class Next : uint8_t { kMacroblock, kSlice, kLost };

  explicit SegmentWalk(const qrvxxtd_frm_rec& record);

  // What comes next. It passes over the zeros before a slice.
  VORLEX_INLINE Next look_ahead(BitReader& reader) {
    return reader.position() < calm_until_ ? Next::kMacroblock : look_at_boundary(reader);
  }

 private:
  Next look_at_boundary(BitReader& reader);
  int64_t start_of(int segment) const;

  const qrvxxtd_frm_rec& record_;
  int next_ = 0;                  // The first segment that starts after the reader.
  int64_t calm_until_ = 0;        // Up to this bit the reader is inside a valid segment, and not near its end.
  int64_t last_valid_start_ = 0;  // A segment that is marked as invalid is read all the same if a valid one follows.
};

}  // namespace vorlex::realvideo::rv34
