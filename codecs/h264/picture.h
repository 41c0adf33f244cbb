// The picture being decoded, with all that depends on its size.
#pragma once

#include <cstdint>

#include "codecs/h264/macroblock.h"
#include "codecs/shared/prefetch.h"
#include "frontend/output/frame.h"
#include "platform/heap/buffer.h"

namespace vorlex::h264 {

// What the loop filter needs to know of a macroblock.
struct q264td_mb_info {
  uint8_t qp;
  MacroblockType type;
  uint8_t neighbours;
};

// Slices may arrive in any order, so a picture closes on a count of macroblocks, not on an address.
class Picture {
 public:
  // Makes room for `size` macroblocks and drops an open picture. After a failure the size is empty.
  [[nodiscard]] bool sequence_init(Size size);

  // Opens a picture.
  void picture_init();

  // Closes the picture, making grey what no slice has covered.
  void close();

  bool is_open() const { return macroblocks_left_ != 0; }
  bool is_decoded(int address) const { return (decoded_[address / kBitsPerWord] & bit_of(address)) != 0; }

  VORLEX_INLINE void record(int address, q264td_mb_info info) {
    macroblocks_left_ -= is_decoded(address) ? 0 : 1;
    decoded_[address / kBitsPerWord] |= bit_of(address);
    info_[address] = info;
  }

  // The rows of macroblocks from the top of which every one is decoded.
  int complete_rows();

  // The rows from the top that the loop filter has finished.
  int deblocked_rows() const { return deblocked_rows_; }
  void set_deblocked_rows(int rows) { deblocked_rows_ = rows; }

  const Frame& frame() const { return frame_; }
  Size size() const { return frame_.macroblocks(); }
  const q264td_mb_info* info() const { return info_.data(); }

  // For each column, that of the macroblock last decoded in it.
  Border* borders() const { return borders_.data(); }

 private:
  static constexpr unsigned kBitsPerWord = 32;
  static uint32_t bit_of(int address) { return 1U << address % kBitsPerWord; }

  Frame frame_;
  Buffer<q264td_mb_info> info_;
  Buffer<Border> borders_;
  Buffer<uint32_t> decoded_;
  int macroblocks_left_ = 0;
  int complete_rows_ = 0;
  int deblocked_rows_ = 0;
};

}  // namespace vorlex::h264
