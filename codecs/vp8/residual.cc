#include "codecs/vp8/residual.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <utility>

namespace vorlex::vp8 {
inline namespace VORLEX_SIMD_WIDTH {
namespace {

using Position = TokenReader::Position;

constexpr int kCategory1 = 5;
constexpr int kCategory3 = 7;

Dequantiser dequantiser(int dc, int ac) {
  const auto d = static_cast<int16_t>(dc);
  const auto a = static_cast<int16_t>(ac);
  return {{d, a, a, a, d, a, a, a}, a};
}

Dequantisers init_dq(const FrameHeader& header, int segment) {
  const QuantiserHeader& q = header.quantiser;
  const Segmentation& segmentation = header.segmentation;
  const int index =
      std::clamp((segmentation.absolute ? 0 : q.base) + segmentation.quantiser[segment], 0, kMaxQuantiser);
  const auto dc = [index](int delta) { return qvp8t_dc_qlookup[std::clamp(index + delta, 0, kMaxQuantiser)]; };
  const auto ac = [index](int delta) { return qvp8t_ac_qlookup[std::clamp(index + delta, 0, kMaxQuantiser)]; };
  return {.y1 = dequantiser(dc(q.y1_dc_delta), ac(0)),
          .y1_after_y2 = dequantiser(1, ac(0)),
          .y2 = dequantiser(2 * dc(q.y2_dc_delta), std::max(ac(q.y2_ac_delta) * 155 / 100, 8)),
          .chroma = dequantiser(std::min<int>(dc(q.chroma_dc_delta), 132), ac(q.chroma_ac_delta))};
}

// The token tree from node 3 on: a magnitude of 2 or more.
VORLEX_INLINE int read_large_magnitude(qvp8td_bool_dec& bits, const Odds* probs) {
  if (!bits.read(probs[3])) return bits.read(probs[4]) ? 3 + bits.read_bit(probs[5]) : 2;
  uint32_t token;
  if (bits.read(probs[6])) {
    const uint32_t high = bits.read_bit(probs[8]);
    token = kCategory3 + 2 * high + bits.read_bit(probs[9 + high]);
  } else {
    token = kCategory1 + bits.read(probs[7]);
  }
  const qvp8td_extra_bits& extra = qvp8td_token_extra_bits2[token];
  int offset = 0;
  for (int bit = extra.top_bit; bit >= 0; --bit) offset = 2 * offset + bits.read_bit(extra.probs[bit]);
  return extra.base + offset;
}

constexpr int kLastPosition = 15;

// On x86-64, reads the zero tokens from `probs` on and leaves it at the first that is not, or gives false if the block
// ends first. Before each decision it loads the odds of both decisions that may follow, the next position's and those
// of a magnitude of 2 or more, so that after a misprediction the next decision need not wait for a load. 32-bit ARM
// has too few registers to hold them, and loads each after the decision before it.
VORLEX_INLINE bool skip_zeros(qvp8td_bool_dec& bits, const Odds*& probs, Odds& more_odds) {
  Odds odds = probs[1];
  for (;;) {
    const uint32_t step = probs[TokenReader::kNext].packed;
    const Odds next_odds = probs[step + 1];
    more_odds = probs[2];
    // Else the compiler would load it after the decision, where it is used.
    simd::fence(more_odds.packed);
    if (bits.read(odds)) return true;
    if (step == 0) return false;
    probs += step;
    odds = next_odds;
  }
}

// The odds of a magnitude of 2 or more: on x86-64 those that skip_zeros loaded.
VORLEX_INLINE Odds odds_of_more(const Odds* probs, const Odds& loaded) {
  if constexpr (simd::kFewerScalarInstructions) return probs[2];
  return loaded;
}

// Reads a block that is known not to be empty, from node 1 of `probs`, and gives 1 if it has tokens past its first
// position, else 0.
VORLEX_INLINE uint32_t read_tokens_from(qvp8td_bool_dec& bits, const Odds* probs, int16_t* block) {
  for (;;) {
    Odds more_odds;  // Set and read on x86-64 only; a value given here makes 32-bit ARM's code longer.
    if constexpr (!simd::kFewerScalarInstructions) {
      if (!skip_zeros(bits, probs, more_odds)) return 1;
    } else if (!bits.read(probs[1])) {
      do {
        const uint32_t step = probs[TokenReader::kNext].packed;
        if (step == 0) return 1;
        probs += step;
      } while (!bits.read(probs[1]));
    }
    int magnitude = 1;
    int context = 1;
    if (bits.read(odds_of_more(probs, more_odds))) {
      magnitude = read_large_magnitude(bits, probs);
      context = 2;
    }
    block[probs[TokenReader::kPlace].packed] = static_cast<int16_t>(bits.apply_sign(magnitude));
    const uint32_t step = probs[TokenReader::kNext].packed;
    if (step == 0) return 1;
    probs += step + 16 * context;
    if (!bits.read(probs[0])) return probs[TokenReader::kEndsPastFirst].packed;
  }
}

// The same out of line, where each of a macroblock's blocks is written out and calls it from a place of its own.
[[maybe_unused]] __attribute__((noinline)) uint32_t read_tokens(qvp8td_bool_dec& partition, const Odds* probs,
                                                                int16_t* block) {
  qvp8td_bool_dec bits = partition;
  const uint32_t past_first = read_tokens_from(bits, probs, block);
  partition = bits;
  return past_first;
}

// The bits of the blocks that have tokens, and of those that have some past the first position.
struct Coded {
  uint32_t any = 0;
  uint32_t ac = 0;
};

// A block in the order of the tokens: its sides' places in the contexts, its coefficients, and its kind.
struct BlockPlace {
  uint8_t above;
  uint8_t left;
  uint8_t index;
  uint8_t kind;  // Of the three that a macroblock may have: Y2, luma, chroma.
};

constexpr int kBlocks = kY2Block + 1;

constexpr std::array<BlockPlace, kBlocks> block_places() {
  std::array<BlockPlace, kBlocks> places = {};
  places[0] = {TokenContext::kY2, TokenContext::kY2, kY2Block, 0};
  for (int i = 0; i < 16; ++i) places[1 + i] = {uint8_t(i % 4), uint8_t(i / 4), uint8_t(i), 1};
  for (int i = 0; i < 8; ++i) {
    const int plane = i / 4 == 0 ? TokenContext::kU : TokenContext::kV;
    places[17 + i] = {uint8_t(plane + i % 2), uint8_t(plane + i % 4 / 2), uint8_t(kFirstChromaBlock + i), 2};
  }
  return places;
}

constexpr std::array<BlockPlace, kBlocks> kBlockPlaces = block_places();

// A block's first decision, and its tokens if it has any, out of line through the reader that all blocks share.
[[maybe_unused]] VORLEX_INLINE void read_block(qvp8td_bool_dec& bits, BlockPlace place, const Odds* const (&first)[3],
                                               TokenContext& above, TokenContext& left, Coefficients& coefficients,
                                               Coded& coded) {
  uint8_t& above_flag = above.has_tokens[place.above];
  uint8_t& left_flag = left.has_tokens[place.left];
  const Odds* probs = first[place.kind] + 16U * (above_flag + left_flag);
  const bool has_tokens = bits.read(probs[0]);
  // Left last: the next block along a row reads it again, and a flag is known without a load only from the last store.
  above_flag = has_tokens;
  left_flag = has_tokens;
  if (!has_tokens) return;
  // Through a copy, whose address alone the call takes, so that `bits` stays in registers between blocks.
  qvp8td_bool_dec across_call = bits;
  const uint32_t past_first = read_tokens(across_call, probs, coefficients.block(place.index));
  bits = across_call;
  coded.any |= 1U << place.index;
  coded.ac |= past_first << place.index;
}

// On x86-64 the token flags of a macroblock stay in one word in registers: bit i for block i, as in Coded, and above
// and left of those the flags of the contexts it starts from, each context's nine in a row.
constexpr int kAboveFlags = 32;
constexpr int kLeftFlags = 48;
constexpr uint32_t kOwnFlags = (1U << kBlocks) - 1;

// The bits of the flags that give a block's context: the blocks above it and to its left, or the sides' flags.
constexpr std::array<uint64_t, kBlocks> neighbour_flags() {
  std::array<uint64_t, kBlocks> neighbours = {};
  for (int block = 0; block < kBlocks; ++block) {
    const BlockPlace place = kBlockPlaces[block];
    const int index = place.index;
    // Within a plane, by the index's row and column of blocks.
    const bool top = index == kY2Block || (index < kFirstChromaBlock ? index < 4 : index % 4 < 2);
    const bool leftmost = index == kY2Block || (index < kFirstChromaBlock ? index % 4 == 0 : index % 2 == 0);
    const int above = top ? kAboveFlags + place.above : index - (index < kFirstChromaBlock ? 4 : 2);
    const int left = leftmost ? kLeftFlags + place.left : index - 1;
    neighbours[block] = uint64_t{1} << above | uint64_t{1} << left;
  }
  return neighbours;
}

// What the loop over the blocks reads of a block, in one entry: the bits of its neighbours' flags, and where its first
// odds lie among the positions, so that it loads neither the block's kind nor where the kind's odds begin.
struct BlockStart {
  uint64_t neighbours;
  uint16_t first;  // In odds from the first of the positions.
  uint8_t index;
};

using BlockStarts = std::array<BlockStart, kBlocks>;

constexpr BlockStarts block_starts(bool has_y2) {
  constexpr auto first = [](BlockType type, int position) {
    return uint16_t((sizeof(TokenReader::Positions) * type + sizeof(TokenReader::Position) * position) / sizeof(Odds));
  };
  // By the kind of BlockPlace.
  const uint16_t firsts[] = {first(kY2, 0), has_y2 ? first(kLumaAfterY2, 1) : first(kLumaWithDc, 0), first(kChroma, 0)};
  const std::array<uint64_t, kBlocks> neighbours = neighbour_flags();
  BlockStarts starts = {};
  for (int block = 0; block < kBlocks; ++block) {
    const BlockPlace place = kBlockPlaces[block];
    starts[block] = {neighbours[block], firsts[place.kind], place.index};
  }
  return starts;
}

// By whether the macroblock has Y2.
constexpr BlockStarts kBlockStarts[] = {block_starts(false), block_starts(true)};

// A context's nine flags as the low bits of a word, and back.
uint64_t flags_of(const TokenContext& side) {
  // Each byte is 0 or 1; the product gathers their low bits in its top byte.
  constexpr uint64_t kGather = 0x0102040810204080;
  return (load_le<uint64_t>(side.has_tokens) * kGather) >> 56 | uint64_t{side.has_tokens[TokenContext::kY2]} << 8;
}

void set_flags(TokenContext& side, uint32_t flags, bool has_y2) {
  constexpr uint64_t kBytes = 0x0101010101010101;
  const uint64_t bit_in_byte = ((flags & 0xFF) * kBytes) & 0x8040201008040201;
  store_le(side.has_tokens, ((bit_in_byte + 0x7F * kBytes) >> 7) & kBytes);
  if (has_y2) side.has_tokens[TokenContext::kY2] = static_cast<uint8_t>(flags >> 8 & 1);
}

// Each block written out, so that its places in the contexts and in the coefficients are constants.
template <size_t... kBlock>
VORLEX_INLINE void read_blocks(qvp8td_bool_dec& bits, const Odds* const (&first)[3], TokenContext& above,
                               TokenContext& left, Coefficients& coefficients, Coded& coded,
                               std::index_sequence<kBlock...> /*blocks*/) {
  (read_block(bits, kBlockPlaces[1 + kBlock], first, above, left, coefficients, coded), ...);
}

}  // namespace

TokenReader::TokenReader(const FrameHeader& header) {
  for (int type = 0; type < kBlockTypes; ++type) {
    for (int i = 0; i < 16; ++i) {
      Position& position = positions_[type].at[i];
      for (int context = 0; context < kTokenContexts; ++context) {
        const uint8_t* probabilities = header.coef_probs[type][kBands[i]][context];
        std::transform(probabilities, probabilities + kTokenNodes, position[context], Odds::of);
        position[context][kEndsPastFirst] = {i > 1 ? 1U : 0U};
        position[context][kNext] = {i == kLastPosition ? 0 : uint32_t(16 * (std::size(position) - context))};
        position[context][kPlace] = {uint32_t(qvp8td_default_zig_zag1d[i] / 4 * 8 + qvp8td_default_zig_zag1d[i] % 4)};
      }
    }
  }
  for (int segment = 0; segment < kSegments; ++segment) factors_[segment] = init_dq(header, segment);
}

void TokenReader::qvp8td_dec_coeff(qvp8td_bool_dec& partition, const Macroblock& mb, TokenContext& above,
                                   TokenContext& left, Coefficients& coefficients) const {
  const bool has_y2 = mb.luma_mode != kBPred;
  coefficients.coded = coefficients.has_ac = 0;
  coefficients.factors = &factors_[mb.segment];
  if (mb.skip_coeff) {
    for (int i = 0; i < TokenContext::kY2 + (has_y2 ? 1 : 0); ++i) above.has_tokens[i] = left.has_tokens[i] = 0;
    return;
  }

  qvp8td_bool_dec bits = partition;
  Coded coded;
  // 32-bit ARM has too few registers for the bool decoder, the token loop and a block's places from a table, so each
  // block is written out and the token loop is called. x86-64 has enough: a loop over the blocks keeps the decoder in
  // registers, where each call would pass it through memory and back, and the blocks' flags in one word.
  if constexpr (simd::kFewerScalarInstructions) {
    // By the kind of BlockPlace: the probabilities of each block's first position.
    const Odds* const first[] = {positions_[kY2].at[0][0],
                                 has_y2 ? positions_[kLumaAfterY2].at[1][0] : positions_[kLumaWithDc].at[0][0],
                                 positions_[kChroma].at[0][0]};
    if (has_y2) read_block(bits, kBlockPlaces[0], first, above, left, coefficients, coded);
    read_blocks(bits, first, above, left, coefficients, coded, std::make_index_sequence<kBlocks - 1>());
  } else {
    uint64_t flags = flags_of(above) << kAboveFlags | flags_of(left) << kLeftFlags;
    const Odds* const positions = positions_[0].at[0][0];
    for (const BlockStart& start : std::span(kBlockStarts[has_y2]).subspan(has_y2 ? 0 : 1)) {
      const Odds* probs = positions + start.first + 16 * std::popcount(flags & start.neighbours);
      if (!bits.read(probs[0])) continue;
      flags |= uint64_t{1} << start.index;
      coded.ac |= read_tokens_from(bits, probs, coefficients.block(start.index)) << start.index;
    }
    coded.any = static_cast<uint32_t>(flags) & kOwnFlags;
    // The bottom row of each plane's blocks, and their right column.
    set_flags(above, (coded.any >> 12 & 0xF) | (coded.any >> 14 & 0x30) | (coded.any >> 16 & 0x1C0), has_y2);
    set_flags(left,
              (coded.any >> 3 & 1) | (coded.any >> 6 & 2) | (coded.any >> 9 & 4) | (coded.any >> 12 & 8) |
                  (coded.any >> 13 & 0x10) | (coded.any >> 14 & 0x20) | (coded.any >> 15 & 0x40) |
                  (coded.any >> 16 & 0x180),
              has_y2);
  }
  coefficients.coded = coded.any;
  coefficients.has_ac = coded.ac;
  partition = bits;
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::vp8
