// Tone-maps rows. A run of pixels passes through the stages together: the table lookups are scalar loops and take most
// of the time, so whatever can be computed is vector code between them.
#include "imgproc/tonemap/rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imgproc/picture.h"
#include "imgproc/tonemap/curves.h"
#include "imgproc/tonemap/ycbcr.h"
#include "platform/bytes.h"
#include "platform/math.h"
#include "platform/simd/simd.h"

namespace vorlex::tonemap {
namespace {

using simd::load, simd::splat, simd::store;
using Words = simd::Native<int16_t>;
using Octets = simd::Native<uint8_t>;

// Converts HDR rows to 8-bit RGB or YUV in runs of 128 pixels. convert_each_row() prepares the
// gains and walks the rows; convert_run() fixes the order of stages: codes, linear light, gamut,
// tone curve or HLG scaling, gamma, output. The stages overwrite one shared Run, and each clamps
// or shifts its values into the range that the next table lookup needs. They process full runs
// even at the end of a row, and only the final copies are cut to the pixels that exist.
constexpr int kRun = 128;
// Loops have no tail code. write_chroma() covers kRun / 2 octets in steps of 2 * kLanes, so kRun
// must be a multiple of 4 * kLanes; 128 allows up to 32 lanes.
constexpr int kLanes = simd::kLanes<Words>;

// R, G and B of a run: first 10-bit codes, then linear light, then 12 bits after the curve.
struct Run {
  alignas(Words) uint16_t channel[3][kRun] = {};
  uint32_t colour[3][kRun / 2] = {};  // What chroma adds to each, for two pixels at a time.

  // Storage is unsigned but lanes are signed, so values kept between stages must not exceed 32767.
  Words get(int c, int x) const { return load<Words>(&channel[c][x]); }
  void set(int c, int x, Words values) { store(&channel[c][x], values); }
};

// The same after the gamma.
using OutputRun = uint8_t[3][kRun];

// The gain for each 12-bit level.
using Gains = uint16_t[kMaxToned + 1];

using Weights = int16_t[3];

struct Variant {
  Weights gamut[3];   // BT.2020 to the output's primaries, in 256ths.
  Weights y, cb, cr;  // In 4096ths.
};

// Each gamut row adds up to 256 or 257 and each luma row to 4096 or 4097, so greys keep their
// level. The chroma rows add up to 0, so greys have no colour.
constexpr Variant kVariants[2] = {
    {{{425, -150, -19}, {-32, 290, -2}, {-5, -26, 287}}, {871, 2929, 296}, {-480, -1615, 2095}, {2095, -1903, -192}},
    {{{344, -72, -16}, {-17, 276, -3}, {1, -5, 261}}, {859, 2955, 283}, {-461, -1587, 2048}, {2048, -1869, -179}}};

template <int kShift>
VORLEX_INLINE Words weigh(Words r, Words g, Words b, const Weights& w) {
  return simd::narrow_sat<int16_t, kShift>(simd::dot_low(r, w[0], g, w[1]) + simd::dot_low(b, w[2], b, 0),
                                           simd::dot_high(r, w[0], g, w[1]) + simd::dot_high(b, w[2], b, 0));
}

VORLEX_INLINE Words limit(Words values, int16_t maximum) { return simd::clamp(values, Words{}, splat<Words>(maximum)); }

template <bool kP010>
void load_codes(const qimgp_img& src, int left, int y, int count, Run& run) {
  const auto row = [&](int plane, int index) {
    // The byte offset is rounded down to even, not the stride: at stride 101, row 2 starts at 202
    // and row 3 at 302. Both chroma planes use stride[1].
    return src.plane[plane] + ptrdiff_t{index} * src.stride[plane == 0 ? 0 : 1] / 2 * 2;
  };
  const auto code = [](const uint8_t* words, int index) {
    const auto word = load_le<uint16_t>(words + 2 * index);
    // P010 keeps its 10 bits at the top of the word.
    return static_cast<uint16_t>(kP010 ? word >> 6 : word);
  };
  const uint8_t* luma = row(0, y) + 2 * left;
  // `left` is a multiple of kRun and so even. Its left / 2 chroma positions take 4 bytes each as
  // pairs, or 2 bytes each in separate planes.
  const uint8_t* cb = row(1, y / 2) + (kP010 ? 2 * left : left);
  const uint8_t* cr = kP010 ? cb + 2 : row(2, y / 2) + left;

  // The compiler makes vector code of these two loops.
  uint16_t* brightness = run.channel[0];
  for (int x = 0; x < count; ++x) brightness[x] = luma_term(code(luma, x));
  for (int x = 0; x < half_up(count); ++x) {
    // Puts the term into both halves of 32 bits, one for each pixel. A term of -3 becomes
    // 0xFFFDFFFD, which reads as -3 in both lanes.
    const auto for_two_pixels = [](int term) { return static_cast<uint16_t>(term) * 0x10001U; };
    const uint16_t blue = code(cb, kP010 ? 2 * x : x);
    const uint16_t red = code(cr, kP010 ? 2 * x : x);
    run.colour[0][x] = for_two_pixels(chroma_term(kRedByCr, red));
    run.colour[1][x] = for_two_pixels(chroma_term(kGreenByCb, blue) + chroma_term(kGreenByCr, red));
    run.colour[2][x] = for_two_pixels(chroma_term(kBlueByCb, blue));
  }
  for (int x = 0; x < kRun; x += kLanes) {
    // Loaded before the inner loop, because brightness is channel 0 and the first pass of that
    // loop overwrites it.
    const auto base = load<Words>(&brightness[x]);
    // Pixels past `count` hold leftovers, but the clamp makes them valid table indexes too.
    for (int c = 0; c < 3; ++c) run.set(c, x, limit(base + load<Words>(&run.colour[c][x / 2]), kMaxCode));
  }
}

// Not inlined, or the compiler would move every entry through a vector lane, which is slower.
template <class Entry>
[[gnu::noinline]] void look_up(const Entry* table, const uint16_t* indexes, Entry* out) {
#pragma GCC unroll 16
  // Callers may pass the same array as `indexes` and `out`, since each index is read before its
  // place is written. All kRun indexes must lie within the table.
  for (int x = 0; x < kRun; ++x) out[x] = table[indexes[x]];
}

void convert_gamut(const Variant& variant, Run& run) {
  for (int x = 0; x < kRun; x += kLanes) {
    // All three channels are read before one is stored, as the result replaces them in place.
    const Words in[3] = {run.get(0, x), run.get(1, x), run.get(2, x)};
    for (int c = 0; c < 3; ++c) run.set(c, x, limit(weigh<8>(in[0], in[1], in[2], variant.gamut[c]), kMaxLinear));
  }
}

void interpolate_gains(const uint16_t* gain_lut, Gains& gains) {
  for (int step = 0; step < 256; ++step) {
    for (int first = 0; first < 16; first += 8) {
      const simd::u16x8 fraction = simd::u16x8{0, 1, 2, 3, 4, 5, 6, 7} + static_cast<uint16_t>(first);
      // Gains 512 and 496 at fraction 4 give (12 * 512 + 4 * 496) >> 4 = 508. The sum must fit 16
      // bits: the steepest slope, 7.5, is a gain of 1920, and 16 times that is 30720.
      store(&gains[16 * step + first], ((16 - fraction) * gain_lut[step] + fraction * gain_lut[step + 1]) >> 4);
    }
  }
}

// One gain, chosen by the brightest channel, serves all three, so that the hue is kept.
void apply_curve(const Gains& gains, Run& run) {
  uint16_t gain[kRun];
  for (int x = 0; x < kRun; x += kLanes) {
    // Reduces 15-bit light to a 12-bit index, 32767 to 4095. The array holds indexes here and
    // gains after the lookup.
    store(&gain[x], simd::max(simd::max(run.get(0, x), run.get(1, x)), run.get(2, x)) >> 3);
  }
  look_up(gains, gain, gain);
  for (int x = 0; x < kRun; x += kLanes) {
    const auto factor = load<Words>(&gain[x]);
    for (int c = 0; c < 3; ++c) {
      const Words light = run.get(c, x);
      // Of the 11 bits, 8 undo the gain's 256ths and 3 go from 15 bits to 12. Light 8000 at gain
      // 512 gives 4096000 >> 11 = 2000.
      run.set(c, x,
              limit(simd::narrow_sat<int16_t, 11>(simd::dot_low(light, factor, Words{}, Words{}),
                                                  simd::dot_high(light, factor, Words{}, Words{})),
                    kMaxToned));
    }
  }
}

void scale_hlg(Run& run) {
  for (int c = 0; c < 3; ++c) {
    // HLG skips the tone curve, but gamma_lut still needs 12-bit indexes.
    for (int x = 0; x < kRun; x += kLanes) run.set(c, x, run.get(c, x) >> 3);
  }
}

void write_rgb(const OutputRun& run, int32_t cs, int count, uint8_t* out) {
  const int pixel_bytes = rgb_pixel_bytes(cs);
  const auto alpha = splat<Octets>(255);
  uint8_t pixels[4 * kRun];
  for (int x = 0; x < kRun; x += 2 * kLanes) {
    const auto [r, g, b] = std::array{load<Octets>(&run[0][x]), load<Octets>(&run[1][x]), load<Octets>(&run[2][x])};
    if (cs == QIMGP_CS_RGB888) simd::store_interleaved(&pixels[3 * x], r, g, b);
    if (cs == QIMGP_CS_RGBA8888) simd::store_interleaved(&pixels[4 * x], r, g, b, alpha);
    if (cs == QIMGP_CS_ARGB8888) simd::store_interleaved(&pixels[4 * x], alpha, r, g, b);
  }
  // The vectors store a full run into the local buffer; copying only `count` pixels keeps the
  // write inside the row.
  std::memcpy(out, pixels, count * pixel_bytes);
}

void write_luma(const OutputRun& run, const Weights& weights, int count, uint8_t* out) {
  uint8_t samples[kRun];
  for (int x = 0; x < kRun; x += kLanes) {
    const auto all = [&](int c) { return simd::load_widen<Words>(&run[c][x]); };
    // No offset is added, because gamma_lut already includes the 16 of limited range. Chroma
    // weights cancel out for grey, so write_chroma() adds 128.
    simd::store_narrow(&samples[x], weigh<12>(all(0), all(1), all(2), weights));
  }
  std::memcpy(out, samples, count);
}

// Chroma is that of the even pixels. `offset` counts samples, or pairs, from the start of the packed planes.
void write_chroma(const OutputRun& run, const Variant& variant, const qimgp_img& dst, ptrdiff_t offset, int count) {
  const bool cr_first = dst.cs == QIMGP_CS_YV12 || dst.cs == QIMGP_CS_NV21;
  uint8_t planes[2][kRun / 2];
  for (int p = 0; p < 2; ++p) {
    // Picks Cr for the first plane when Cr comes first, and for the second when it does not.
    const Weights& weights = cr_first == (p == 0) ? variant.cr : variant.cb;
    for (int x = 0; x < kRun; x += 2 * kLanes) {
      // The low octet of each 16-bit lane is the even pixel, so the mask drops the odd one.
      const auto even = [&](int c) { return load<Words>(&run[c][x]) & 0xFF; };
      simd::store_narrow(&planes[p][x / 2], weigh<12>(even(0), even(1), even(2), weights) + 128);
    }
  }
  if (is_semi_planar(dst.cs)) {
    uint8_t pairs[kRun];
    for (int x = 0; x < kRun / 2; x += 2 * kLanes) {
      simd::store_interleaved(&pairs[2 * x], load<Octets>(&planes[0][x]), load<Octets>(&planes[1][x]));
    }
    std::memcpy(dst.plane[1] + 2 * offset, pairs, 2 * count);
  } else {
    for (const int p : {1, 2}) std::memcpy(dst.plane[p] + offset, planes[p - 1], count);
  }
}

void convert_run(const qimgp_hdr_ctx& ctx, const Gains& gains, int left, int y, Run& run) {
  const int count = std::min(kRun, ctx.width - left);
  const Variant& variant = kVariants[ctx.variant != 0 ? 1 : 0];
  // Clears what the previous run left, since neither loader will fill it. The later stages then
  // start from code 0.
  if (!is_hdr_format(ctx.src->cs)) run = {};
  if (ctx.src->cs == QIMGP_CS_YUV420P16) load_codes<false>(*ctx.src, left, y, count, run);
  if (ctx.src->cs == QIMGP_CS_P010LE) load_codes<true>(*ctx.src, left, y, count, run);
  for (uint16_t* channel : run.channel) look_up(ctx.hlg != 0 ? ctx.hlg_lut : ctx.pq_lut, channel, channel);
  convert_gamut(variant, run);
  ctx.hlg != 0 ? scale_hlg(run) : apply_curve(gains, run);
  alignas(Words) OutputRun output;
  for (int c = 0; c < 3; ++c) look_up(ctx.gamma_lut, run.channel[c], output[c]);

  const qimgp_img& dst = *ctx.dst;
  // Output rows are packed: the pitch is ctx.width and the target's strides are not used.
  const ptrdiff_t pixel = ptrdiff_t{y} * ctx.width + left;
  if (is_rgb_family(dst.cs)) return write_rgb(output, dst.cs, count, dst.plane[0] + pixel * rgb_pixel_bytes(dst.cs));
  write_luma(output, variant.y, count, dst.plane[0] + pixel);
  // Two rows share one chroma row, taken from the even one. At width 1921, row 10 and left 128 the
  // offset is 5 * 961 + 64 = 4869.
  if (y % 2 == 0 && (dst.cs == QIMGP_CS_YUV420 || dst.cs == QIMGP_CS_YV12 || is_semi_planar(dst.cs))) {
    write_chroma(output, variant, dst, ptrdiff_t{y / 2} * half_up(ctx.width) + left / 2, half_up(count));
  }
}

bool is_writable(int32_t cs) {
  return !is_rgb_family(cs) || cs == QIMGP_CS_RGB888 || cs == QIMGP_CS_RGBA8888 || cs == QIMGP_CS_ARGB8888;
}

// One line for each block of a row.
void report_unwritable_row(const qimgp_hdr_ctx& ctx) {
  constexpr int kReportedLine = 438;
  // The lower bound of 1 keeps the loop moving when block_width is 0 or negative.
  for (int x = 0; x < ctx.width; x += std::max(ctx.block_width, 1)) {
    std::fprintf(stderr, "%s(%d): Unsupported Color Space [%d]\n", "_qimgp_hdr10_to_sdr8", kReportedLine, ctx.dst->cs);
  }
}

void convert_each_row(const qimgp_hdr_ctx& ctx, int first_row, int end_row) {
  Run run;
  Gains gains;
  // For HLG the gains stay unset, which is fine because convert_run() then takes scale_hlg() and
  // does not read them.
  if (ctx.hlg == 0) interpolate_gains(ctx.gain_lut, gains);
  for (int y = first_row; y < end_row; ++y) {
    if (is_writable(ctx.dst->cs)) {
      for (int left = 0; left < ctx.width; left += kRun) convert_run(ctx, gains, left, y, run);
    } else {
      report_unwritable_row(ctx);
    }
  }
}

}  // namespace

VORLEX_ANY_WIDTH(convert_chunk, (const qimgp_hdr_ctx& ctx, int first_row, int end_row), (ctx, first_row, end_row),
                 convert_each_row)

}  // namespace vorlex::tonemap
