// Clause numbers are those of ITU-T H.265.
#include "platform/olmu/sps.h"

#include <algorithm>

namespace olmu {
namespace {

constexpr uint32_t kMaxReferences = 16;

// A count, cut to the most that a valid stream has.
int read_count(Payload& payload, uint32_t limit) { return static_cast<int>(std::min(payload.read_ue(), limit)); }

// 7.3.3.
void skip_profile_tier_level(Payload& payload, int sub_layers) {
  constexpr int kProfileBytes = 11;
  payload.skip_bytes(kProfileBytes + 1);
  if (sub_layers == 0) return;
  const uint32_t present = payload.read(16);
  for (int i = 0; i < sub_layers; ++i) {
    payload.skip_bytes((present >> (15 - 2 * i) & 1) * kProfileBytes + (present >> (14 - 2 * i) & 1));
  }
}

// 7.3.4.
void skip_scaling_lists(Payload& payload) {
  for (int size = 0; size < 4; ++size) {
    for (int matrix = 0; matrix < (size == 3 ? 2 : 6); ++matrix) {
      const int coded_values = (size == 0 ? 16 : 64) + (size > 1 ? 1 : 0);
      payload.skip_ue(payload.read_flag() ? coded_values : 1);
    }
  }
}

// 7.3.7. Only the number of pictures in each set matters here, since the next set may be coded against it.
void skip_short_term_sets(Payload& payload) {
  const int sets = read_count(payload, 64);
  for (int set = 0, pictures = 0; set < sets; ++set) {
    if (set > 0 && payload.read_flag()) {
      payload.read(1);
      payload.skip_ue(1);
      const int candidates = pictures + 1;
      pictures = 0;
      for (int i = 0; i < candidates; ++i) {
        const bool used_now = payload.read_flag();
        if (used_now || payload.read_flag()) ++pictures;
      }
    } else {
      pictures = read_count(payload, kMaxReferences);
      pictures += read_count(payload, kMaxReferences);
      for (int i = 0; i < pictures; ++i) {
        payload.skip_ue(1);
        payload.read(1);
      }
    }
  }
}

// 7.3.2.2.1, from the picture size to the last field before the VUI.
void skip_coding_tools(Payload& payload, int sub_layers) {
  payload.skip_ue(2);                           // Size.
  if (payload.read_flag()) payload.skip_ue(4);  // Conformance window.
  payload.skip_ue(2);                           // Depths.
  const int order_bits = 4 + read_count(payload, 12);
  payload.skip_ue(3 * (payload.read_flag() ? sub_layers + 1 : 1));  // Buffering.
  payload.skip_ue(6);                                               // Block sizes.
  const bool scaling_enabled = payload.read_flag();
  if (scaling_enabled && payload.read_flag()) skip_scaling_lists(payload);
  payload.read(2);            // Asymmetric partitions, sample adaptive offset.
  if (payload.read_flag()) {  // PCM.
    payload.read(8);
    payload.skip_ue(2);
    payload.read(1);
  }
  skip_short_term_sets(payload);
  const int long_term_pictures = payload.read_flag() ? read_count(payload, 32) : 0;
  for (int i = 0; i < long_term_pictures; ++i) payload.read(order_bits + 1);
  payload.read(2);  // Temporal prediction, strong smoothing.
}

// E.2.1.
int32_t read_vui_transfer(Payload& payload) {
  constexpr uint32_t kExtendedAspectRatio = 255;
  if (payload.read_flag() && payload.read(8) == kExtendedAspectRatio) payload.read(32);
  if (payload.read_flag()) payload.read(1);  // Overscan.
  if (!payload.read_flag()) return kTransferUnspecified;
  payload.read(4);  // Video format and range.
  return payload.read_flag() ? static_cast<int32_t>(payload.read(16) & 255) : kTransferUnspecified;
}

}  // namespace

Sps read_sps(Payload payload) {
  const auto sub_layers = static_cast<int>(payload.read(8) >> 1 & 7);
  skip_profile_tier_level(payload, sub_layers);
  Sps sps;
  sps.id = payload.read_ue();
  sps.is_yuv420 = payload.read_ue() == 1;
  skip_coding_tools(payload, sub_layers);
  if (payload.read_flag()) sps.transfer = read_vui_transfer(payload);
  return sps;
}

}  // namespace olmu
