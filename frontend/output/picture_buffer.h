#pragma once

#include "imgproc/plane.h"
#include "vorlex/vorlexd.h"

namespace vorlex {

// Owns a picture from vorlex_dbuf_alloc_yuv.
class PictureBuffer {
 public:
  PictureBuffer() = default;
  PictureBuffer(const PictureBuffer&) = delete;
  PictureBuffer& operator=(const PictureBuffer&) = delete;
  ~PictureBuffer() { vorlex_dbuf_free(&picture_); }

  // An uninitialised 4:2:0 picture; returns a result code.
  [[nodiscard]] int32_t allocate(Size size) {
    vorlex_dbuf_free(&picture_);
    return vorlex_dbuf_alloc_yuv(size.width, size.height, QIMGP_CS_YUV420, &picture_);
  }

  qimgp_img& picture() { return picture_; }

 private:
  qimgp_img picture_ = {};
};

}  // namespace vorlex
