// The YUV layouts as sources: each reads the luma of a block in one of its kRows rows, and the chroma of all of them.
#pragma once

#include "imgproc/csc/kernels/bt601.h"

namespace vorlex::csc {
// Describes YUV layouts as compile-time policies and converts one block of any of them to RGB. A
// source type supplies the Format for the row walk, the number of luma rows it covers, and static
// loaders for luma and chroma. convert_block derives the chroma terms once, combines them with the
// luma of each row, and leaves the packing to the Pixel type. The inline namespace keeps
// instantiations built with different values of its macro apart as symbols.
inline namespace VORLEX_SIMD_WIDTH {

enum class ChromaOrder { kUv, kVu };

// A 16-bit lane holds one pair with its first byte low: bytes 112 and 128 read as 0x8070, which
// the mask and the shift turn back into 112 and 128.
template <ChromaOrder kOrder>
VORLEX_INLINE Chroma split_pairs(Samples pairs) {
  const auto first = simd::as<int16_t>(simd::as<uint16_t>(pairs) & 255);
  const auto second = simd::as<int16_t>(simd::as<uint16_t>(pairs) >> 8);
  return kOrder == ChromaOrder::kUv ? Chroma{first, second} : Chroma{second, first};
}

struct LumaPlane {
  static VORLEX_INLINE Samples luma(const Rows& rows, int row, ptrdiff_t x) {
    return simd::load<Samples>(rows.in[0][row] + x);
  }
};

template <int kAcross, int kDown>
struct Planar : LumaPlane {
  static constexpr Format kFormat = planar(kAcross, kDown);
  static constexpr int kRows = kDown;

  static VORLEX_INLINE auto chroma(const Rows& rows, ptrdiff_t x) {
    // Halved chroma fills a block with half as many samples, widened on loading. Full chroma stays
    // a block of bytes, a different return type that chroma_terms has to accept too.
    if constexpr (kAcross == 2) {
      return Chroma{simd::load_widen<Terms>(rows.in[1][0] + (x >> 1)),
                    simd::load_widen<Terms>(rows.in[2][0] + (x >> 1))};
    } else {
      return std::array{simd::load<Samples>(rows.in[1][0] + x), simd::load<Samples>(rows.in[2][0] + x)};
    }
  }
};

template <ChromaOrder kOrder>
struct SemiPlanar : LumaPlane {
  static constexpr Format kFormat = semi_planar();
  static constexpr int kRows = 2;

  static VORLEX_INLINE Chroma chroma(const Rows& rows, ptrdiff_t x) {
    // The offset is x and not x / 2, because two columns share a pair of two bytes: the pair of
    // column 32 starts at byte 32.
    return split_pairs<kOrder>(simd::load<Samples>(rows.in[1][0] + x));
  }
};

// Luma and chroma bytes alternate.
template <int kLumaByte>
struct Packed {
  static constexpr Format kFormat = one_plane(4, 2);
  static constexpr int kRows = 1;

  static VORLEX_INLINE Samples luma(const Rows& rows, int /*row*/, ptrdiff_t x) {
    return simd::load_planes<2, Samples>(rows.in[0][0] + 2 * x)[kLumaByte];
  }
  static VORLEX_INLINE Chroma chroma(const Rows& rows, ptrdiff_t x) {
    // Taking every other byte leaves the chroma as pairs with U first, whichever byte holds luma.
    return split_pairs<ChromaOrder::kUv>(simd::load_planes<2, Samples>(rows.in[0][0] + 2 * x)[1 - kLumaByte]);
  }
};

struct P010 {
  static constexpr Format kFormat = semi_planar(2);
  static constexpr int kRows = 2;

  static VORLEX_INLINE Samples luma(const Rows& rows, int row, ptrdiff_t x) { return reduce(rows.in[0][row] + 2 * x); }
  static VORLEX_INLINE Chroma chroma(const Rows& rows, ptrdiff_t x) {
    return split_pairs<ChromaOrder::kUv>(reduce(rows.in[1][0] + 2 * x));
  }

 private:
  // The top ten bits of each word, times 255 / 1024.
  static VORLEX_INLINE Samples reduce(const uint8_t* words) {
    const auto scaled = [](Samples word) {
      // The shifts leave the ten bits times 32, at most 32736, which still fits a signed word. The
      // high half of the product with 510 turns 512 into 127 and 1023 into 254.
      return simd::mul_high(simd::as<int16_t>(simd::as<uint16_t>(word) >> 6 << 5), simd::splat<Terms>(2 * 255));
    };
    const auto [low, high] = simd::load_planes<2, Samples>(words);
    return simd::narrow_sat<uint8_t>(scaled(simd::zip_low(low, high)), scaled(simd::zip_high(low, high)));
  }
};

using Yuv420 = Planar<2, 2>;
using Yuv422N = Planar<2, 1>;
using Yuv422W = Planar<1, 2>;
using Yuv444 = Planar<1, 1>;
using Nv12 = SemiPlanar<ChromaOrder::kUv>;
using Nv21 = SemiPlanar<ChromaOrder::kVu>;
using Yuyv = Packed<0>;
using Uyvy = Packed<1>;

// Converts the block at column x. It is read whole before it is written, so its luma may lie inside its own output.
template <class Source, class Pixel, class Matrix>
VORLEX_INLINE void convert_block(const Rows& rows, ptrdiff_t x) {
  const BlockChroma chroma = chroma_terms<Matrix>(Source::chroma(rows, x));
  const Samples upper = Source::luma(rows, 0, x);
  // A source of one row loads row 0 again and the value goes unused. With two rows this load has
  // to precede the first store, which may overwrite it.
  const Samples lower = Source::luma(rows, Source::kRows - 1, x);
  Pixel::store(rows.out[0][0] + x * Pixel::kBytes, to_rgb<Matrix>(upper, chroma));
  if constexpr (Source::kRows == 2) Pixel::store(rows.out[0][1] + x * Pixel::kBytes, to_rgb<Matrix>(lower, chroma));
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::csc
