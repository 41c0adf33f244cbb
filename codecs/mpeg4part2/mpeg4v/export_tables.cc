// The exported tables of MPEG-4 Visual, other than its codes and those that H.263 has too.
#include "codecs/mpeg4part2/mpeg4v/tables.h"
#include "codecs/shared/tabulate.h"
#include "vorlex/mpeg4v.h"

using namespace vorlex::mpeg4v;

// Luma and chroma alternate, two entries for each quantiser from 1 on: entry 9 is the chroma
// scaler for quantiser 5.
VORLEX_TABLE(qmp4vt_tbl_dc_scaler, (i % 2 == 0 ? luma_dc_scaler : chroma_dc_scaler)(i / 2 + 1));
VORLEX_TABLE(qmp4vtd_tbl_dc_thr, kDcThresholds[i]);
VORLEX_TABLE(qmp4vt_tbl_default_w_matrix_for_intra, kDefaultIntraWeights[i / 8][i % 8]);

const uint8_t* const qmp4vt_tbl_iscan[3] = {qmp4vt_tbl_iscan_zig, qmp4vt_tbl_iscan_ver, qmp4vt_tbl_iscan_hor};
const int16_t qmp4vt_tbl_acdc_default[16] = {1024, 0, 0, 0, 0, 0, 0, 0, 1024};
const int8_t qmp4vt_tbl_blk_off_up[4] = {-1, -1, 0, 1};
// Blocks 1 and 3 have 0 and 2 on their left. The negative entries become 1 and 3 when 4 is added.
const int8_t qmp4vt_tbl_blk_off_le[4] = {-3, 0, -1, 2};

// clang-format off
const uint16_t qmp4vt_tbl_default_w_matrix_for_nonintra[64] = {
    16, 17, 18, 19, 20, 21, 22, 23, 17, 18, 19, 20, 21, 22, 23, 24, 18, 19, 20, 21, 22, 23, 24, 25, 19, 20, 21, 22, 23,
    24, 26, 27, 20, 21, 22, 23, 25, 26, 27, 28, 21, 22, 23, 24, 26, 27, 28, 30, 22, 23, 24, 26, 27, 28, 30, 31, 23, 24,
    25, 27, 28, 30, 31, 33,
};

// Width, height, then two factors of the macroblock count: 704x576 has 44 * 36 = 1584 macroblocks,
// which is 88 * 18. Rows without a size hold -1.
const int16_t qmp4vtd_tbl_src_fmt[8][4] = {
    {-1, -1, -1, -1}, {128, 96, 8, 6}, {176, 144, 11, 9}, {352, 288, 22, 18}, {704, 576, 88, 18}, {1408, 1152, 352, 18},
    {-1, -1, -1, -1}, {-1, -1, -1, -1},
};
// clang-format on
