// The exported tables of H.263, derived from those that the decoder uses.
#include "codecs/mpeg4part2/h263/tables.h"
#include "codecs/mpeg4part2/macroblock_buffer.h"
#include "codecs/mpeg4part2/scan_tables.h"
#include "codecs/shared/tabulate.h"
#include "vorlex/h263.h"
#include "vorlex/mpeg4v.h"
#include "vorlex/realvideo.h"

using namespace vorlex::h263;
using namespace vorlex::mpeg4part2;

namespace {

// Format 7 announces the extended header; the others without a size are marked with -1.
constexpr int side_or_mark(int side, int format) { return side != 0 || format == 7 ? side : -1; }

}  // namespace

// The expression is worked out for each index i, which is the source format; a format whose side
// is 0 comes out as -1, except 7, which stays 0.
VORLEX_TABLE(q263t_tbl_sfmt_w, side_or_mark(kSourceSizes[i].width, i));
VORLEX_TABLE(q263t_tbl_sfmt_h, side_or_mark(kSourceSizes[i].height, i));
VORLEX_TABLE(q263td_tbl_mba_max, kMaxAddress[i]);
// Comes from the same buffer_offset() that the exported kernels use to find a block, so a caller's
// offsets and theirs agree.
VORLEX_TABLE(q263t_tbl_blk_off_pel, buffer_offset(i));
// Goes from a scan position to a place in the buffer, not to a plain raster index: zigzag_dq
// applies the same buffer_place() to its scan.
VORLEX_TABLE(q263t_tbl_scan_zig, buffer_place(kZigzagScan[i]));
VORLEX_TABLE(q263t_tbl_scan_hor, buffer_place(kHorizontalScan[i]));
VORLEX_TABLE(q263t_tbl_scan_ver, buffer_place(kVerticalScan[i]));
VORLEX_TABLE(q263t_tbl_dquant, kDquant[i]);
// Two rows of 32 laid end to end, the row first: index 37 is row 1, column 5.
VORLEX_TABLE(q263t_tbl_mq_dquant, kModifiedDquant[i / 32][i % 32]);
VORLEX_TABLE(q263t_tbl_mq_qp_chroma, kModifiedChromaQuant[i]);
VORLEX_TABLE(q263t_tbl_df_st, kFilterStrength[i]);

// Indexed as zigzag_dq takes its scan_index: 0 and 1 both mean the zigzag scan, 2 the horizontal
// and 3 the vertical one.
const uint8_t* const q263td_tbl_iscan[4] = {q263t_tbl_scan_zig, q263t_tbl_scan_zig, q263t_tbl_scan_hor,
                                            q263t_tbl_scan_ver};

// RealVideo 1 and 2 have the same tables.
VORLEX_ALIAS(qrv_tbl_sfmt_w, q263t_tbl_sfmt_w);
VORLEX_ALIAS(qrv_tbl_sfmt_h, q263t_tbl_sfmt_h);
VORLEX_ALIAS(qrv_tbl_blk_off_pel, q263t_tbl_blk_off_pel);
VORLEX_ALIAS(qrv_tbl_scan_zig, q263t_tbl_scan_zig);
VORLEX_ALIAS(qrv_tbl_scan_hor, q263t_tbl_scan_hor);
VORLEX_ALIAS(qrv_tbl_scan_ver, q263t_tbl_scan_ver);
VORLEX_ALIAS(qrv_tbl_dquant, q263t_tbl_dquant);
VORLEX_ALIAS(qrv_tbl_mq_dquant, q263t_tbl_mq_dquant);
VORLEX_ALIAS(qrv_tbl_mq_qp_chroma, q263t_tbl_mq_qp_chroma);
VORLEX_ALIAS(qrv_tbl_df_st, q263t_tbl_df_st);
VORLEX_ALIAS(qrv20_tbl_iscan, q263td_tbl_iscan);

// So has MPEG-4 Visual.
VORLEX_ALIAS(qmp4vt_tbl_blk_off_pel, q263t_tbl_blk_off_pel);
// These three also go from scan position to buffer place; none of them is the inverse.
VORLEX_ALIAS(qmp4vt_tbl_iscan_zig, q263t_tbl_scan_zig);
VORLEX_ALIAS(qmp4vt_tbl_iscan_hor, q263t_tbl_scan_hor);
VORLEX_ALIAS(qmp4vt_tbl_iscan_ver, q263t_tbl_scan_ver);
VORLEX_ALIAS(qmp4vtd_tbl_dquant, q263t_tbl_dquant);
