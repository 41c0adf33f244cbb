// The entry points, and the walk over the units of the input up to the first complete picture.
#include "codecs/h264/decoder.h"

#include <algorithm>

#include "codecs/h264/slice.h"
#include "codecs/shared/framing.h"
#include "vorlex/h264.h"

namespace vorlex::h264 {
namespace {

// What walk_units gives for q264td_stat::kAgain.
constexpr int32_t kWalkAgain = 1;

// The largest picture of any level.
constexpr int kMaxMacroblocks = 139264;
constexpr uint32_t kMaxSideInMacroblocks = 16384 / kMacroblockSide;

// What became of a unit.
enum class q264td_stat {
  kTaken,
  kPictureDone,
  kRefused,  // It adds nothing to the picture.
  kFailed,   // The picture is damaged, or memory ran out.
  kAgain,    // It might change how the rows filtered so far are to be filtered.
};

// Moves the first unit that follows a start code into `unit`, without trailing zeros. False where there is none.
bool q264td_bs_annexb_to_ebsp(Bytes& input, Bytes& unit) {
  const size_t first = find_start_code(input) + kStartCodeBytes;
  if (first >= input.size()) return false;
  unit = without_trailing_zeros(input.subspan(first, find_start_code(input, first) - first));
  input = input.subspan(first + unit.size());
  return !unit.empty();
}

int32_t take_unit(int32_t stream_format, Bytes& input, Bytes& unit) {
  if (input.size() < kMinInputBytes) return VORLEX_ERR_NEED_DATA;
  if (stream_format == VORLEXD_SF_START_CODE)
    return q264td_bs_annexb_to_ebsp(input, unit) ? VORLEX_OK : VORLEX_ERR_DECODE;

  Bytes rewritten;
  if (const int32_t result = take_as_byte_stream(input, rewritten); result != VORLEX_OK) return result;
  return q264td_bs_annexb_to_ebsp(rewritten, unit) ? VORLEX_OK : VORLEX_ERR_DECODE;
}

// In macroblocks; empty where the decoder cannot hold the picture.
Size size_of(const q264td_sps& sps) {
  if (std::max(sps.width_in_mbs_minus1, sps.height_in_mbs_minus1) >= kMaxSideInMacroblocks) return {};
  const Size size = {static_cast<int>(sps.width_in_mbs_minus1) + 1, static_cast<int>(sps.height_in_mbs_minus1) + 1};
  return size.width * size.height <= kMaxMacroblocks ? size : Size{};
}

// Empty where the offsets leave nothing.
Window init_crop_frame(const q264td_sps& sps, Size macroblocks) {
  const int64_t width = macroblocks.width * kMacroblockSide - 2 * (int64_t{sps.crop_left} + sps.crop_right);
  const int64_t height = macroblocks.height * kMacroblockSide - 2 * (int64_t{sps.crop_top} + sps.crop_bottom);
  if (width <= 0 || height <= 0) return {};
  return {static_cast<int>(2 * sps.crop_left),
          static_cast<int>(2 * sps.crop_top),
          {static_cast<int>(width), static_cast<int>(height)}};
}

// A slice header with what it refers to.
struct SliceStart {
  q264td_slice_hdr header;
  const q264td_sps* sps;
  const q264td_pps* pps;
  Size size;
  Window crop;
};

bool read_slice_start(const ParameterSets& sets, HeaderReader& reader, NalHeader nal, SliceStart& start) {
  q264td_slice_hdr& header = start.header;
  if (!q264td_vld_head_slice_beg(reader, header)) return false;
  const q264td_pps* pps = start.pps = sets.q264td_pps_get(header.pps_id);
  if (pps == nullptr) return false;
  const q264td_sps* sps = start.sps = sets.q264td_sps_get(pps->sps_id);
  if (sps == nullptr || !sps->is_supported) return false;
  start.size = size_of(*sps);
  start.crop = init_crop_frame(*sps, start.size);
  const int macroblocks = start.size.width * start.size.height;
  return !start.crop.size.empty() && header.first_mb < static_cast<uint32_t>(macroblocks) &&
         q264td_vld_head_slice_mid(reader, *sps, *pps, nal, header) &&
         q264td_vld_head_slice_end(reader, *pps, macroblocks, header);
}

bool continues_picture(const q264td_ctx& ctx, const SliceStart& start) {
  return ctx.picture.is_open() && start.size == ctx.picture.size() && start.header.identity == ctx.identity &&
         !ctx.picture.is_decoded(static_cast<int>(start.header.first_mb));
}

FilterSettings filter_settings_of(const SliceStart& start) {
  return {start.header.deblocking, {start.pps->chroma_qp_offset[0], start.pps->chroma_qp_offset[1]}};
}

// The picture is filtered as its last slice asks, so a row filtered before that is known must be as the rest of the
// picture's slices ask too.
bool filters_too_soon(const q264td_ctx& ctx, const SliceStart& start) {
  return ctx.picture.deblocked_rows() > 0 && continues_picture(ctx, start) &&
         (filter_settings_of(start) != ctx.filter || start.pps->groups.count > 1);
}

bool slice_init(q264td_ctx& ctx, const SliceStart& start) {
  const auto& [header, sps, pps, size, crop] = start;
  if (pps->groups.count > 1 &&
      !ctx.slice_groups.q264td_fmo_init(pps->groups, ctx.parameter_sets.explicit_map(header.pps_id),
                                        header.slice_group_change_cycle, size)) {
    return false;
  }
  if (size != ctx.picture.size() && !ctx.picture.sequence_init(size)) return false;
  if (!continues_picture(ctx, start)) {
    ctx.picture.picture_init();
    ctx.deblocks_behind = ctx.may_deblock_behind;
    ctx.picture_input = ctx.unit_input;
  }
  // A map of slice groups is built anew only so many times a call, which a second decoding could change.
  ctx.deblocks_behind &= pps->groups.count <= 1;
  ctx.scaling.make_q_matrix(*sps, *pps);
  ctx.identity = header.identity;
  ctx.crop = crop;
  if (const FilterSettings settings = filter_settings_of(start); settings != ctx.filter) {
    ctx.filter = settings;
    q264td_deblock_thresholds(settings, ctx.thresholds);
  }
  return true;
}

q264td_stat decode_slice(q264td_ctx& ctx, NalHeader nal, Bytes payload) {
  HeaderReader reader(payload);
  SliceStart start = {};
  if (!read_slice_start(ctx.parameter_sets, reader, nal, start)) return q264td_stat::kRefused;
  if (ctx.has_reached_end && !continues_picture(ctx, start)) return q264td_stat::kPictureDone;
  if (filters_too_soon(ctx, start)) return q264td_stat::kAgain;
  if (!slice_init(ctx, start)) return q264td_stat::kFailed;

  const Slice slice = {
      .payload = payload,
      .header_bits = reader.position(),
      .first_mb = static_cast<int>(start.header.first_mb),
      .qp = start.header.qp,
      .transform_8x8_mode = start.pps->transform_8x8_mode,
      .group_map = start.pps->groups.count > 1 ? ctx.slice_groups.data() : nullptr,
      .scaling = ctx.scaling,
      .picture = ctx.picture,
      .deblock_behind =
          ctx.deblocks_behind && ctx.filter.deblocking.mode != kDeblockNothing ? &ctx.thresholds : nullptr,
  };
  SliceEnd end = SliceEnd::kDamaged;
  start.pps->cabac ? decode_cabac_slice(slice, end) : decode_cavlc_slice(slice, end);
  if (end == SliceEnd::kDamaged) return q264td_stat::kFailed;
  ctx.has_reached_end |= end == SliceEnd::kEndOfGroup;
  return ctx.picture.is_open() ? q264td_stat::kTaken : q264td_stat::kPictureDone;
}

q264td_stat status_of(int32_t result) {
  if (result == VORLEX_OK) return q264td_stat::kTaken;
  return result == VORLEX_ERR_NOMEM ? q264td_stat::kFailed : q264td_stat::kRefused;
}

q264td_stat q264td_bs(q264td_ctx& ctx, Bytes unit) {
  NalHeader nal = {};
  if (!q264td_vld_head_nal(unit[0], nal)) return q264td_stat::kRefused;
  const bool leads_a_picture = nal.type == kNalSei || nal.type == kNalSps || nal.type == kNalDelimiter;
  if (leads_a_picture && ctx.has_reached_end) return q264td_stat::kPictureDone;

  if (nal.type == kNalSps || nal.type == kNalPps) {
    // A picture that is read again must meet the parameter sets that it met the first time.
    if (ctx.picture.is_open() && ctx.picture.deblocked_rows() > 0) return q264td_stat::kAgain;
    ctx.deblocks_behind = false;
  }

  Bytes payload = unit.subspan(1);
  if (!unescape(ctx.unescaped, payload)) return q264td_stat::kFailed;
  switch (nal.type) {
    case kNalSlice:
    case kNalIdrSlice: return decode_slice(ctx, nal, payload);
    case kNalSps: return status_of(ctx.parameter_sets.store_sps(payload));
    case kNalPps: return status_of(ctx.parameter_sets.store_pps(payload));
    case kNalSei: q264td_vld_sei_data(payload, ctx.packing); return q264td_stat::kTaken;
    case kNalDelimiter:
    case kNalFiller:
    case kNalPrefix: return q264td_stat::kTaken;
    default: return q264td_stat::kRefused;
  }
}

// Succeeds once there is a picture to show, or gives kWalkAgain.
int32_t walk_units(q264td_ctx& ctx, Bytes input) {
  while (true) {
    Bytes unit;
    ctx.unit_input = input;
    if (const int32_t result = take_unit(ctx.stream_format, input, unit); result != VORLEX_OK) {
      return ctx.has_reached_end ? VORLEX_OK : result;
    }
    switch (q264td_bs(ctx, unit)) {
      case q264td_stat::kTaken: break;
      case q264td_stat::kPictureDone: return VORLEX_OK;
      case q264td_stat::kRefused: return ctx.has_reached_end ? VORLEX_OK : VORLEX_ERR_DECODE;
      case q264td_stat::kFailed: return VORLEX_ERR_DECODE;
      case q264td_stat::kAgain: return kWalkAgain;
    }
  }
}

// Rows are filtered while they are decoded only as long as the picture is sure to be filtered as they were. Where that
// comes into doubt, or where the call leaves the picture open to the next one, the units from the slice that opened the
// picture are read again without it.
int32_t decode_units(q264td_ctx& ctx, Bytes input, bool may_deblock_behind) {
  ctx.has_reached_end = false;
  ctx.slice_groups.renew_allowance();
  ctx.may_deblock_behind = may_deblock_behind;
  ctx.deblocks_behind = false;  // A picture of an earlier call is filtered once it is closed.
  const int32_t result = walk_units(ctx, input);
  const bool leaves_rows_filtered = ctx.picture.is_open() && ctx.picture.deblocked_rows() > 0;
  if (result != kWalkAgain && (result == VORLEX_OK || !leaves_rows_filtered)) return result;

  ctx.may_deblock_behind = ctx.deblocks_behind = false;
  ctx.has_reached_end = false;
  ctx.picture.picture_init();
  const int32_t again = walk_units(ctx, ctx.picture_input);
  return result == kWalkAgain ? again : result;
}

qimgp_img pic_to_crop_img(const Frame& frame, const Window& crop) {
  return yuv420_window(frame.to_picture(frame.size()), crop);
}

// Of a stereo pair, the left or upper view is kept and stretched back into shape.
void keep_first_view(FramePacking packing, qimgp_img& picture, vorlexd_opts& opts) {
  auto& sides = packing == FramePacking::kSideBySide ? picture.width : picture.height;
  sides[1] = sides[2] = sides[0] >> 2;
  sides[0] >>= 1;
  opts.flags = VORLEXD_FIT_CROP;
}

int32_t finish_picture(q264td_ctx& ctx, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  ctx.picture.close();
  const Frame& frame = ctx.picture.frame();
  qimgp_img picture = pic_to_crop_img(frame, ctx.crop);
  if (dst != nullptr) {
    if (ctx.filter.deblocking.mode != kDeblockNothing) q264td_deblock(ctx.picture, ctx.thresholds);
    if (ctx.packing != FramePacking::kNone) keep_first_view(ctx.packing, picture, *opts);
  }
  return deliver_picture(picture, frame.size(), opts, dst, info);
}

}  // namespace
}  // namespace vorlex::h264

using namespace vorlex;
using h264::q264td_ctx;

void* q264td_create(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn*, vorlex_dbuf_free_fn*) {
  if (stream_format < VORLEXD_SF_START_CODE || stream_format > VORLEXD_SF_FRAMED)
    return refuse(err, VORLEX_ERR_INVALID);
  return create_context<q264td_ctx>(err, stream_format);
}

int32_t q264td_decode(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info) {
  auto* ctx = find_context<q264td_ctx>(context);
  if (ctx == nullptr || !is_valid_call(in, opts)) return VORLEX_ERR_INVALID;
  // In length form the input is rewritten as it is read, so it cannot be read again.
  const bool may_read_again = ctx->stream_format == VORLEXD_SF_START_CODE;
  const int32_t result = h264::decode_units(*ctx, bytes_of(*in), dst != nullptr && may_read_again);
  return result == VORLEX_OK ? h264::finish_picture(*ctx, opts, dst, info) : result;
}

void q264td_delete(void* context) { delete_context<q264td_ctx>(context); }
