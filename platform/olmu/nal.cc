/*
 * Cuts one H.265 NAL unit out of a byte stream and answers questions about it from its two-byte
 * header and the first fields of its payload. The constructor fixes the unit's bytes and the other
 * methods only read them. Both type() and payload() take the header for granted, so
 * is_in_base_layer() must hold before anything else is asked.
 */
#include "platform/olmu/nal.h"

#include <algorithm>
#include <cstring>

namespace olmu {
namespace {

constexpr uint8_t kStartCode[] = {0, 0, 1};

enum UnitType {
  kFirstRandomAccess = 16,
  kLastRandomAccess = 23,
  kLastSlice = 31,
  kVideoParameters = 32,
  kDelimiter = 35,
  kPrefixSei = 39,
  kFirstReservedAhead = 41,
  kLastReservedAhead = 44,
  kFirstUnspecified = 48,
  kLastUnspecified = 55,
};
enum SeiType { kMasteringDisplay = 137, kAlternativeTransfer = 147 };

size_t find_start_code(std::span<const uint8_t> data) {
  const void* found = memmem(data.data(), data.size(), kStartCode, sizeof kStartCode);
  return found != nullptr ? static_cast<const uint8_t*>(found) - data.data() : data.size();
}

}  // namespace

Nal::Nal(std::span<const uint8_t> input) {
  // Without a start code the sum passes the end of the input, and the minimum leaves an empty
  // unit.
  const auto rest = input.subspan(std::min(find_start_code(input) + sizeof kStartCode, input.size()));
  // The unit stops before the next 0, 0, 1, so the extra zero of a four-byte start code stays at
  // its end.
  bytes_ = rest.first(find_start_code(rest));
}

// The six bits of the layer id straddle the two bytes: the lowest bit of the first and the top
// five of the second. All are zero just when the first byte is even and the second below 8.
bool Nal::is_in_base_layer() const { return bytes_.size() >= kHeaderBytes && (bytes_[0] & 1) == 0 && bytes_[1] < 8; }

bool Nal::is_slice() const { return type() <= kLastSlice; }

bool Nal::starts_picture() const { return is_slice() && payload().read_flag(); }

bool Nal::leads_picture() const {
  const int unit = type();
  return (unit >= kVideoParameters && unit <= kDelimiter) || unit == kPrefixSei ||
         (unit >= kFirstReservedAhead && unit <= kLastReservedAhead) ||
         (unit >= kFirstUnspecified && unit <= kLastUnspecified);
}

bool Nal::is_random_access() const { return type() >= kFirstRandomAccess && type() <= kLastRandomAccess; }

uint32_t Nal::first_slice_pps_id() const {
  Payload header = payload();
  // Random access slices carry a second flag ahead of the id.
  header.read(is_random_access() ? 2 : 1);
  return header.read_ue();
}

void Nal::read_hints(LightHints& hints) const {
  if (type() != kPrefixSei) return;
  for (Payload messages = payload(); !messages.exhausted();) {
    const int64_t message = messages.read_sei_number();
    const int64_t size = messages.read_sei_number();
    // The copy stays at the start of this message while `messages` moves on by its stated size, so
    // what is read here cannot misplace the next message.
    Payload fields = messages;
    messages.skip_bytes(size);
    if (messages.exhausted()) return;

    if (message == kMasteringDisplay && size >= 20) {
      fields.skip_bytes(16);  // The primaries and the white point.
      // The luminance comes in units of 0.0001 nits: 10000000 gives 1000.
      hints.mastering_nits = static_cast<int32_t>(fields.read(32) / 10000);
    } else if (message == kAlternativeTransfer && size >= 1) {
      hints.transfer = static_cast<int32_t>(fields.read(8));
    }
  }
}

}  // namespace olmu
