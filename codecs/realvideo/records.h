// The records that a RealVideo stream consists of: one format record, then a frame record for each picture.
#pragma once

#include <bit>
#include <cstdint>

#include "imgproc/plane.h"
#include "platform/bytes.h"

namespace vorlex::realvideo {

enum class Version : uint8_t { kNone, kRv10, kRv20, kRv30, kRv40 };

// Version 2 has three forms of slice header.
enum class SubVersion : uint8_t { k10, k20, k30 };

// The values are those of the status record.
enum class PictureType : uint8_t { kIntra = 0, kP = 2, kB = 3 };

// For the two bits in a header of version 2, 3 or 4.
constexpr PictureType picture_type_of(int code) {
  return code < 2 ? PictureType::kIntra : static_cast<PictureType>(code);
}

struct qrvxxtd_fmt_rec {
  static constexpr int kMaxSizes = 8;

  Version version = Version::kNone;
  SubVersion sub_version = SubVersion::k10;
  uint32_t options = 0;
  uint32_t version_word = 0;
  int listed_sizes = 0;        // The reduced sizes that the record holds: none unless its major version is 2 or 3.
  Size sizes[kMaxSizes] = {};  // The native size, then the reduced ones, then empty ones.

  bool has_option(int bit) const { return (options >> bit & 1) != 0; }

  // The reduced sizes that the options announce.
  int announced_sizes() const { return static_cast<int>(options >> 16 & 7); }
};

// The width of the index by which a slice header picks a size.
constexpr int size_index_bits(int reduced_sizes) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(reduced_sizes)));
}

// Returns the size of the record, or -1 for one that is refused, which selects no version.
int32_t get_format(Bytes record, qrvxxtd_fmt_rec& format);

// A compressed picture, cut into segments that each begin with a slice header. It points into the caller's input.
class qrvxxtd_frm_rec {
 public:
  // A picture by itself is one segment.
  explicit qrvxxtd_frm_rec(Bytes picture = {}) : picture_(picture) {}

  // False unless there are segments, in order and inside the record.
  [[nodiscard]] bool get_frame(Bytes record);

  Bytes picture() const { return picture_; }
  int segment_count() const { return static_cast<int>(table_.size() / kEntryBytes); }
  bool is_valid(int segment) const { return table_[segment * kEntryBytes + 3] != 0; }
  size_t offset(int segment) const { return load_be<uint32_t>(&table_[segment * kEntryBytes + 4]); }

  Bytes segment(int index) const {
    const size_t end = index + 1 < segment_count() ? offset(index + 1) : picture_.size();
    return picture_.first(end).subspan(offset(index));
  }

 private:
  static constexpr size_t kEntryBytes = 8;
  static constexpr uint8_t kWholePicture[kEntryBytes] = {0, 0, 0, 1, 0, 0, 0, 0};

  Bytes picture_;
  Bytes table_ = kWholePicture;
};

}  // namespace vorlex::realvideo
