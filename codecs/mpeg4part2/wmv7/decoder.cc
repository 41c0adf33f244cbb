// The WMV7 decoder: its picture header and its entry points.
#include "codecs/mpeg4part2/windows_media/entry_points.h"
#include "vorlex/wmv7.h"

namespace vorlex::wmv7 {
namespace {

using namespace windows_media;

static_assert(sizeof(qwmv7td_stat) == 6 * sizeof(int32_t));

// In kbit/s. Only above it may the macroblocks choose their own run-level sets.
constexpr int kMaxRateOfFixedSets = 50;

// Slices do not limit prediction, so their number only has to be valid.
bool qwmv7td_vld_head_pic(BitReader& reader, PictureCoding& coding) {
  const PictureStart start = read_picture_start(reader);
  reader.skip(5);  // The frame rate.
  const int bit_rate = reader.read(11);
  reader.skip(1);  // The rounding of inter pictures.
  coding = wmv_coding(Version::kWmv7, start.quantiser);
  return start.is_decodable() && read_table_choice(reader, bit_rate > kMaxRateOfFixedSets, coding);
}

bool decode_picture(BitReader& reader, Picture& picture) {
  PictureCoding coding;
  return qwmv7td_vld_head_pic(reader, coding) && picture.dec_frm(reader, coding);
}

using qwmv7td_ctx = SizedContext<0x574D5637, qwmv7td_stat, decode_picture>;

}  // namespace
}  // namespace vorlex::wmv7

using namespace vorlex;
using wmv7::qwmv7td_ctx;

void* qwmv7td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  return windows_media::create<qwmv7td_ctx>(stream_format, err);
}

int32_t qwmv7td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  return windows_media::decode<qwmv7td_ctx>(context, in, opts, dst, info);
}

int32_t qwmv7td_bs(void* context, const uint8_t* unit, int32_t size, uint32_t, qwmv7td_stat* status) {
  return windows_media::decode_unit<qwmv7td_ctx>(context, unit, size, status);
}

void qwmv7td_delete(void* context) { delete_context<qwmv7td_ctx>(context); }
