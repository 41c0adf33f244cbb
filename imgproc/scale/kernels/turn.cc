// Every turn is a copy, a mirroring or a transposition, with one of the planes read from the bottom up.
#include "imgproc/scale/kernels/turn.h"

#include <cstring>

#include "imgproc/scale/copy.h"
#include "platform/simd/simd.h"

namespace vorlex::scaling {
namespace {

using namespace simd;

template <class Byte>
BasicPlane<Byte> upside_down(BasicPlane<Byte> plane, int height) {
  return {plane.row(height - 1), -plane.stride};
}

// The pixels that are moved at once: a row of kWidth when mirroring, kHeight such rows when transposing.
template <class Pixel>
struct Block {
  static constexpr int kBytes = sizeof(Pixel);
  static constexpr int kWidth = 16 / kBytes;
  static constexpr int kHeight = std::min(kWidth, 8);
  static constexpr int kMirrorWidth = kWidth;

  static VORLEX_INLINE u8x16 reverse(u8x16 pixels) {
    constexpr u8x16 kBackwards = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    return lookup(pixels, kBackwards ^ uint8_t{kBytes - 1});
  }

  static VORLEX_INLINE void mirror(const uint8_t* from, uint8_t* to) { store(to, reverse(load<u8x16>(from))); }

  static VORLEX_INLINE void transpose(ConstPlane src, Plane dst) {
    Vector<Pixel> rows[kHeight];
#pragma GCC unroll 8
    for (int i = 0; i < kHeight; ++i) rows[i] = load<Vector<Pixel>>(src.row(i));
    simd::transpose(rows);
#pragma GCC unroll 8
    for (int i = 0; i < kHeight; ++i) {
      kWidth == kHeight ? store(dst.row(i), rows[i]) : store_halves(dst.row(2 * i), dst.row(2 * i + 1), rows[i]);
    }
  }
};

// Three bytes make no lane: they are mirrored as three planes, and transposed as four bytes.
struct ThreeByteBlock {
  static constexpr int kBytes = 3;
  static constexpr int kWidth = 4;
  static constexpr int kHeight = 4;
  static constexpr int kMirrorWidth = 16;

  static VORLEX_INLINE void mirror(const uint8_t* from, uint8_t* to) {
    using Bytes = Block<uint8_t>;
    const auto [a, b, c] = load_planes<3>(from);
    store_interleaved(to, Bytes::reverse(a), Bytes::reverse(b), Bytes::reverse(c));
  }

  // The twelve bytes of a row are moved as two runs of eight that overlap.
  static VORLEX_INLINE void transpose(ConstPlane src, Plane dst) {
    constexpr u8x16 kSpread = {0, 1, 2, 0, 3, 4, 5, 0, 10, 11, 12, 0, 13, 14, 15, 0};
    constexpr u8x16 kPack = {0, 1, 2, 4, 5, 6, 8, 9, 5, 6, 8, 9, 10, 12, 13, 14};
    u32x4 rows[kHeight];
#pragma GCC unroll 4
    for (int i = 0; i < kHeight; ++i) rows[i] = as<uint32_t>(lookup(load_halves(src.row(i), src.row(i) + 4), kSpread));
    simd::transpose(rows);
#pragma GCC unroll 4
    for (int i = 0; i < kHeight; ++i) store_halves(dst.row(i), dst.row(i) + 4, lookup(as<uint8_t>(rows[i]), kPack));
  }
};

template <class Block>
void mirror(ConstPlane src, Plane dst, Size size) {
  constexpr int kStep = Block::kMirrorWidth * Block::kBytes;
  const ptrdiff_t bytes = ptrdiff_t{size.width} * Block::kBytes;
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* from = src.row(y);
    uint8_t* to = dst.row(y);
    if (bytes < kStep) {
      for (int x = 0; x < bytes; x += Block::kBytes)
        std::memcpy(to + x, from + bytes - Block::kBytes - x, Block::kBytes);
      continue;
    }
    const ptrdiff_t last = bytes - kStep;
#pragma GCC unroll 4
    for (ptrdiff_t x = 0; x < last; x += kStep) Block::mirror(from + x, to + last - x);
    Block::mirror(from + last, to);
  }
}

// The last block of each direction overlaps the one before it. The source is taken in bands that give every row of
// the destination about a cache line at a time.
template <class Block>
void transpose(ConstPlane src, Plane dst, Size size) {
  constexpr int kBytes = Block::kBytes;
  constexpr int kBand = Block::kWidth * 4;
  if (size.width < Block::kWidth || size.height < Block::kHeight) {
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) std::memcpy(dst.row(x) + y * kBytes, src.row(y) + x * kBytes, kBytes);
    }
    return;
  }
  for (int band = 0; band < size.height; band += kBand) {
    const int band_end = std::min(band + kBand, size.height);
    for (int column = 0; column < size.width; column += Block::kWidth) {
      const int x = std::min(column, size.width - Block::kWidth);
      for (int row = band; row < band_end; row += Block::kHeight) {
        const int y = std::min(row, size.height - Block::kHeight);
        Block::transpose(src.at(x * kBytes, y), dst.at(y * kBytes, x));
      }
    }
  }
}

template <class Block>
void turn_pixels(int32_t turn, ConstPlane src, Plane dst, Size size) {
  if (turn == QIMGP_ROT_90R || turn == QIMGP_ROT_180 || turn == QIMGP_ROT_VERT) src = upside_down(src, size.height);
  if (turn == QIMGP_ROT_90L) dst = upside_down(dst, size.width);

  if (is_quarter_turn(turn)) {
    transpose<Block>(src, dst, size);
  } else if (turn == QIMGP_ROT_180 || turn == QIMGP_ROT_HORI) {
    mirror<Block>(src, dst, size);
  } else {
    copy_bytes(src, dst, {size.width * Block::kBytes, size.height});
  }
}

}  // namespace

void turn_plane(int pixel_bytes, int32_t turn, ConstPlane src, Plane dst, Size size) {
  if (size.empty()) return;
  switch (pixel_bytes) {
    case 1: return turn_pixels<Block<uint8_t>>(turn, src, dst, size);
    case 2: return turn_pixels<Block<uint16_t>>(turn, src, dst, size);
    case 3: return turn_pixels<ThreeByteBlock>(turn, src, dst, size);
    default: return turn_pixels<Block<uint32_t>>(turn, src, dst, size);
  }
}

}  // namespace vorlex::scaling
