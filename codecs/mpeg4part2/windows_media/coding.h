// What a picture header tells the macroblock layer that MS-MPEG4 v3, WMV7 and WMV8 share.
#pragma once

#include <cstdint>

#include "codecs/shared/windows_media_block.h"
#include "common/bit_reader.h"

namespace vorlex::windows_media {

enum class Version : uint8_t { kMsMpeg4, kWmv7, kWmv8 };

struct PictureCoding {
  Version version = Version::kMsMpeg4;
  int quantiser = 0;
  int luma_dc_scaler = 0;
  int chroma_dc_scaler = 0;
  int slice_rows = 0;  // DC and AC prediction start afresh every so many rows; with 0, only at the top.
  bool has_sets_per_macroblock = false;
  int luma_set = 0;
  int chroma_set = 0;
  int dc_table = 0;
};

// WMV7 and WMV8 have one scaler for luma and chroma.
constexpr PictureCoding wmv_coding(Version version, int quantiser) {
  const int scaler = quantiser < 5 ? 8 : quantiser / 2 + 6;
  return {.version = version, .quantiser = quantiser, .luma_dc_scaler = scaler, .chroma_dc_scaler = scaler};
}

// The fields that MS-MPEG4 v3 and WMV7 pictures start with.
struct PictureStart {
  bool is_intra;
  int quantiser;
  int slices;

  bool is_decodable() const { return is_intra && slices > 0; }
};

inline PictureStart read_picture_start(BitReader& reader) {
  constexpr int kSliceCodeBias = 22;
  return {reader.read(2) == 0, reader.read(5), reader.read(5) - kSliceCodeBias};
}

// The fields that every picture header ends with. False when the data has ended before them.
[[nodiscard]] inline bool read_table_choice(BitReader& reader, bool may_vary, PictureCoding& coding) {
  coding.has_sets_per_macroblock = may_vary && reader.read_flag();
  if (!coding.has_sets_per_macroblock) {
    coding.chroma_set = read_selector(reader);
    coding.luma_set = read_selector(reader);
  }
  coding.dc_table = reader.read(1);
  return !reader.overrun();
}

}  // namespace vorlex::windows_media
