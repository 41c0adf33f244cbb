// The MS-MPEG4 version 3 decoder: its picture header and its entry points.
#include "codecs/mpeg4part2/mpeg4v/tables.h"
#include "codecs/mpeg4part2/windows_media/entry_points.h"
#include "vorlex/msmpeg4v3.h"

namespace vorlex::msmpeg4v3 {
namespace {

using namespace windows_media;

// Callers pass this struct in through the C interface, so a field added or padded by mistake has
// to stop the build.
static_assert(sizeof(qmp43td_stat) == 7 * sizeof(int32_t));

// The frame rate, the bit rate and a flag for inter pictures. Encoders cut it short or leave it out.
constexpr int kTrailerBits = 17;

bool qmp43td_vld_head_pic(BitReader& reader, int rows, PictureCoding& coding) {
  const PictureStart start = read_picture_start(reader);
  if (!start.is_decodable()) return false;
  // Assigning the whole struct resets what is not named here, so it has to precede
  // read_table_choice(). A quantiser of 10 gives DC scalers of 18 for luma and 11 for chroma; 30
  // rows in 4 slices give 7 rows each, as the division rounds down.
  coding = {.version = Version::kMsMpeg4,
            .quantiser = start.quantiser,
            .luma_dc_scaler = mpeg4v::luma_dc_scaler(start.quantiser),
            .chroma_dc_scaler = mpeg4v::chroma_dc_scaler(start.quantiser),
            .slice_rows = rows / start.slices};
  return read_table_choice(reader, false, coding);
}

bool decode_picture(BitReader& reader, Picture& picture) {
  PictureCoding coding;
  // Both steps consume the same reader, so the header has to come first; if it fails, no
  // macroblock is read.
  if (!qmp43td_vld_head_pic(reader, picture.frame().macroblocks().height, coding) || !picture.dec_frm(reader, coding))
    return false;
  // The trailer's values are not used, and its absence does not fail a picture that has already
  // been decoded.
  if (mpeg4part2::check_more_data(reader)) reader.skip(kTrailerBits);
  return true;
}

using qmp43td_ctx = SizedContext<0x34335444, qmp43td_stat, decode_picture>;

}  // namespace
}  // namespace vorlex::msmpeg4v3

using namespace vorlex;
using msmpeg4v3::qmp43td_ctx;

// The two allocator callbacks are accepted but ignored.
void* qmp43td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return windows_media::create<qmp43td_ctx>(stream_format, err);
}

int32_t qmp43td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  return windows_media::decode<qmp43td_ctx>(context, in, opts, dst, info);
}

int32_t qmp43td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t, qmp43td_stat* status) {
  return windows_media::decode_unit<qmp43td_ctx>(context, unit, size, status);
}

// The type has to be the one that qmp43td_create() made.
void qmp43td_delete(void* context) { delete_context<qmp43td_ctx>(context); }
