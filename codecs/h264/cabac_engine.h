// The arithmetic decoder of CABAC (ITU-T H.264 9.3.1, 9.3.3.2).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "codecs/h264/cabac_tables.h"
#include "platform/bytes.h"
#include "platform/compiler.h"
#include "platform/simd/simd.h"

namespace vorlex::h264 {

using CabacWord = uintptr_t;

// A context carries its row of Table 9-44, which takes one load off the path to each bin, and its state. On ARM, where
// a byte load with a register offset is one instruction, the row is the low four bytes and the state, 2 * pStateIdx +
// valMPS, the high half. On x86-64 the word has four slots of 16 bits, one for each qCodIRangeIdx, with the LPS range
// in the low byte, and the state, 64 * valMPS + pStateIdx, in its top seven bits. So two shifts bring a range to the
// top of a register, and the state comes in the same load: the sign of the word is valMPS, and its top byte is twice
// the state, which is where the state's two successors stand.
struct alignas(8) CabacContext {
  static constexpr int kSlotBits = 16;
  static constexpr int kStateShift = 57;

  uint64_t packed;
};

inline constexpr int kCabacStates = 128;

// The state of pStateIdx `index` and valMPS `mps`, as the context word holds it.
constexpr int state_number(int index, int mps) {
  return simd::kFewerScalarInstructions ? 2 * index + mps : 64 * mps + index;
}

constexpr CabacContext make_context(int index, int mps) {
  const auto state = static_cast<uint64_t>(state_number(index, mps));
  if constexpr (simd::kFewerScalarInstructions) return {std::bit_cast<uint32_t>(kRangeLps[index]) | state << 32};
  uint64_t packed = state << CabacContext::kStateShift;
  for (int i = 0; i < 4; ++i) packed |= uint64_t{kRangeLps[index][i]} << CabacContext::kSlotBits * i;
  return {packed};
}

// By state: after the more and after the less probable symbol.
inline constexpr auto q264td_tbl_cabac_state = [] {
  std::array<CabacContext, 2 * kCabacStates> next = {};
  for (int index = 0; index < kCabacStates / 2; ++index) {
    for (int mps = 0; mps < 2; ++mps) {
      const int state = state_number(index, mps);
      next[2 * state] = make_context(kNextState[index][0], mps);
      next[2 * state + 1] = make_context(kNextState[index][1], index == 0 ? 1 - mps : mps);
    }
  }
  return next;
}();

// By preCtxState: the context that it starts, so that a slice's set-up takes one load for each context.
inline constexpr auto kInitialContexts = [] {
  std::array<CabacContext, kCabacStates> initial = {};
  for (int state = 0; state < kCabacStates; ++state) {
    const int mps = state >> 6;
    initial[state] = make_context((state ^ (mps - 1)) & 63, mps);
  }
  return initial;
}();

// The states are worked out in a loop of their own, which the compiler turns into vectors, and then looked up. Kept
// out of the slice loop, whose frame would otherwise grow by the states and reach its contexts by longer offsets.
[[gnu::noinline]] inline void q264td_cabac_state_init(CabacContext (&contexts)[kCabacContexts], int qp) {
  // The contexts in between are for inter slices and for fields.
  static constexpr std::pair<int, int> kIntraRanges[] = {{3, 11}, {60, 276}, {399, 436}};
  uint8_t states[kCabacContexts];
  for (const auto& [first, end] : kIntraRanges) {
    for (int i = first; i < end; ++i) {
      states[i] = static_cast<uint8_t>(
          std::clamp((q264td_tbl_cabac_init_i[i][0] * qp >> 4) + q264td_tbl_cabac_init_i[i][1], 1, 126));
    }
  }
  for (const auto& [first, end] : kIntraRanges) {
#pragma GCC unroll 8
    for (int i = first; i < end; ++i) contexts[i] = kInitialContexts[states[i]];
  }
}

// The bytes of a slice, followed by ones. The last few are read from a padded copy, so that a fetch never has to call.
class CabacInput {
 public:
  VORLEX_INLINE explicit CabacInput(Bytes data) : data_(data), tail_start_(std::ssize(data) - kWordBytes) {
    for (ptrdiff_t i = 0; i < 2 * kWordBytes; ++i) {
      tail_[i] = i < kWordBytes && tail_start_ + i >= 0 ? data[tail_start_ + i] : 0xFF;
    }
  }

  // A whole word, of which `bytes` count as taken.
  VORLEX_INLINE CabacWord fetch(int bytes) {
    const ptrdiff_t past = offset - tail_start_;
    const uint8_t* from = past <= 0 ? data_.data() + offset : tail_ + std::min(past, kWordBytes);
    offset += bytes;
    return load_be<CabacWord>(from);
  }

  Bytes data() const { return data_; }

  ptrdiff_t offset = 0;

 private:
  static constexpr ptrdiff_t kWordBytes = sizeof(CabacWord);

  Bytes data_;
  ptrdiff_t tail_start_;
  uint8_t tail_[2 * kWordBytes];
};

// codIRange and codIOffset fill the top nine bits of a word each, so that renormalising is a count of leading zeros.
// Under the offset wait the next bits of the input, at least one, and under them a single set bit marks their end: the
// word is refilled when that bit comes up next to the offset, so that no count of the bits has to be kept.
class CabacEngine {
 public:
  explicit CabacEngine(CabacInput& input) : input_(input) {}

  VORLEX_INLINE void q264td_cabac_set(ptrdiff_t byte) {
    input_.offset = byte;
    range_ = CabacWord{510} << kUnitShift;
    offset_ = CabacWord{1} << (kWordBits - 1);  // No bit of the offset has come yet.
    refill();
  }

  // The first byte of which the decoder has used no bit.
  VORLEX_INLINE ptrdiff_t next_byte() const { return input_.offset - (waiting() >> 3); }

  // What a bin needs of its context that may be loaded before the bin before it ends, where that shortens the chain.
  // Computed here, or the compiler would put the load off until after that bin.
  static VORLEX_INLINE uint64_t ahead(const CabacContext& context) {
    if constexpr (simd::kFewerScalarInstructions) return 0;
    return computed_here(context.packed);
  }

  VORLEX_INLINE int cabac_decode(CabacContext& context) { return cabac_decode(context, context.packed); }

  // On x86-64 only: the bin as a mask, all ones where it is 0, so that masks may choose by it without a branch.
  VORLEX_INLINE CabacWord cabac_decode_zero_mask(CabacContext& context, uint64_t packed) {
    return ~static_cast<CabacWord>(static_cast<int64_t>(packed ^ decode_lps(context, packed)) >> 63);
  }

  // No branch depends on the bin. `packed` is what ahead() gave for the context.
  VORLEX_INLINE int cabac_decode(CabacContext& context, uint64_t packed) {
    if constexpr (simd::kFewerScalarInstructions) return decode_counted(context);
    return decode_chained(context, packed);
  }

  // Fills the space under the waiting bits with as many whole bytes as fit, without a branch on how many, so that the
  // bins after it seldom stop for a refill. On x86-64 a refill costs a mispredicted branch; ARM's refills are of two
  // bytes, which such a top-up would not spare.
  VORLEX_INLINE void top_up() {
    if constexpr (simd::kFewerScalarInstructions) return;
    const int mark = std::countr_zero(offset_);
    const int below = mark & 7;  // Where the mark goes.
    const CabacWord bits = input_.fetch(mark >> 3) >> (kWordBits - 1 - mark);
    offset_ = (offset_ & (offset_ - 1)) | (bits >> below | 1) << below;
  }

  VORLEX_INLINE int cabac_bypass() {
    const CabacWord half = range_ >> 1;
    if constexpr (simd::kFewerScalarInstructions) {
      const int bin = offset_ >= half;
      offset_ -= bin != 0 ? half : 0;
      shift_in(1);
      return bin;
    }
    const CabacWord is_zero = mask_if_below(offset_, half);
    offset_ -= half & ~is_zero;
    shift_in(1);
    return static_cast<int>(is_zero + 1);
  }

  VORLEX_INLINE bool cabac_decode_terminate() {
    range_ -= CabacWord{2} << kUnitShift;
    if (offset_ >= range_) return true;
    renormalise();
    return false;
  }

 private:
  static constexpr int kWordBits = 8 * sizeof(CabacWord);
  static constexpr int kRangeBits = 9;
  static constexpr int kUnitShift = kWordBits - kRangeBits;
  static constexpr int kRefillBits = kWordBits - 16;
  // Where the mark lies while at least one bit waits.
  static constexpr CabacWord kWaitingBits = (CabacWord{1} << (kUnitShift - 1)) - 1;

  // All ones or none; computed here, or the compiler would turn the mask into a branch.
  static VORLEX_INLINE CabacWord mask_if_below(CabacWord a, CabacWord b) { return computed_here(-CabacWord{a < b}); }

  // In few instructions: the compiler selects by condition, and the LPS range is a byte of the context in memory. The
  // context's address is pinned in a register, or the compiler works it out again for each use.
  VORLEX_INLINE int decode_counted(CabacContext& context) {
    CabacContext* const at = computed_here(&context);
    const auto state = static_cast<CabacWord>(at->packed >> 32);
    const CabacWord lps_range = reinterpret_cast<const uint8_t*>(&at->packed)[range_ >> (kWordBits - 3) & 3];
    const CabacWord mps_range = range_ - (lps_range << kUnitShift);
    const bool is_lps = offset_ >= mps_range;
    range_ = is_lps ? lps_range << kUnitShift : mps_range;
    offset_ = is_lps ? offset_ - mps_range : offset_;
    *at = q264td_tbl_cabac_state[2 * state + (is_lps ? 1 : 0)];
    renormalise();
    return static_cast<int>((state ^ (is_lps ? 1 : 0)) & 1);
  }

  // With a short chain from one bin to the next: selections without a branch on the flags of one addition to the
  // offset less the range, worked out beforehand, and the LPS range shifted out of a word that was loaded ahead. The
  // shift to the top drops the slots above; the rotation that finds the slot leaves the word as it is, where a shift
  // would take a copy.
  VORLEX_INLINE int decode_chained(CabacContext& context, uint64_t packed) {
    return static_cast<int>((packed ^ decode_lps(context, packed)) >> 63);
  }

  // All ones where the bin is the less probable symbol, none elsewhere.
  VORLEX_INLINE CabacWord decode_lps(CabacContext& context, uint64_t packed) {
    // The slot's place is qCodIRangeIdx, bits 7 and 6 of codIRange, times 16.
    static_assert(CabacContext::kSlotBits == 16);
    const auto twice_state = static_cast<CabacWord>(packed >> (CabacContext::kStateShift - 1));
    const auto lps_range = static_cast<CabacWord>(packed >> (std::rotr(range_, kWordBits - 7) & 48)) << kUnitShift;
    CabacWord range = range_;
    CabacWord offset = offset_;
    const CabacWord is_lps = simd::keep_if_below_rest(offset, range, lps_range);
    range_ = range;
    offset_ = offset;
    context = q264td_tbl_cabac_state[twice_state - is_lps];
    renormalise();
    return is_lps;
  }

  // The bits under the offset, which may be fewer than none just before a refill.
  VORLEX_INLINE int waiting() const { return kUnitShift - 1 - std::countr_zero(offset_); }

  // The fetched bits go under those waiting, and the mark under them.
  VORLEX_INLINE void refill() {
    const int shift = kUnitShift - 1 - kRefillBits - waiting();
    offset_ &= offset_ - 1;
    offset_ |= (input_.fetch(kRefillBits / 8) >> (kWordBits - kRefillBits) << 1 | 1) << shift;
  }

  VORLEX_INLINE void shift_in(int bits) {
    offset_ <<= bits;
    if ((offset_ & kWaitingBits) == 0) [[unlikely]] {
      refill();
    }
  }

  VORLEX_INLINE void renormalise() {
    if (range_ == 0) __builtin_unreachable();
    const int bits = std::countl_zero(range_);
    range_ <<= bits;
    shift_in(bits);
  }

  CabacWord range_ = 0;
  CabacWord offset_ = 0;
  CabacInput& input_;
};

}  // namespace vorlex::h264
