// The interface of libolmu.so, the HEVC decoder. This folder builds a stand-in that the real one can replace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/compiler.h"

struct olmud;

struct olmud_create_params {
  int32_t words[2] = {1, 0};
};

struct olmud_unit {
  uint32_t reserved0[4] = {};
  const uint8_t* data = nullptr;  // From a start code on.
  uint32_t reserved1 = 0;
  int32_t size = 0;
  uint32_t reserved2 = 0;
  int32_t codec_id = 120;
};

struct olmud_status {
  int32_t consumed;  // Bytes; at least 1.
  int32_t ready;     // From 0 up: the properties can be read and a picture may be pulled.
};

// Format codes.
inline constexpr int32_t kOlmuYuv420 = 11;
inline constexpr int32_t kOlmuYuv420P16 = 60;

struct olmud_picture {
  uint32_t reserved0[3];
  void (*release)(olmud_picture*);  // May be null. The planes are valid until it is called.
  int32_t width;
  int32_t height;
  uint32_t reserved1[2];
  int32_t format;
  int32_t stride[3];
  uint32_t reserved2[5];
  uint8_t* plane[3];
};

VORLEX_ASSERT_LAYOUT(offsetof(olmud_unit, data) == 16 && offsetof(olmud_unit, size) == 24 &&
                     offsetof(olmud_unit, codec_id) == 32);
VORLEX_ASSERT_LAYOUT(offsetof(olmud_picture, release) == 12 && offsetof(olmud_picture, width) == 16 &&
                     offsetof(olmud_picture, format) == 32 && offsetof(olmud_picture, plane) == 68);

// The 32-bit values of olmud_config. The id says whether one is read or written.
enum OlmuSetting : int32_t {
  kOlmuIsHdr = 416,
  kOlmuBitDepth = 417,
  kOlmuMasteringNits = 418,
  kOlmuTransfer = 419,
  kOlmuPrepareOutput = 2202,  // Written as 1 before every pull.
  kOlmuEightBits = 2420,      // Written: 0 asks for the 16-bit planes of a 10-bit picture.
  kOlmuEndOfInput = 9000,     // Written. The stand-in's own: finish the picture, no more of it will come.
};

// Transfer characteristics, ITU-T H.265 table E.4.
inline constexpr int32_t kTransferPq = 16;
inline constexpr int32_t kTransferHlg = 18;

// Functions with a result answer 0, or a negative value when they fail.
#pragma GCC visibility push(default)
extern "C" {
int32_t olmu_init();
void olmu_deinit();
olmud* olmud_create(const olmud_create_params* params, int32_t* err);
int32_t olmud_decode(olmud* decoder, const olmud_unit* unit, olmud_status* status);
int32_t olmud_config(olmud* decoder, int32_t id, int32_t* value, int32_t* size);
int32_t olmud_pull(olmud* decoder, olmud_picture** picture);
void olmud_delete(olmud* decoder);
}
#pragma GCC visibility pop
