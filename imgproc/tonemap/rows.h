#pragma once

#include "vorlex/qimgp_tonemap.h"

namespace vorlex::tonemap {

// Tone-maps the rows from `first_row` to before `end_row`, which must lie in the picture.
void convert_chunk(const qimgp_hdr_ctx& ctx, int first_row, int end_row);

}  // namespace vorlex::tonemap
