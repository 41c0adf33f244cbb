// The size codes of the DC differences of version 1.
#include "codecs/realvideo/rv12/differential_dc.h"
#include "vorlex/realvideo.h"

// clang-format off
constexpr uint16_t qrv_tbl_dc_size_l[12][2] = {
    {0b00, 2}, {0b010, 3}, {0b011, 3}, {0b100, 3}, {0b101, 3}, {0b110, 3}, {0b1110, 4}, {0b11110, 5}, {0b111110, 6},
    {0b1111110, 7}, {0b11111110, 8}, {0b111111110, 9},
};
// The row is the size and holds the word, then its length in bits. From size 2 on, a word is size
// - 1 ones and a zero, so size 5 is 11110 with 5 bits. Luma has shorter words for the large sizes:
// its size 11 takes 9 bits, and this one 11.
constexpr uint16_t qrv_tbl_dc_size_c[12][2] = {
    {0b00, 2}, {0b01, 2}, {0b10, 2}, {0b110, 3}, {0b1110, 4}, {0b11110, 5}, {0b111110, 6}, {0b1111110, 7},
    {0b11111110, 8}, {0b111111110, 9}, {0b1111111110, 10}, {0b11111111110, 11},
};
// clang-format on

namespace vorlex::realvideo::rv12 {
namespace {

// The array itself is the template argument, so one definition serves both tables. The index
// becomes the decoded symbol, which makes the order of the rows matter: row 5 of the luma table
// gives size 5 for the word 110 of 3 bits.
template <const auto& kWords>
constexpr auto kCodes = list_codes<std::size(kWords)>([](int size) {
  return Code{size, {kWords[size][0], kWords[size][1]}};
});

}  // namespace

constexpr PrefixCode kLumaDcSize = make_prefix_code<kCodes<qrv_tbl_dc_size_l>, 6>();
constexpr PrefixCode kChromaDcSize = make_prefix_code<kCodes<qrv_tbl_dc_size_c>, 6>();

}  // namespace vorlex::realvideo::rv12
