#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tests/support/picture.h"
#include "vorlex/vorlexd.h"

namespace vorlex::test {

using Stream = std::vector<uint8_t>;

Stream operator+(Stream front, const Stream& back);

// A unit behind its 4-byte big-endian length, and a frame behind its vorlexd_ivf_hdr.
Stream length_prefixed(const Stream& unit);
Stream ivf_framed(const Stream& frame);

// A handle, with the records of its calls.
class Decoder {
 public:
  Decoder(int32_t codec_id, int32_t stream_format)
      : handle_(vorlexd_create(codec_id, stream_format, &create_result), vorlexd_delete) {}

  // Decodes a copy of the stream that ends at a guard page.
  int32_t decode(std::span<const uint8_t> stream, qimgp_img* dst);
  int32_t decode(std::span<const uint8_t> stream, Picture& dst) { return decode(stream, dst.img()); }

  int32_t create_result = 1;
  vorlexd_opts opts = {};
  vorlexd_info info = {};

 private:
  std::unique_ptr<vorlexd_handle, void (*)(vorlexd_handle*)> handle_;
};

}  // namespace vorlex::test
