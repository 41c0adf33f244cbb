/*
 * Parses the big-endian records of a stream into the structs that the decoder works with, checking
 * lengths before it reads. For a format record, the options and version word come out of the
 * opaque part first, because the choice of version depends on that word. A frame record is split
 * into its segment table and the picture behind it. Both remain views of the input, which
 * therefore has to outlive them.
 */
#include "codecs/realvideo/records.h"

namespace vorlex::realvideo {
namespace {

constexpr size_t kFormatHeaderBytes = 26;
constexpr size_t kFrameHeaderBytes = 20;
constexpr size_t kSizeListOffset = 8;  // In the opaque part, after the options and the version word.

constexpr uint32_t four_letters(const char (&name)[5]) {
  return name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3];
}

constexpr int release(int major, int minor) { return major << 8 | minor; }
// Keeps the top 12 bits, four for the major and eight for the minor number: 0x20200000 gives
// 0x202, which is release(2, 2).
constexpr int release_of(uint32_t version_word) { return static_cast<int>(version_word >> 20); }

bool select_sub_version(qrvxxtd_fmt_rec& format) {
  switch (release_of(format.version_word)) {
    case release(0, 0):
    case release(2, 1): format.sub_version = SubVersion::k10; return true;
    case release(2, 128):
    case release(4, 4): format.sub_version = SubVersion::k20; return true;
    case release(2, 2): format.sub_version = SubVersion::k30; return true;
    default: return false;
  }
}

// An unknown codec is not refused here; it selects no version.
bool select_version(uint32_t codec, qrvxxtd_fmt_rec& format) {
  switch (codec) {
    case four_letters("RV10"): format.version = Version::kRv10; break;
    case four_letters("RV20"):
    case four_letters("RVTR"):
      // Returning before the version is set leaves a refused record at kNone.
      if (!select_sub_version(format)) return false;
      format.version = Version::kRv20;
      break;
    case four_letters("RV30"):
    case four_letters("RV40"):
    case four_letters("RVT2"):
      // The version word decides here, not the codec's name: release 4.0 is version 4, all others
      // are version 3.
      format.version = release_of(format.version_word) == release(4, 0) ? Version::kRv40 : Version::kRv30;
      break;
    default: break;
  }
  return true;
}

bool read_opaque_part(Bytes opaque, qrvxxtd_fmt_rec& format) {
  if (opaque.size() < kSizeListOffset) return false;
  format.options = load_be<uint32_t>(opaque.data());
  format.version_word = load_be<uint32_t>(&opaque[4]);
  const uint32_t major = format.version_word >> 28;
  if (major != 2 && major != 3) return true;

  const Bytes list = opaque.subspan(kSizeListOffset);
  format.listed_sizes = format.announced_sizes();
  if (list.size() / 2 < static_cast<size_t>(format.listed_sizes)) return false;
  // Sides are stored in units of four samples, so the bytes 44 and 36 mean 176x144. Entry 0 keeps
  // the native size.
  for (int i = 0; i < format.listed_sizes; ++i) format.sizes[i + 1] = {4 * list[2 * i], 4 * list[2 * i + 1]};
  return true;
}

}  // namespace

int32_t get_format(Bytes record, qrvxxtd_fmt_rec& format) {
  format = {};
  if (record.size() < kFormatHeaderBytes) return -1;
  const size_t size = load_be<uint32_t>(record.data());
  if (size < kFormatHeaderBytes || size > record.size()) return -1;
  if (load_be<uint32_t>(&record[4]) != four_letters("VIDO")) return -1;
  format.sizes[0] = {load_be<int16_t>(&record[12]), load_be<int16_t>(&record[14])};

  const Bytes opaque = record.first(size).subspan(kFormatHeaderBytes);
  // A record without an opaque part is accepted, but selects no version.
  const bool accepted =
      opaque.empty() || (read_opaque_part(opaque, format) && select_version(load_be<uint32_t>(&record[8]), format));
  return accepted ? static_cast<int32_t>(size) : -1;
}

bool qrvxxtd_frm_rec::get_frame(Bytes record) {
  if (record.size() < kFrameHeaderBytes) return false;
  const size_t count = load_be<uint32_t>(&record[16]);
  const Bytes body = record.subspan(kFrameHeaderBytes);
  // Dividing the room, not multiplying the count, keeps a huge count from overflowing a 32 bit
  // size_t.
  if (count == 0 || count > body.size() / kEntryBytes) return false;
  table_ = body.first(count * kEntryBytes);
  picture_ = body.subspan(table_.size());
  for (int i = 1; i < segment_count(); ++i) {
    if (offset(i) < offset(i - 1)) return false;
  }
  // As the offsets ascend, checking the last one covers them all. It may equal the picture's size,
  // which makes the last segment empty.
  return offset(segment_count() - 1) <= picture_.size();
}

}  // namespace vorlex::realvideo
