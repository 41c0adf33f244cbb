/*
 * Runs libavcodec as the yardstick for the library's decoders and also as an encoder of test
 * streams. demultiplex() strips each codec's container framing once, into a packet and optional
 * extradata, and the resulting job reuses that for every run. make_thumbnail() then opens a fresh
 * decoder, drains one picture and, if asked, scales and converts it with libyuv. Encoding goes the
 * other way, from a repeated tile to the bytes of one packet.
 */
#include "bench/libavcodec.h"

#include <libyuv.h>

#include <algorithm>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "codecs/shared/framing.h"

namespace vorlex::bench {
namespace {

using test::Stream;
using test::operator+;

// A stream as a demultiplexer would hand it to libavcodec.
struct Demultiplexed {
  AVCodecID codec;
  // Must outlive each run, because the AVPacket only points at these bytes.
  Stream packet;
  Stream extradata = {};
};

// The range is half-open. `to` is limited to the stream's size, but `from` is not, so it must lie
// within the stream.
Stream part(const Stream& stream, size_t from, size_t to = SIZE_MAX) {
  return {stream.begin() + from, stream.begin() + std::min(to, stream.size())};
}

// Units that were led by lengths, each behind `lead` instead.
Stream units_of(const test::Case& c, const Stream& lead) {
  const Stream stream = c.stream();
  if (c.stream_format == VORLEXD_SF_START_CODE) return stream;
  Stream joined;
  // Stops at the first unit that cannot be taken, which is also how the end of the stream shows.
  // An empty `lead` simply removes the lengths.
  for (Bytes input = stream, unit; take_length_prefixed(input, unit) == VORLEX_OK;) {
    joined = joined + lead + Stream(unit.begin(), unit.end());
  }
  return joined;
}

Demultiplexed realvideo(const Stream& stream) {
  constexpr AVCodecID kVersions[] = {AV_CODEC_ID_RV10, AV_CODEC_ID_RV20, AV_CODEC_ID_RV30, AV_CODEC_ID_RV40};
  const size_t frame = load_be<uint32_t>(stream.data());
  // The packet's first byte holds the number of segments less one, so a count of 3 is stored as 2.
  const auto segments = static_cast<uint8_t>(load_be<uint32_t>(&stream[frame + 16]) - 1);
  Stream packet = Stream{segments} + part(stream, frame + 20, frame + load_be<uint32_t>(&stream[frame]));
  // Turns the segment table, two words per segment, from big-endian to little-endian. With 3
  // segments that is 6 words, bytes 1 to 24 of the packet; byte 0 is the count put in front.
  for (int word = 0; word < 2 * (segments + 1); ++word) std::reverse(&packet[1 + 4 * word], &packet[5 + 4 * word]);
  // Byte 10 is an ASCII digit from 1 to 4 that picks the codec: '3' gives index 2, RV30.
  return {kVersions[stream[10] - '1'], packet, part(stream, 26, frame)};
}

Demultiplexed vc1(const Stream& stream) {
  constexpr uint8_t kFrameUnit = 0x0D;
  // Without a start code at the very beginning, the stream is taken as WMV3, with its extradata at
  // a fixed place in the header.
  if (find_start_code(stream) != 0) return {AV_CODEC_ID_WMV3, part(stream, 44), part(stream, 8, 12)};
  // Steps from one start code to the next until a frame unit; searching from `frame + 1` keeps it
  // from finding the same code again. If units begin at 0, 40 and 60 and the last is the frame,
  // bytes 0 to 59 become extradata and the packet starts at 60.
  size_t frame = 0;
  while (stream.at(frame + kStartCodeBytes) != kFrameUnit) frame = find_start_code(stream, frame + 1);
  return {AV_CODEC_ID_VC1, part(stream, frame), part(stream, 0, frame)};
}

Demultiplexed demultiplex(const test::Case& c) {
  const Stream stream = c.stream();
  switch (c.codec_id) {
    case VORLEXD_CODEC_MPEG4: return {AV_CODEC_ID_MPEG4, stream};
    case VORLEXD_CODEC_H263: return {AV_CODEC_ID_H263, units_of(c, {})};
    case VORLEXD_CODEC_SORENSON: return {AV_CODEC_ID_FLV1, units_of(c, {})};
    case VORLEXD_CODEC_H264: return {AV_CODEC_ID_H264, units_of(c, {0, 0, 1})};
    case VORLEXD_CODEC_HEVC: return {AV_CODEC_ID_HEVC, units_of(c, {0, 0, 1})};
    case VORLEXD_CODEC_MSMPEG4V3:
    case VORLEXD_CODEC_MSMPEG4V3_ALT: return {AV_CODEC_ID_MSMPEG4V3, part(stream, 8)};
    case VORLEXD_CODEC_WMV7: return {AV_CODEC_ID_WMV1, part(stream, 8)};
    case VORLEXD_CODEC_WMV8: return {AV_CODEC_ID_WMV2, part(stream, 12), part(stream, 4, 8)};
    case VORLEXD_CODEC_WMV9:
    case VORLEXD_CODEC_VC1: return vc1(stream);
    case VORLEXD_CODEC_VP8: return {AV_CODEC_ID_VP8, part(stream, sizeof(vorlexd_ivf_hdr))};
    case VORLEXD_CODEC_VP9: return {AV_CODEC_ID_VP9, part(stream, sizeof(vorlexd_ivf_hdr))};
    case VORLEXD_CODEC_AV1: return {AV_CODEC_ID_AV1, part(stream, sizeof(vorlexd_ivf_hdr))};
    // Every codec without a case of its own is read as RealVideo.
    default: return realvideo(stream);
  }
}

void scale_and_convert(const AVFrame& frame, qimgp_img& rgba) {
  const int width = rgba.width[0];
  const int height = rgba.height[0];
  // One block holds all three planes, and halving without rounding requires even sides. For
  // 320x180 that is 57600 bytes of luma and 14400 for each chroma plane, 86400 in all.
  const std::unique_ptr<uint8_t[]> scaled(new uint8_t[width * height * 3 / 2]);
  uint8_t* y = scaled.get();
  uint8_t* u = y + width * height;
  uint8_t* v = u + width * height / 4;
  libyuv::I420Scale(frame.data[0], frame.linesize[0], frame.data[1], frame.linesize[1], frame.data[2],
                    frame.linesize[2], frame.width, frame.height, y, width, u, width / 2, v, width / 2, width, height,
                    libyuv::kFilterBilinear);
  // libyuv names the channels from the word's high end, so its ABGR is R, G, B, A in memory.
  libyuv::I420ToABGR(y, width, u, width / 2, v, width / 2, rgba.plane[0], rgba.stride[0], width, height);
}

// Without a thumbnail only decodes.
bool make_thumbnail(const Demultiplexed& input, Size picture, qimgp_img* thumbnail) {
  const AVCodec* codec = avcodec_find_decoder(input.codec);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  context->thread_count = 1;
  // The size is given before opening, because some formats, such as WMV1, do not carry it in the
  // stream.
  context->width = picture.width;
  context->height = picture.height;
  if (!input.extradata.empty()) {
    // The context takes ownership and avcodec_free_context frees this, so it must come from
    // libavutil's allocator. The zeroed padding is there because bit readers may read past the
    // end.
    context->extradata = static_cast<uint8_t*>(av_mallocz(input.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    context->extradata_size = static_cast<int>(input.extradata.size());
    std::copy(input.extradata.begin(), input.extradata.end(), context->extradata);
  }
  AVPacket* packet = av_packet_alloc();
  // The packet has no reference-counted buffer, so freeing it leaves the input untouched for the
  // next run.
  packet->data = const_cast<uint8_t*>(input.packet.data());
  packet->size = static_cast<int>(input.packet.size());
  AVFrame* frame = av_frame_alloc();

  // The null packet starts draining. Without it a decoder that delays its output would ask for
  // more input instead of giving the picture.
  const bool decoded = avcodec_open2(context, codec, nullptr) == 0 && avcodec_send_packet(context, packet) == 0 &&
                       avcodec_send_packet(context, nullptr) == 0 && avcodec_receive_frame(context, frame) == 0;
  if (decoded && thumbnail != nullptr) scale_and_convert(*frame, *thumbnail);

  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  return decoded;
}

}  // namespace

Job libavcodec_thumbnail(const test::Case& c, std::shared_ptr<test::Picture> thumbnail) {
  av_log_set_level(AV_LOG_QUIET);
  // The stream is demultiplexed while the job is being made, so its runs do not include that work.
  return [input = demultiplex(c), picture = Size{c.width, c.height}, thumbnail] {
    return make_thumbnail(input, picture, thumbnail->img());
  };
}

Job libavcodec_decode(const test::Case& c) {
  av_log_set_level(AV_LOG_QUIET);
  return
      [input = demultiplex(c), picture = Size{c.width, c.height}] { return make_thumbnail(input, picture, nullptr); };
}

Stream libavcodec_encode_tiled(const Encoder& encoder, const test::Picture& tile, int n) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder.name.c_str());
  AVCodecContext* context = avcodec_alloc_context3(codec);
  AVFrame* frame = av_frame_alloc();
  frame->format = context->pix_fmt = AV_PIX_FMT_YUV420P;
  frame->width = context->width = n * tile.width();
  frame->height = context->height = n * tile.height();
  context->time_base = {1, 25};
  // Needs the format and size set above. Rows may come out padded, hence the use of linesize
  // below.
  av_frame_get_buffer(frame, 0);
  for (int p = 0; p < 3; ++p) {
    // Each step copies one tile row: i / n is the row in the frame and i % n the tile's column.
    // With n = 2 and tiles 4 rows high, i = 11 writes frame row 5, right-hand tile, from tile row
    // 1.
    for (int i = 0; i < n * n * tile.height(p); ++i) {
      uint8_t* to = frame->data[p] + i / n * frame->linesize[p] + i % n * tile.width(p);
      std::copy_n(tile.at(p, 0, i / n % tile.height(p)), tile.width(p), to);
    }
  }

  AVPacket* packet = av_packet_alloc();
  AVDictionary* options = nullptr;
  // The options are key=value pairs separated by commas, as in "a=1,b=2".
  av_dict_parse_string(&options, encoder.options.c_str(), "=", ",", 0);
  // Opening leaves the options that it does not know.
  const bool encoded = avcodec_open2(context, codec, &options) == 0 && av_dict_count(options) == 0 &&
                       avcodec_send_frame(context, frame) == 0 && avcodec_send_frame(context, nullptr) == 0 &&
                       avcodec_receive_packet(context, packet) == 0;
  // Copies the bytes before the packet is freed. A failed encode gives an empty stream, which is
  // how the caller learns of it.
  Stream stream(packet->data, packet->data + (encoded ? packet->size : 0));
  av_dict_free(&options);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return stream;
}

}  // namespace vorlex::bench
