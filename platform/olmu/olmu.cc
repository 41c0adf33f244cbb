// libolmu.so over libde265.
//
// Nothing in a slice says that it is a picture's last, so units are only queued until the next picture starts or the
// input ends. Then the queue is decoded and flushed in one go, which gives pictures at once and in decoding order.
#include "platform/olmu/olmu.h"

#include <libde265/de265.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/olmu/nal.h"
#include "platform/olmu/sps.h"

namespace {

// libde265 leaves what no slice reached as the heap had it, so new pictures start out mid-grey here. Pictures of more
// than 8 bits come here only at times, and then with samples of two bytes; strides count samples. Each plane's block
// is its user data; some bytes more let the vector code read past it.
constexpr size_t kPlanePadding = 64;

void release_buffer(de265_decoder_context* /*context*/, de265_image* image, void* /*userdata*/) {
  for (int index = 0; index < 3; ++index) std::free(de265_get_image_plane_user_data(image, index));
}

int get_grey_buffer(de265_decoder_context* context, de265_image_spec* spec, de265_image* image, void* userdata) {
  const int planes = spec->format == de265_image_format_mono8 ? 1 : 3;
  const int half_width = spec->format == de265_image_format_YUV444P8 ? 0 : 1;
  const int half_height = spec->format == de265_image_format_YUV420P8 ? 1 : 0;
  const size_t alignment = std::max(spec->alignment, 16);
  for (int index = 0; index < 3; ++index) de265_set_image_plane(image, index, nullptr, 0, nullptr);
  for (int index = 0; index < planes; ++index) {
    const int depth = de265_get_bits_per_pixel(image, index);
    const size_t sample_bytes = depth > 8 ? 2 : 1;
    const size_t width = index == 0 ? spec->width : (spec->width + half_width) >> half_width;
    const size_t height = index == 0 ? spec->height : (spec->height + half_height) >> half_height;
    const size_t stride = (width + alignment - 1) / alignment * alignment;
    const size_t bytes = (stride * height * sample_bytes + kPlanePadding + alignment - 1) / alignment * alignment;
    auto* block = static_cast<uint8_t*>(std::aligned_alloc(alignment, bytes));
    if (block == nullptr) {
      release_buffer(context, image, userdata);
      return 0;
    }
    if (sample_bytes == 1) {
      std::memset(block, 0x80, bytes);
    } else {
      const auto grey = static_cast<uint16_t>(1 << (depth - 1));
      for (size_t at = 0; at + 1 < bytes; at += 2) std::memcpy(block + at, &grey, sizeof grey);
    }
    de265_set_image_plane(image, index, block, static_cast<int>(stride), block);
  }
  return 1;
}

de265_image_allocation grey_allocation = {get_grey_buffer, release_buffer};

}  // namespace

// It is its own picture record, since it hands out one picture at a time.
struct olmud : olmud_picture {
 public:
  olmud() : olmud_picture{} {
    if (de265_ != nullptr) de265_set_image_allocation_functions(de265_, &grey_allocation, nullptr);
  }
  olmud(const olmud&) = delete;
  ~olmud() {
    if (de265_ != nullptr) de265_free_decoder(de265_);
  }

  bool is_open() const { return de265_ != nullptr; }
  bool has_picture() const { return image_ != nullptr; }

  bool take(const olmu::Nal& nal);
  bool finish_picture();
  int32_t property(int32_t id) const;
  olmud_picture* pull();

  bool eight_bits = true;

 private:
  static constexpr uint32_t kSpsCount = 16;
  static constexpr uint32_t kPpsCount = 64;

  void start_picture(const olmu::Nal& slice);
  int depth(int index) const { return de265_get_bits_per_pixel(image_, index); }
  bool describe_plane(int index);
  bool has_met_damage();
  void drop_pictures();

  de265_decoder_context* de265_ = de265_new_decoder();
  const de265_image* image_ = nullptr;
  bool has_slices_ = false;
  int32_t sps_transfer_[kSpsCount] = {};
  uint8_t sps_of_pps_[kPpsCount] = {};
  int32_t vui_transfer_ = 0;     // Of the latest picture.
  olmu::LightHints hints_;       // Likewise.
  olmu::LightHints next_hints_;  // Received since it started.
  std::unique_ptr<uint8_t[]> reduced_[3];
};

bool olmud::take(const olmu::Nal& nal) {
  drop_pictures();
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

  if (nal.starts_picture()) {
    // With a picture to hand out the caller stops here. The start of the next one is not kept, or it would come out,
    // with its other slices missing, in place of the picture of the next input.
    if (!finish_picture()) return false;
    if (has_picture()) return true;
    start_picture(nal);
  }
  nal.read_hints(next_hints_);
  has_slices_ |= nal.is_slice();
  return de265_push_NAL(de265_, nal.bytes().data(), static_cast<int>(nal.bytes().size()), 0, nullptr) == DE265_OK;
}

// SEI messages hold until the next random access picture.
void olmud::start_picture(const olmu::Nal& slice) {
  vui_transfer_ = sps_transfer_[sps_of_pps_[slice.first_slice_pps_id() % kPpsCount]];
  if (slice.is_random_access()) hints_ = {};
  if (next_hints_.mastering_nits) hints_.mastering_nits = next_hints_.mastering_nits;
  if (next_hints_.transfer) hints_.transfer = next_hints_.transfer;
  next_hints_ = {};
}

// libde265 only warns of slice data that does not end where it should, and hands out a picture of garbage.
bool olmud::has_met_damage() {
  bool is_damaged = false;
  for (de265_error warning = DE265_OK; (warning = de265_get_warning(de265_)) != DE265_OK;) {
    is_damaged |= warning == DE265_WARNING_EOSS_BIT_NOT_SET || warning == DE265_WARNING_CTB_OUTSIDE_IMAGE_AREA;
  }
  return is_damaged;
}

// False, and no picture, where the slices are damaged or cut short.
bool olmud::finish_picture() {
  if (!has_slices_) return true;
  has_slices_ = false;
  drop_pictures();
  de265_flush_data(de265_);

  // A step reads a unit or decodes a slice that was left over; one that fails is passed by. libde265 also counts a
  // finished picture as more to do, so the steps are counted here.
  const int64_t units = de265_get_number_of_NAL_units_pending(de265_);
  for (int64_t step = 0; step <= 2 * units + 1; ++step) {
    int more = 0;
    de265_decode(de265_, &more);
  }
  if (has_met_damage()) {
    drop_pictures();
    return false;
  }
  image_ = de265_peek_next_picture(de265_);
  if (has_picture()) next_hints_ = {};
  return true;
}

void olmud::drop_pictures() {
  image_ = nullptr;
  while (de265_peek_next_picture(de265_) != nullptr) de265_release_next_picture(de265_);
  for (auto& copy : reduced_) copy.reset();
}

int32_t olmud::property(int32_t id) const {
  if (!has_picture()) return 0;
  const int32_t transfer = hints_.transfer.value_or(vui_transfer_);
  switch (id) {
    case kOlmuIsHdr: return transfer == kTransferPq || transfer == kTransferHlg ? 1 : 0;
    case kOlmuBitDepth: return std::min(depth(0), depth(1));
    case kOlmuMasteringNits: return hints_.mastering_nits.value_or(0);
    default: return transfer;
  }
}

bool olmud::describe_plane(int index) {
  plane[index] = const_cast<uint8_t*>(de265_get_image_plane(image_, index, &stride[index]));
  const int shift = depth(index) - 8;
  if (plane[index] == nullptr || shift <= 0 || format == kOlmuYuv420P16) return plane[index] != nullptr;

  const ptrdiff_t columns = de265_get_image_width(image_, index);
  const ptrdiff_t rows = de265_get_image_height(image_, index);
  reduced_[index].reset(new (std::nothrow) uint8_t[columns * rows]);
  if (reduced_[index] == nullptr) return false;
  // libde265 may place a plane of more than 8 bits at an odd address when the luma has another depth.
  for (ptrdiff_t y = 0; y < rows; ++y) {
    const uint8_t* words = plane[index] + y * stride[index];
    for (ptrdiff_t x = 0; x < columns; ++x) {
      uint16_t word = 0;
      std::memcpy(&word, words + 2 * x, sizeof word);
      reduced_[index][y * columns + x] = static_cast<uint8_t>(word >> shift);
    }
  }
  plane[index] = reduced_[index].get();
  stride[index] = static_cast<int32_t>(columns);
  return true;
}

olmud_picture* olmud::pull() {
  if (!has_picture() || de265_get_chroma_format(image_) != de265_chroma_420) return nullptr;
  release = [](olmud_picture* picture) { static_cast<olmud*>(picture)->drop_pictures(); };
  width = de265_get_image_width(image_, 0);
  height = de265_get_image_height(image_, 0);
  format = !eight_bits && depth(0) == 10 && depth(1) == 10 ? kOlmuYuv420P16 : kOlmuYuv420;
  return width > 0 && height > 0 && describe_plane(0) && describe_plane(1) && describe_plane(2) ? this : nullptr;
}

int32_t olmu_init() { return de265_init() == DE265_OK ? 0 : -1; }

void olmu_deinit() { de265_free(); }

olmud* olmud_create(const olmud_create_params* /*params*/, int32_t* err) {
  std::unique_ptr<olmud> decoder(new (std::nothrow) olmud);
  const bool created = decoder != nullptr && decoder->is_open();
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
