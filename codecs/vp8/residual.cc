#include "codecs/vp8/residual.h"

#include <algorithm>
#include <cstring>

namespace vorlex::vp8 {
inline namespace VORLEX_SIMD_WIDTH {
namespace {

using Position = TokenReader::Position;

constexpr int kCategory1 = 5;
constexpr int kCategory3 = 7;

TokenReader::Factors init_dq(const FrameHeader& header, int segment) {
  const QuantiserHeader& q = header.quantiser;
  const Segmentation& segmentation = header.segmentation;
  const int index =
      std::clamp((segmentation.absolute ? 0 : q.base) + segmentation.quantiser[segment], 0, kMaxQuantiser);
  const auto dc = [index](int delta) { return qvp8t_dc_qlookup[std::clamp(index + delta, 0, kMaxQuantiser)]; };
  const auto ac = [index](int delta) { return qvp8t_ac_qlookup[std::clamp(index + delta, 0, kMaxQuantiser)]; };
  return {.y1 = {dc(q.y1_dc_delta), ac(0)},
          .y2 = {static_cast<int16_t>(2 * dc(q.y2_dc_delta)), std::max<int16_t>(ac(q.y2_ac_delta) * 155 / 100, 8)},
          .chroma = {std::min<int16_t>(dc(q.chroma_dc_delta), 132), ac(q.chroma_ac_delta)}};
}

// The token tree from node 3 on: a magnitude of 2 or more.
VORLEX_INLINE int read_large_magnitude(qvp8td_bool_dec& bits, const uint8_t* probs) {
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

// Reads a block that is known not to be empty, from node 1 of `probs` at position `at`. Returns whether it reached an
// AC position. Products wrap at 16 bits.
VORLEX_INLINE bool read_tokens(qvp8td_bool_dec& bits, const Position* at, const uint8_t* probs, const int16_t* factors,
                               int16_t* block) {
  for (;; ++at) {
    while (!bits.read(probs[1])) {
      if (at->is_last) return true;
      probs = (++at)->probs[0];
    }
    int magnitude = 1;
    if (bits.read(probs[2])) {
      magnitude = read_large_magnitude(bits, probs);
      probs = at[1].probs[2];
    } else {
      probs = at[1].probs[1];
    }
    block[at->offset] = static_cast<int16_t>(bits.apply_sign(magnitude * factors[at->is_ac]));
    if (at->is_last || !bits.read(probs[0])) return at->is_ac;
  }
}

// Reads the square of kSide by kSide blocks that starts at block `index`.
template <int kSide>
VORLEX_INLINE void read_blocks(qvp8td_bool_dec& bits, const Position* first, const int16_t* factors, uint8_t* above,
                               uint8_t* left, int index, Coefficients& out) {
  for (int y = 0; y < kSide; ++y) {
    uint32_t coded = left[y];
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* probs = first->probs[above[x] + coded];
      above[x] = coded = bits.read(probs[0]);
      if (coded == 0) continue;
      const int block = index + y * kSide + x;
      out.coded |= 1U << block;
      out.has_ac |= uint32_t{read_tokens(bits, first, probs, factors, out.block(block))} << block;
    }
    left[y] = coded;
  }
}

}  // namespace

TokenReader::TokenReader(const FrameHeader& header) {
  for (int type = 0; type < kBlockTypes; ++type) {
    for (int i = 0; i < 16; ++i) {
      Position& position = positions_[type][i];
      for (int context = 0; context < kTokenContexts; ++context) {
        std::memcpy(position.probs[context], header.coef_probs[type][kBands[i]][context], kTokenNodes);
      }
      position.offset = qvp8td_default_zig_zag1d[i] / 4 * 8 + qvp8td_default_zig_zag1d[i] % 4;
      position.is_ac = i > 0;
      position.is_last = i == 15;
    }
  }
  for (int segment = 0; segment < kSegments; ++segment) factors_[segment] = init_dq(header, segment);
}

void TokenReader::qvp8td_dec_coeff(qvp8td_bool_dec& partition, const Macroblock& mb, TokenContext& above,
                                   TokenContext& left, Coefficients& coefficients) const {
  const bool has_y2 = mb.luma_mode != kBPred;
  coefficients.coded = coefficients.has_ac = 0;
  if (mb.skip_coeff) {
    above = {{}, {}, has_y2 ? uint8_t{0} : above.y2};
    left = {{}, {}, has_y2 ? uint8_t{0} : left.y2};
    return;
  }

  qvp8td_bool_dec bits = partition;
  const Factors& factors = factors_[mb.segment];
  if (has_y2) read_blocks<1>(bits, positions_[kY2], factors.y2, &above.y2, &left.y2, kY2Block, coefficients);
  const Position* luma = has_y2 ? &positions_[kLumaAfterY2][1] : positions_[kLumaWithDc];
  read_blocks<4>(bits, luma, factors.y1, above.luma, left.luma, 0, coefficients);
  for (int plane = 0; plane < 2; ++plane) {
    read_blocks<2>(bits, positions_[kChroma], factors.chroma, above.chroma[plane], left.chroma[plane],
                   kFirstChromaBlock + 4 * plane, coefficients);
  }
  partition = bits;
}

}  // namespace VORLEX_SIMD_WIDTH
}  // namespace vorlex::vp8
