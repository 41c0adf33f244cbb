// Cutting the input into units.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"
#include "platform/heap/buffer.h"

namespace vorlex {

// No unit of any format, with what leads it, is shorter.
inline constexpr size_t kMinInputBytes = 5;

inline constexpr size_t kLengthPrefixBytes = 4;
inline constexpr size_t kStartCodeBytes = 3;

// Move the next unit from the front of `input` into `unit`. They return VORLEX_ERR_NEED_DATA for fewer than
// kMinInputBytes, and VORLEX_ERR_FORMAT for a length that is below 1 or runs past the input.
[[nodiscard]] int32_t take_length_prefixed(Bytes& input, Bytes& unit);
[[nodiscard]] int32_t take_ivf_frame(Bytes& input, Bytes& unit);

// As take_length_prefixed(), but the length is overwritten with 00 00 00 01 and stays part of `unit`. The input is the
// caller's writable buffer, in which it may count on finding a byte stream afterwards.
[[nodiscard]] int32_t take_as_byte_stream(Bytes& input, Bytes& unit);

// The offset of the first two zero bytes at or after `from`, or the size of the data.
size_t find_zero_pair(Bytes data, size_t from = 0);

// The offset of the first 00 00 01 at or after `from`, or the size of the data.
size_t find_start_code(Bytes data, size_t from = 0);

// The offset of the first emulation-prevention byte (the 03 of 00 00 03) at or after from + 2, or the size of the data.
size_t find_emulation_prevention(Bytes data, size_t from = 0);

// Copies a unit without its emulation-prevention bytes into `out`, which has room for all of it; returns the copy.
Bytes remove_emulation_prevention(Bytes unit, uint8_t* out);

Bytes without_trailing_zeros(Bytes bytes);

// Makes `payload` a raw byte sequence that does not end in zeros. It moves into `room` only if it has
// emulation-prevention bytes, which most units do not. False when memory runs out.
[[nodiscard]] bool unescape(Buffer<uint8_t>& room, Bytes& payload);

}  // namespace vorlex
