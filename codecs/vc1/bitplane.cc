/*
 * Decodes one flag per macroblock in one of seven modes. The plane is first filled with a single
 * value, the mode then toggles cells with XOR, and the differential modes finish by undoing a
 * prediction in place. The inversion flag acts either on the fill or on the prediction, never on
 * both. In raw mode the plane is left untouched and the flags are read later, one at a time.
 */
#include "codecs/vc1/bitplane.h"

#include <array>
#include <bit>
#include <cstring>

#include "codecs/shared/prefix_code.h"

namespace vorlex::vc1 {
namespace {

enum Mode : uint8_t { kRaw, kNorm2, kDiff2, kNorm6, kDiff6, kRowSkip, kColumnSkip };

constexpr Code kModeCodes[] = {{kRaw, "0000"},   {kNorm2, "10"},    {kDiff2, "001"},     {kNorm6, "11"},
                               {kDiff6, "0001"}, {kRowSkip, "010"}, {kColumnSkip, "011"}};
constexpr PrefixCode kMode = make_prefix_code<kModeCodes, 4>();

// The first of the two flags is bit 0.
constexpr Code kPairCodes[] = {{0, "0"}, {1, "100"}, {2, "101"}, {3, "11"}};
constexpr PrefixCode kPair = make_prefix_code<kPairCodes, 3>();

constexpr int kTileCells = 6;
constexpr int kFullTile = (1 << kTileCells) - 1;
constexpr int kInvalidTile = -1;

// The tiles with two cells set, in ascending order; the sixteenth is empty.
constexpr auto qvc1t_tbl_bp_tile = [] {
  std::array<uint8_t, 16> tiles = {};
  int count = 0;
  for (unsigned tile = 0; tile <= kFullTile; ++tile) {
    if (std::popcount(tile) == 2) tiles[count++] = tile;
  }
  return tiles;
}();

// A tile with at most three cells set.
int read_sparse_tile(BitReader& reader) {
  // The codes are 1 for an empty tile, 0010 to 0111 for a single cell, 0000 and four bits for a
  // pair, and 00010 and five bits for three cells.
  if (reader.read_flag()) return 0;
  const int prefix = reader.read(3);
  if (prefix >= 2) return 1 << (prefix - 2);
  if (prefix == 0) return qvc1t_tbl_bp_tile[reader.read(4)];
  if (reader.read_flag()) return kInvalidTile;
  const int low_cells = reader.read(5);
  const int count = std::popcount(static_cast<unsigned>(low_cells));
  // Five bits settle six cells: with two set, cell 5 is the third, so 00011 becomes 100011; with
  // three set, cell 5 is clear.
  if (count == 2) return low_cells | 1 << 5;
  return count == 3 ? low_cells : kInvalidTile;
}

}  // namespace

int bp_dec_one_tile(BitReader& reader) {
  constexpr uint32_t kInverted = 0b00011;
  // read_sparse_tile() would refuse 00011, so that code is free to announce a complemented tile,
  // which is how more than three set cells are coded. A second 00011 right after it gives
  // kInvalidTile.
  if (reader.peek(5) != kInverted) return read_sparse_tile(reader);
  reader.skip(5);
  const int tile = read_sparse_tile(reader);
  return tile == kInvalidTile ? tile : tile ^ kFullTile;
}

namespace {

// Fills a plane that starts out as `blank`: what is read as a set bit turns its cell over.
class PlaneReader {
 public:
  PlaneReader(BitReader& reader, uint8_t* cells, Size size, bool blank)
      : reader_(reader), cells_(cells), width_(size.width), height_(size.height) {
    std::memset(cells, blank, width_ * height_);
  }

  void bp_skip2() {
    const int count = width_ * height_;
    // With an odd count the first cell is coded alone: 15 cells are one bit and seven pairs.
    if (count % 2 != 0) cells_[0] ^= reader_.read(1);
    for (int i = count % 2; i < count; i += 2) {
      const int pair = kPair.read(reader_);
      cells_[i] ^= pair & 1;
      cells_[i + 1] ^= pair >> 1;
    }
  }

  // Tiles cover the plane from the right and the bottom.
  bool bp_skip6() {
    const bool upright = width_ % 3 != 0 && height_ % 3 == 0;
    return upright ? read_tiles<2, 3>() : read_tiles<3, 2>();
  }

  void bp_row_skip(int rows, int first_column) {
    for (int y = 0; y < rows; ++y) read_line(y * width_ + first_column, 1, width_ - first_column);
  }

  void bp_col_skip(int columns) {
    for (int x = 0; x < columns; ++x) read_line(x, width_, height_);
  }

  void bp_diff(bool invert) {
    uint8_t* row = cells_;
    row[0] ^= invert;
    for (int x = 1; x < width_; ++x) row[x] ^= row[x - 1];
    for (int y = 1; y < height_; ++y) {
      const uint8_t* above = row;
      row += width_;
      int left = row[0] ^= above[0];
      // Where left and above agree, both operators give their common value; where they differ, OR
      // gives 1 and AND gives 0, which equals invert. Both neighbours must be final already, hence
      // the raster order.
      for (int x = 1; x < width_; ++x) left = row[x] ^= invert ? left | above[x] : left & above[x];
    }
  }

 private:
  void read_line(int first, int step, int count) {
    // A clear flag leaves the line at its fill value, and no bits follow for its cells.
    if (!reader_.read_flag()) return;
    for (int i = 0; i < count; ++i) cells_[first + i * step] ^= reader_.read(1);
  }

  template <int kWidth, int kHeight>
  bool read_tiles() {
    for (int y = height_ % kHeight; y < height_; y += kHeight) {
      for (int x = width_ % kWidth; x < width_; x += kWidth) {
        const int tile = bp_dec_one_tile(reader_);
        if (tile == kInvalidTile) return false;
        for (int k = 0; k < kTileCells; ++k) cells_[(y + k / kWidth) * width_ + x + k % kWidth] ^= tile >> k & 1;
      }
    }
    // The leftover columns come first and take the full height. A plane of 20 by 17 has 3x2 tiles
    // from column 2 and row 1 on, then columns 0 and 1, then row 0 from column 2.
    bp_col_skip(width_ % kWidth);
    bp_row_skip(height_ % kHeight, width_ % kWidth);
    return true;
  }

  BitReader& reader_;
  uint8_t* const cells_;
  const int width_;
  const int height_;
};

}  // namespace

bool Bitplane::bitplane_decoding(BitReader& reader, Size macroblocks) {
  const bool invert = reader.read_flag();
  const int mode = kMode.read(reader);
  raw_ = mode == kRaw;
  if (raw_) return true;

  const bool differential = mode == kDiff2 || mode == kDiff6;
  // A differential plane starts at 0, because bp_diff() applies the inversion itself.
  PlaneReader plane(reader, bits_.data(), macroblocks, invert && !differential);
  switch (mode) {
    case kNorm2:
    case kDiff2: plane.bp_skip2(); break;
    case kRowSkip: plane.bp_row_skip(macroblocks.height, 0); break;
    case kColumnSkip: plane.bp_col_skip(macroblocks.width); break;
    default:
      // Only kNorm6 and kDiff6 get here. After a failure the cells of the earlier tiles stay
      // changed.
      if (!plane.bp_skip6()) return false;
  }
  if (differential) plane.bp_diff(invert);
  return true;
}

}  // namespace vorlex::vc1
