// NAL units of ITU-T H.265, as far as the stand-in needs to know them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/olmu/payload.h"

namespace olmu {

// What SEI messages say about the light of the pictures that follow.
struct LightHints {
  std::optional<int32_t> mastering_nits;
  std::optional<int32_t> transfer;
};

// A NAL unit, from its header on.
class Nal {
 public:
  // The unit behind the first start code of `input`; it is empty when there is none.
  explicit Nal(std::span<const uint8_t> input);

  std::span<const uint8_t> bytes() const { return bytes_; }

  // Only such a unit has anything more to tell.
  bool is_in_base_layer() const;

  bool is_slice() const;
  bool starts_picture() const;
  // Such a unit after the slices of a picture belongs to the next one (ITU-T H.265 7.4.2.4.4).
  bool leads_picture() const;
  bool is_random_access() const;
  bool is_sps() const { return type() == 33; }
  bool is_pps() const { return type() == 34; }
  Payload payload() const { return Payload(bytes_.subspan(kHeaderBytes)); }

  // Of a unit that starts a picture.
  uint32_t first_slice_pps_id() const;

  // Takes over what a prefix SEI unit says.
  void read_hints(LightHints& hints) const;

 private:
  static constexpr size_t kHeaderBytes = 2;

  int type() const { return bytes_[0] >> 1 & 63; }

  std::span<const uint8_t> bytes_;
};

}  // namespace olmu
