#pragma once

#include "common/context.h"
#include "platform/compiler.h"
#include "vorlex/vorlexd.h"

struct vorlexd_handle : vorlex::Tagged<0x56584C44> {
  void* context = nullptr;
  int32_t codec_id = 0;
  vorlexd_codec codec = {};
  vorlex_dbuf_alloc_fn* alloc = vorlex_dbuf_alloc_yuv;
  vorlex_dbuf_free_fn* release = vorlex_dbuf_free;
  int32_t (*query_format)(const vorlexd_bs*, int32_t*) = nullptr;  // No codec needs asking: all deliver 4:2:0.
  int32_t output_format = QIMGP_CS_YUV420;
};

VORLEX_ASSERT_LAYOUT(sizeof(vorlexd_handle) == 44);

namespace vorlex {

// vorlexd_create, for a codec that is already chosen.
vorlexd_handle* create_handle(const vorlexd_codec& codec, int32_t codec_id, int32_t stream_format, int32_t* err);

}  // namespace vorlex
