// What a codec calls when its picture is done.
#pragma once

#include "imgproc/plane.h"
#include "vorlex/vorlexd.h"

namespace vorlex {

// Fits a decoded 4:2:0 picture into the destination, if there is one, and reports it with the given size in the
// information record, if there is one. The result is the decode call's.
int32_t deliver_picture(qimgp_img picture, Size reported, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info);

// A rectangle of a picture. Its corner lies on even coordinates.
struct Window {
  int x;
  int y;
  Size size;
};

// That part of a 4:2:0 picture, with chroma sides rounded up.
qimgp_img yuv420_window(const qimgp_img& picture, const Window& window);

// The fit step succeeds even when it has nothing to draw. The front end, which must not convert a temporary picture
// that holds nothing, marks it in a reserved word, and the fit step takes the mark off when it draws.
void expect_drawing(qimgp_img& temporary);
bool was_drawn(const qimgp_img& temporary);

}  // namespace vorlex
