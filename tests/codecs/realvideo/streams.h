// Small RealVideo streams, written bit by bit. Their pictures are flat; tests/fixtures has the others.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/bit_writer.h"
#include "tests/support/decoder.h"

namespace vorlex::test::rv {

inline constexpr uint32_t kRv30 = 0x30200000;
inline constexpr uint32_t kRv40 = 0x40000000;

inline Stream word(uint32_t value) { return BitWriter().put(32, value).bytes(); }
inline Stream bytes(const std::string& bits) { return BitWriter().put(bits).bytes(); }
inline Stream record(const Stream& body) { return word(4 + body.size()) + body; }

inline std::string field(int count, uint32_t value) {
  return count == 0 ? "" : field(count - 1, value >> 1) + ((value & 1) != 0 ? '1' : '0');
}

inline std::string repeat(int count, const std::string& bits) {
  return count == 0 ? "" : bits + repeat(count - 1, bits);
}

inline Stream format(std::string_view codec, uint32_t version, uint32_t options = 0, const Stream& rest = {},
                     int width = 32, int height = 16) {
  return record(Stream{'V', 'I', 'D', 'O'} + Stream(codec.begin(), codec.end()) + word(width << 16 | height) +
                Stream(10) + word(options) + word(version) + rest);
}

// A segment for each slice. Bit i of `invalid` marks segment i.
inline Stream frame(const std::vector<std::string>& slices, unsigned invalid = 0) {
  Stream table;
  Stream picture;
  for (const std::string& slice : slices) {
    table = table + word(~invalid & 1) + word(picture.size());
    picture = picture + bytes(slice);
    invalid >>= 1;
  }
  return record(Stream(12) + word(slices.size()) + table + picture);
}

inline std::string rv10_header(const std::string& middle = "") { return "1 0 0 00100" + middle + "000"; }

// `middle` holds all between the QP and the address.
inline std::string rv20_header(const std::string& middle = field(8, 0), int type = 0, int qp = 4) {
  return field(2, type) + "0" + field(5, qp) + middle + "000000 0";
}

// Without AC coefficients.
inline std::string h263_macroblock(int dc) { return "1 0011" + repeat(6, field(8, dc)); }

inline std::string rv30_header(int first = 0, const std::string& size_index = "", int type = 0, int timestamp = 0) {
  return "000" + field(2, type) + "0 10000 0" + field(13, timestamp) + size_index + field(6, first) + "0";
}

inline const std::string kSize32x16 = "111 00001000 1111 00000100";

inline std::string rv40_header(int first = 0, int type = 0, const std::string& size = kSize32x16, int qp = 16) {
  return "0" + field(2, type) + field(5, qp) + "00 00 0" + field(13, 0) + size + field(6, first);
}

// At QP 16: a 16x16 prediction, no coded block and an empty DC block.
inline std::string flat_macroblock(int mode = 0) { return "1" + field(2, mode) + "0 0"; }

inline const std::string kFlat = flat_macroblock();
inline const Stream kRv40Format = format("RV40", kRv40);
inline const Stream kRv40Frame = frame({rv40_header() + kFlat + kFlat});

}  // namespace vorlex::test::rv
