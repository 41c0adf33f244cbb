// libolmu.so over libavcodec's HEVC decoder.
//
// Nothing in a slice says that it is a picture's last, so units are only gathered until the next picture starts or
// the input ends. Then the picture is decoded and drained in one go, which gives it at once and in decoding order.
#include "platform/olmu/olmu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "platform/olmu/frames.h"
#include "platform/olmu/nal.h"
#include "platform/olmu/sps.h"

namespace {

constexpr uint8_t kStartCode[] = {0, 0, 1};

// The closed library that this stands in for says nothing. Of libavcodec's messages about a stream, those that it
// logs against the decoder show only where its log is set to its most verbose level.
constexpr int kQuietLog = AV_LOG_TRACE - AV_LOG_FATAL;

struct FreeContext {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FreePacket {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeFrame {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

}  // namespace

// It is its own picture record, since it hands out one picture at a time.
struct olmud : olmud_picture {
 public:
  olmud() : olmud_picture{} {}
  olmud(const olmud&) = delete;

  bool open();
  bool has_picture() const { return frame_->buf[0] != nullptr; }

  bool take(const olmu::Nal& nal);
  bool finish_picture();
  int32_t property(int32_t id) const;
  olmud_picture* pull();

  bool eight_bits = true;

 private:
  static constexpr uint32_t kSpsCount = 16;
  static constexpr uint32_t kPpsCount = 64;

  void start_picture(const olmu::Nal& slice);
  bool gather(const olmu::Nal& nal);
  int depth() const;
  bool describe_plane(int index);
  void drop_picture();

  std::unique_ptr<AVCodecContext, FreeContext> hevc_;
  std::unique_ptr<AVPacket, FreePacket> units_{av_packet_alloc()};  // Each behind a start code.
  std::unique_ptr<AVFrame, FreeFrame> frame_{av_frame_alloc()};
  bool has_slices_ = false;
  int32_t sps_transfer_[kSpsCount] = {};
  uint8_t sps_of_pps_[kPpsCount] = {};
  int32_t vui_transfer_ = 0;     // Of the latest picture.
  olmu::LightHints hints_;       // Likewise.
  olmu::LightHints next_hints_;  // Received since it started.
  std::unique_ptr<uint8_t[]> reduced_[3];
};

// On the caller's thread alone: the library starts no threads.
bool olmud::open() {
  const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_HEVC);
  if (decoder == nullptr || units_ == nullptr || frame_ == nullptr) return false;
  hevc_.reset(avcodec_alloc_context3(decoder));
  if (hevc_ == nullptr) return false;
  hevc_->thread_count = 1;
  hevc_->get_buffer2 = olmu::get_grey_buffer;
  hevc_->flags |= AV_CODEC_FLAG_UNALIGNED;  // Crops exactly where the stream says.
  hevc_->log_level_offset = kQuietLog;
  return avcodec_open2(hevc_.get(), decoder, nullptr) == 0;
}

bool olmud::take(const olmu::Nal& nal) {
  drop_picture();
  if (!nal.is_in_base_layer()) return true;
  if (nal.is_sps()) {
    const olmu::Sps sps = olmu::read_sps(nal.payload());
    if (!sps.is_yuv420) return false;
    sps_transfer_[sps.id % kSpsCount] = sps.transfer;
  } else if (nal.is_pps()) {
    olmu::Payload ids = nal.payload();
    const uint32_t pps_id = ids.read_ue();
    sps_of_pps_[pps_id % kPpsCount] = ids.read_ue() % kSpsCount;
  }

  if (nal.starts_picture() || nal.leads_picture()) {
    // With a picture to hand out the caller stops here. The start of the next one is not kept, or it would come out,
    // with its other slices missing, in place of the picture of the next input.
    if (!finish_picture()) return false;
    if (has_picture()) return true;
  }
  if (nal.starts_picture()) start_picture(nal);
  nal.read_hints(next_hints_);
  has_slices_ |= nal.is_slice();
  return gather(nal);
}

// Where memory runs out, the picture is lost.
bool olmud::gather(const olmu::Nal& nal) {
  const std::span<const uint8_t> bytes = nal.bytes();
  const int at = units_->size;
  if (av_grow_packet(units_.get(), static_cast<int>(sizeof kStartCode + bytes.size())) != 0) {
    av_packet_unref(units_.get());
    has_slices_ = false;
    return false;
  }
  std::memcpy(units_->data + at, kStartCode, sizeof kStartCode);
  std::memcpy(units_->data + at + sizeof kStartCode, bytes.data(), bytes.size());
  return true;
}

// SEI messages hold until the next random access picture.
void olmud::start_picture(const olmu::Nal& slice) {
  vui_transfer_ = sps_transfer_[sps_of_pps_[slice.first_slice_pps_id() % kPpsCount]];
  if (slice.is_random_access()) hints_ = {};
  if (next_hints_.mastering_nits) hints_.mastering_nits = next_hints_.mastering_nits;
  if (next_hints_.transfer) hints_.transfer = next_hints_.transfer;
  next_hints_ = {};
}

// False, and no picture, where libavcodec refuses a unit. The parameter sets stay with it for the next picture.
bool olmud::finish_picture() {
  if (!has_slices_) return true;
  has_slices_ = false;
  drop_picture();
  const bool is_taken = avcodec_send_packet(hevc_.get(), units_.get()) == 0;
  av_packet_unref(units_.get());
  avcodec_send_packet(hevc_.get(), nullptr);
  const bool is_decoded = avcodec_receive_frame(hevc_.get(), frame_.get()) == 0;
  avcodec_flush_buffers(hevc_.get());
  if (!is_taken || !is_decoded) drop_picture();
  if (has_picture()) next_hints_ = {};
  return is_taken;
}

void olmud::drop_picture() {
  av_frame_unref(frame_.get());
  for (auto& copy : reduced_) copy.reset();
}

int olmud::depth() const { return av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame_->format))->comp[0].depth; }

int32_t olmud::property(int32_t id) const {
  if (!has_picture()) return 0;
  const int32_t transfer = hints_.transfer.value_or(vui_transfer_);
  switch (id) {
    case kOlmuIsHdr: return transfer == kTransferPq || transfer == kTransferHlg ? 1 : 0;
    case kOlmuBitDepth: return depth();
    case kOlmuMasteringNits: return hints_.mastering_nits.value_or(0);
    default: return transfer;
  }
}

// Samples of more than 8 bits are 16-bit words with the value in the low bits. Where 8 bits are asked for, they are
// cut to their highest 8.
bool olmud::describe_plane(int index) {
  plane[index] = frame_->data[index];
  stride[index] = frame_->linesize[index];
  const int shift = depth() - 8;
  if (shift <= 0 || format == kOlmuYuv420P16) return true;

  const ptrdiff_t columns = index == 0 ? width : (width + 1) / 2;
  const ptrdiff_t rows = index == 0 ? height : (height + 1) / 2;
  reduced_[index].reset(new (std::nothrow) uint8_t[columns * rows]);
  if (reduced_[index] == nullptr) return false;
  for (ptrdiff_t y = 0; y < rows; ++y) {
    const auto* words = reinterpret_cast<const uint16_t*>(plane[index] + y * stride[index]);
    uint8_t* bytes = reduced_[index].get() + y * columns;
    for (ptrdiff_t x = 0; x < columns; ++x) bytes[x] = static_cast<uint8_t>(words[x] >> shift);
  }
  plane[index] = reduced_[index].get();
  stride[index] = static_cast<int32_t>(columns);
  return true;
}

olmud_picture* olmud::pull() {
  if (!has_picture()) return nullptr;
  const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame_->format));
  if (layout->log2_chroma_w != 1 || layout->log2_chroma_h != 1) return nullptr;
  release = [](olmud_picture* picture) { static_cast<olmud*>(picture)->drop_picture(); };
  width = frame_->width;
  height = frame_->height;
  format = !eight_bits && depth() == 10 ? kOlmuYuv420P16 : kOlmuYuv420;
  return width > 0 && height > 0 && describe_plane(0) && describe_plane(1) && describe_plane(2) ? this : nullptr;
}

// libavcodec needs no start.
int32_t olmu_init() { return 0; }

void olmu_deinit() {}

olmud* olmud_create(const olmud_create_params* /*params*/, int32_t* err) {
  std::unique_ptr<olmud> decoder(new (std::nothrow) olmud);
  const bool created = decoder != nullptr && decoder->open();
  if (err != nullptr) *err = created ? 0 : -1;
  return created ? decoder.release() : nullptr;
}

// Takes as many NAL units as there are, up to the one that completes a picture.
int32_t olmud_decode(olmud* decoder, const olmud_unit* unit, olmud_status* status) {
  if (unit->size < 1) return -1;
  std::span<const uint8_t> input(unit->data, unit->size);
  do {
    const olmu::Nal nal(input);
    if (!decoder->take(nal)) return -1;
    input = input.subspan(nal.bytes().data() + nal.bytes().size() - input.data());
  } while (!input.empty() && !decoder->has_picture());
  *status = {unit->size - static_cast<int32_t>(input.size()), decoder->has_picture() ? 0 : -1};
  return 0;
}

int32_t olmud_config(olmud* decoder, int32_t id, int32_t* value, int32_t* size) {
  if (*size != sizeof *value) return -1;
  switch (id) {
    case kOlmuIsHdr:
    case kOlmuBitDepth:
    case kOlmuMasteringNits:
    case kOlmuTransfer: *value = decoder->property(id); return 0;
    case kOlmuEightBits: decoder->eight_bits = *value != 0; return 0;
    case kOlmuEndOfInput: return decoder->finish_picture() ? 0 : -1;
    case kOlmuPrepareOutput: return 0;
    default: return -1;
  }
}

int32_t olmud_pull(olmud* decoder, olmud_picture** picture) {
  *picture = decoder->pull();
  return *picture != nullptr ? 0 : -1;
}

void olmud_delete(olmud* decoder) { delete decoder; }
