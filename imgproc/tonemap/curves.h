// From a picture's peak luminance to the tables that its rows are converted with.
#pragma once

#include "vorlex/qimgp_tonemap.h"

namespace vorlex::tonemap {

inline constexpr int kMaxCode = 1023;
inline constexpr int kMaxLinear = 32767;
inline constexpr int kMaxToned = 4095;

constexpr bool is_hdr_format(int32_t cs) { return cs == QIMGP_CS_YUV420P16 || cs == QIMGP_CS_P010LE; }

// Chooses the peak, measured or from the mastering luminance, writes it into `src.nits` and logs the choice.
void choose_peak(qimgp_img& src);

// Fills in the curve and the tables for a peak that choose_peak() gave; `ctx.hlg` must be set.
void build_tables(qimgp_hdr_ctx& ctx, int peak);

}  // namespace vorlex::tonemap
