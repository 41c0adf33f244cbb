// Tone-maps rows. A run of pixels passes through the stages together: the table lookups are scalar loops, and the
// arithmetic between them is vector code.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/bytes.h"
#include "common/math.h"
#include "imgproc/picture.h"
#include "imgproc/tonemap/curves.h"
#include "platform/simd/simd.h"

namespace vorlex::tonemap {
namespace {

using simd::i16x8, simd::load, simd::splat, simd::store, simd::u8x16;

constexpr int kRun = 128;
constexpr int kLanes = simd::kLanes<i16x8>;

// R, G and B of a run: first 10-bit codes, then linear light, then 12 bits after the curve, then output bytes.
struct Run {
  int16_t channel[3][kRun] = {};

  i16x8 get(int c, int x) const { return load<i16x8>(&channel[c][x]); }
  void set(int c, int x, i16x8 values) { store(&channel[c][x], values); }
  u8x16 bytes(int c, int x) const { return simd::narrow_sat<uint8_t>(get(c, x), get(c, x + kLanes)); }
};

constexpr bool is_rgb_family(int32_t cs) { return cs >= QIMGP_CS_RGB565 && cs < QIMGP_CS_YUV420P16; }

using Weights = int16_t[3];

struct Variant {
  Weights gamut[3];   // BT.2020 to the output's primaries, in 256ths.
  Weights y, cb, cr;  // In 4096ths.
};

constexpr Variant kVariants[2] = {
    {{{425, -150, -19}, {-32, 290, -2}, {-5, -26, 287}}, {871, 2929, 296}, {-480, -1615, 2095}, {2095, -1903, -192}},
    {{{344, -72, -16}, {-17, 276, -3}, {1, -5, 261}}, {859, 2955, 283}, {-461, -1587, 2048}, {2048, -1869, -179}}};

template <int kShift>
VORLEX_INLINE i16x8 weigh(i16x8 r, i16x8 g, i16x8 b, const Weights& w) {
  return simd::narrow_sat<int16_t, kShift>(simd::dot_low(r, w[0], g, w[1]) + simd::dot_low(b, w[2], b, 0),
                                           simd::dot_high(r, w[0], g, w[1]) + simd::dot_high(b, w[2], b, 0));
}

VORLEX_INLINE i16x8 limit(i16x8 values, int16_t maximum) { return simd::clamp(values, i16x8{}, splat<i16x8>(maximum)); }

template <bool kP010>
void load_codes(const qimgp_img& src, int left, int y, int count, Run& run) {
  const auto row = [&](int plane, int index) {
    return src.plane[plane] + ptrdiff_t{index} * src.stride[plane == 0 ? 0 : 1] / 2 * 2;
  };
  const auto code = [](const uint8_t* words, int index) {
    const int word = load_le<uint16_t>(words + 2 * index);
    return kP010 ? word >> 6 : std::min(word, kMaxCode);
  };
  const uint8_t* luma = row(0, y) + 2 * left;
  const uint8_t* cb = row(1, y / 2) + (kP010 ? 2 * left : left);
  const uint8_t* cr = kP010 ? cb + 2 : row(2, y / 2) + left;

  int16_t brightness[kRun] = {};
  for (int x = 0; x < count; ++x) brightness[x] = LUT_Y10[code(luma, x)];
  int16_t colour[3][kRun / 2] = {};
  for (int x = 0; x < half_up(count); ++x) {
    const int blue = code(cb, kP010 ? 2 * x : x);
    const int red = code(cr, kP010 ? 2 * x : x);
    colour[0][x] = LUT_R_CR10[red];
    colour[1][x] = static_cast<int16_t>(LUT_G_CB10[blue] + LUT_G_CR10[red]);
    colour[2][x] = LUT_B_CB10[blue];
  }
  for (int c = 0; c < 3; ++c) {
    for (int x = 0; x < kRun; x += kLanes) {
      const auto shared = simd::load_half<i16x8>(&colour[c][x / 2]);
      run.set(c, x, limit(load<i16x8>(&brightness[x]) + simd::zip_low(shared, shared), kMaxCode));
    }
  }
}

template <class Entry>
void look_up(const Entry* table, Run& run) {
  for (auto& channel : run.channel) {
#pragma GCC unroll 8
    for (int16_t& value : channel) value = static_cast<int16_t>(table[value]);
  }
}

void convert_gamut(const Variant& variant, Run& run) {
  for (int x = 0; x < kRun; x += kLanes) {
    const i16x8 in[3] = {run.get(0, x), run.get(1, x), run.get(2, x)};
    for (int c = 0; c < 3; ++c) run.set(c, x, limit(weigh<8>(in[0], in[1], in[2], variant.gamut[c]), kMaxLinear));
  }
}

// One gain, chosen by the brightest channel, serves all three, so that the hue is kept.
void apply_curve(const uint16_t* gain_lut, Run& run) {
  int16_t gain[kRun];
  for (int x = 0; x < kRun; x += kLanes) {
    store(&gain[x], simd::max(simd::max(run.get(0, x), run.get(1, x)), run.get(2, x)) >> 3);
  }
  for (int16_t& value : gain) {
    const int fraction = value & 15;
    value = static_cast<int16_t>(((16 - fraction) * gain_lut[value >> 4] + fraction * gain_lut[(value >> 4) + 1]) >> 4);
  }
  for (int x = 0; x < kRun; x += kLanes) {
    const auto factor = load<i16x8>(&gain[x]);
    for (int c = 0; c < 3; ++c) {
      const i16x8 light = run.get(c, x);
      run.set(c, x,
              limit(simd::narrow_sat<int16_t, 11>(simd::widen_low(light) * simd::widen_low(factor),
                                                  simd::widen_high(light) * simd::widen_high(factor)),
                    kMaxToned));
    }
  }
}

void scale_hlg(Run& run) {
  for (int c = 0; c < 3; ++c) {
    for (int x = 0; x < kRun; x += kLanes) run.set(c, x, run.get(c, x) >> 3);
  }
}

void write_rgb(const Run& run, int32_t cs, int count, uint8_t* out) {
  const int pixel_bytes = rgb_pixel_bytes(cs);
  const auto alpha = splat<u8x16>(255);
  uint8_t pixels[4 * kRun];
  for (int x = 0; x < kRun; x += 2 * kLanes) {
    const auto [r, g, b] = std::array{run.bytes(0, x), run.bytes(1, x), run.bytes(2, x)};
    if (cs == QIMGP_CS_RGB888) simd::store_interleaved(&pixels[3 * x], r, g, b);
    if (cs == QIMGP_CS_RGBA8888) simd::store_interleaved(&pixels[4 * x], r, g, b, alpha);
    if (cs == QIMGP_CS_ARGB8888) simd::store_interleaved(&pixels[4 * x], alpha, r, g, b);
  }
  std::memcpy(out, pixels, count * pixel_bytes);
}

void write_luma(const Run& run, const Weights& weights, int count, uint8_t* out) {
  const auto luma = [&](int x) { return weigh<12>(run.get(0, x), run.get(1, x), run.get(2, x), weights); };
  uint8_t samples[kRun];
  for (int x = 0; x < kRun; x += 2 * kLanes) store(&samples[x], simd::narrow_sat<uint8_t>(luma(x), luma(x + kLanes)));
  std::memcpy(out, samples, count);
}

// Chroma is that of the even pixels. `offset` counts samples, or pairs, from the start of the packed planes.
void write_chroma(const Run& run, const Variant& variant, const qimgp_img& dst, ptrdiff_t offset, int count) {
  const bool cr_first = dst.cs == QIMGP_CS_YV12 || dst.cs == QIMGP_CS_NV21;
  const auto chroma = [&](int x, const Weights& weights) {
    const auto even = [&](int c) { return simd::unzip_even(run.get(c, x), run.get(c, x + kLanes)); };
    return weigh<12>(even(0), even(1), even(2), weights) + 128;
  };
  uint8_t planes[2][kRun / 2];
  uint8_t pairs[kRun];
  for (int x = 0; x < kRun; x += 4 * kLanes) {
    const auto samples = [&](const Weights& w) {
      return simd::narrow_sat<uint8_t>(chroma(x, w), chroma(x + 2 * kLanes, w));
    };
    const u8x16 first = samples(cr_first ? variant.cr : variant.cb);
    const u8x16 second = samples(cr_first ? variant.cb : variant.cr);
    store(&planes[0][x / 2], first);
    store(&planes[1][x / 2], second);
    simd::store_interleaved(&pairs[x], first, second);
  }
  if (is_semi_planar(dst.cs)) {
    std::memcpy(dst.plane[1] + 2 * offset, pairs, 2 * count);
  } else {
    for (const int p : {1, 2}) std::memcpy(dst.plane[p] + offset, planes[p - 1], count);
  }
}

void convert_run(const qimgp_hdr_ctx& ctx, int left, int y) {
  const int count = std::min(kRun, ctx.width - left);
  const Variant& variant = kVariants[ctx.variant != 0 ? 1 : 0];
  Run run;  // Black, unless the source is of a known format.
  if (ctx.src->cs == QIMGP_CS_YUV420P16) load_codes<false>(*ctx.src, left, y, count, run);
  if (ctx.src->cs == QIMGP_CS_P010LE) load_codes<true>(*ctx.src, left, y, count, run);
  look_up(ctx.hlg != 0 ? ctx.hlg_lut : ctx.pq_lut, run);
  convert_gamut(variant, run);
  ctx.hlg != 0 ? scale_hlg(run) : apply_curve(ctx.gain_lut, run);
  look_up(ctx.gamma_lut, run);

  const qimgp_img& dst = *ctx.dst;
  const ptrdiff_t pixel = ptrdiff_t{y} * ctx.width + left;
  if (is_rgb_family(dst.cs)) return write_rgb(run, dst.cs, count, dst.plane[0] + pixel * rgb_pixel_bytes(dst.cs));
  write_luma(run, variant.y, count, dst.plane[0] + pixel);
  if (y % 2 == 0 && (dst.cs == QIMGP_CS_YUV420 || dst.cs == QIMGP_CS_YV12 || is_semi_planar(dst.cs))) {
    write_chroma(run, variant, dst, ptrdiff_t{y / 2} * half_up(ctx.width) + left / 2, half_up(count));
  }
}

bool is_writable(int32_t cs) {
  return !is_rgb_family(cs) || cs == QIMGP_CS_RGB888 || cs == QIMGP_CS_RGBA8888 || cs == QIMGP_CS_ARGB8888;
}

// One line for each block of a row.
void report_unwritable_row(const qimgp_hdr_ctx& ctx) {
  constexpr int kReportedLine = 438;
  for (int x = 0; x < ctx.width; x += std::max(ctx.block_width, 1)) {
    std::fprintf(stderr, "%s(%d): Unsupported Color Space [%d]\n", "_qimgp_hdr10_to_sdr8", kReportedLine, ctx.dst->cs);
  }
}

}  // namespace
}  // namespace vorlex::tonemap

// NOLINTNEXTLINE(bugprone-reserved-identifier): the exported name.
int32_t _qimgp_hdr10_to_sdr8(const qimgp_hdr_ctx* ctx, int32_t first_row, int32_t end_row) {
  using namespace vorlex::tonemap;
  for (int y = first_row; y < std::min(end_row, ctx->height); ++y) {
    if (is_writable(ctx->dst->cs)) {
      for (int left = 0; left < ctx->width; left += kRun) convert_run(*ctx, left, y);
    } else {
      report_unwritable_row(*ctx);
    }
  }
  return 0;
}
