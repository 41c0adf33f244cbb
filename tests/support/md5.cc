/*
 * Pads the message to whole blocks of 64 bytes, mixes each into four state words and prints those
 * as hexadecimal.
 */
#include "tests/support/md5.h"

#include <array>
#include <bit>
#include <cmath>

#include "platform/bytes.h"

namespace vorlex::test {

std::string md5(std::vector<uint8_t> message) {
  const uint64_t bits = uint64_t{8} * message.size();
  message.push_back(0x80);
  // Leaves 8 bytes for the bit count: a message of 55 bytes fits one block, one of 56 needs two.
  // The added bytes are zero.
  message.resize((message.size() + 8 + 63) / 64 * 64);
  store_le(&message[message.size() - 8], bits);

  constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  uint32_t sines[64];
  for (int i = 0; i < 64; ++i) sines[i] = static_cast<uint32_t>(std::ldexp(std::fabs(std::sin(i + 1.0)), 32));

  std::array<uint32_t, 4> state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  for (size_t block = 0; block < message.size(); block += 64) {
    std::array<uint32_t, 4> work = state;
    for (int i = 0; i < 64; ++i) {
      const auto [a, b, c, d] = work;
      const uint32_t mixed[4] = {(b & c) | (~b & d), (b & d) | (c & ~d), b ^ c ^ d, c ^ (b | ~d)};
      // Which message word each group of 16 steps reads, taken modulo 16 below: step 16 reads word
      // 81 % 16 = 1.
      const int word[4] = {i, 5 * i + 1, 3 * i + 5, 7 * i};
      const uint32_t sum = a + mixed[i / 16] + sines[i] + load_le<uint32_t>(&message[block + word[i / 16] % 16 * 4]);
      work = {d, b + std::rotl(sum, kRotations[i / 16][i % 4]), b, c};
    }
    for (int i = 0; i < 4; ++i) state[i] += work[i];
  }

  std::string digest;
  // Low byte first, but high nibble first within it, hence the ^ 1: 0x67452301 prints as 01234567.
  for (int nibble = 0; nibble < 32; ++nibble)
    digest += "0123456789abcdef"[state[nibble / 8] >> ((nibble % 8 ^ 1) * 4) & 15];
  return digest;
}

}  // namespace vorlex::test
