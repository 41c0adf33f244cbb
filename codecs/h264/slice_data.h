// Slice data and the macroblock layer (ITU-T H.264 7.3.4, 7.3.5), compiled once for each entropy coder.
//
// A Reader gives the syntax elements; see cavlc.cc and cabac.cc. Everything is inlined into the slice loop, so that the
// reader's state stays in registers. A reader that meets a fault remembers it, and goes on with harmless values.
#pragma once

#include <algorithm>
#include <cstring>

#include "codecs/h264/macroblock.h"
#include "codecs/h264/reconstruction.h"
#include "codecs/h264/slice.h"
#include "platform/compiler.h"

namespace vorlex::h264 {

// mb_type. The values between stand for Intra_16x16.
inline constexpr int kMbTypeNxN = 0;
inline constexpr int kMbTypePcm = 25;

inline constexpr int kMinQpDelta = -26;
inline constexpr int kMaxQpDelta = 25;

// ctxBlockCat
enum BlockKind : int { kLumaDcBlock, kLumaAcBlock, kLuma4x4Block, kChromaDcBlock, kChromaAcBlock, kLuma8x8Block };
inline constexpr int kLevelsInBlock[] = {16, 15, 16, 4, 15, 64};

// Where the chroma planes start in Border::counts.
inline constexpr int kFirstChromaCount = 4;

// Gives `size` entries of both borders one value.
template <class T>
VORLEX_INLINE void set_both(T* left, T* above, int size, int value) {
  std::memset(left, value, size);
  std::memset(above, value, size);
}

// The mode of block i, predicted from the modes beside it.
template <int kSpan, class Modes>
VORLEX_INLINE void read_block_mode(Modes& modes, q264td_core& core, int i) {
  int8_t* left = &core.left.modes[block_y(i) * kSpan];
  int8_t* above = &core.above.modes[block_x(i) * kSpan];
  const int lower = std::min(*left, *above);
  core.modes[i] = modes.block_mode(lower == Border::kNoMode ? kDc : lower);
  set_both(left, above, kSpan, core.modes[i]);
}

// The modes of blocks that are kSpan 4x4 blocks wide (8.3.1.1, 8.3.2.1). Where a mode takes a few instructions, the
// places of all sixteen are worked out while compiling.
template <int kSpan, class Reader>
VORLEX_INLINE void read_block_modes(Reader& reader, q264td_core& core) {
  auto&& modes = reader.block_modes();
  if constexpr (Reader::kShortModes) {
#pragma GCC unroll 16
    for (int i = 0; i < 16 / (kSpan * kSpan); ++i) read_block_mode<kSpan>(modes, core, i);
  } else {
#pragma GCC unroll 4
    for (int i = 0; i < 16 / (kSpan * kSpan); ++i) read_block_mode<kSpan>(modes, core, i);
  }
}

// The four 4x4 blocks of a quadrant, given the two counts on each of its sides.
template <BlockKind kKind, class Reader>
VORLEX_INLINE void read_four_blocks(Reader& reader, uint8_t* left, uint8_t* above, const Step* steps, int16_t* out) {
  for (int block = 0; block < 4; ++block) {
    uint8_t& left_count = left[block >> 1];
    uint8_t& above_count = above[block & 1];
    left_count = above_count = reader.template block<kKind>(left_count, above_count, steps + 16 - kLevelsInBlock[kKind],
                                                            out + block_place(block));
  }
}

template <BlockKind kKind, class Reader>
VORLEX_INLINE void vld_mb_coef_l(Reader& reader, q264td_core& core) {
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    uint8_t* left = &core.left.counts[quadrant & 2];
    uint8_t* above = &core.above.counts[2 * (quadrant & 1)];
    if ((core.pattern >> quadrant & 1) == 0) {
      set_both(left, above, 2, 0);
    } else if constexpr (kKind == kLuma8x8Block) {
      reader.block_8x8(left, above, core.quantiser->steps_8x8, core.coefficients[quadrant]);
    } else {
      read_four_blocks<kKind>(reader, left, above, core.quantiser->steps_4x4[0], core.coefficients[quadrant]);
    }
  }
}

template <class Reader>
VORLEX_INLINE void vld_mb_coef_c(Reader& reader, q264td_core& core) {
  if (core.pattern >= kChromaDcOnly) {
    for (int plane = 1; plane <= 2; ++plane) {
      core.coded_dc |= (reader.chroma_dc(core.left, core.above, plane, core.chroma_dc[plane - 1]) != 0) << plane;
    }
  }
  if (core.pattern < kChromaAc) {
    set_both(&core.left.counts[kFirstChromaCount], &core.above.counts[kFirstChromaCount], 4, 0);
    return;
  }
  for (int i = 0; i < 2; ++i) {
    const int first = kFirstChromaCount + 2 * i;
    read_four_blocks<kChromaAcBlock>(reader, &core.left.counts[first], &core.above.counts[first],
                                     core.quantiser->steps_4x4[1 + i], core.coefficients[4 + i]);
  }
}

template <class Reader>
VORLEX_INLINE void q264td_vld_mb_coef(Reader& reader, q264td_core& core) {
  if (core.type == kIntra16x16) {
    core.coded_dc = reader.luma_dc(core.left, core.above, core.luma_dc) != 0;
    vld_mb_coef_l<kLumaAcBlock>(reader, core);
  } else if (core.type == kIntra8x8) {
    vld_mb_coef_l<kLuma8x8Block>(reader, core);
  } else {
    vld_mb_coef_l<kLuma4x4Block>(reader, core);
  }
  vld_mb_coef_c(reader, core);
}

template <class Reader>
VORLEX_INLINE void vld_mb_head_i_nxn(Reader& reader, q264td_core& core, bool transform_8x8_mode) {
  if (transform_8x8_mode && reader.transform_size_8x8(core.left, core.above)) {
    core.type = kIntra8x8;
    read_block_modes<2>(reader, core);
  } else {
    core.type = kIntra4x4;
    read_block_modes<1>(reader, core);
  }
  core.chroma_mode = reader.chroma_mode(core.left, core.above);
  core.pattern = reader.coded_block_pattern(core.left, core.above);
}

template <class Reader>
VORLEX_INLINE void vld_mb_head_i_16x16(Reader& reader, q264td_core& core, unsigned mb_type) {
  core.type = kIntra16x16;
  core.modes[0] = (mb_type - 1) % 4;
  core.pattern = (mb_type - 1) / 4 % 3 * kChromaDcOnly + (mb_type > 12 ? kLumaPattern : 0);
  core.chroma_mode = reader.chroma_mode(core.left, core.above);
  set_both(core.left.modes, core.above.modes, 4, kDc);
}

// To its neighbours such a macroblock is one with every coefficient coded.
template <class Reader>
VORLEX_INLINE void vld_mb_head_i_pcm(Reader& reader, q264td_core& core) {
  core.type = kPcm;
  core.pattern = kChromaAc | kLumaPattern;
  core.coded_dc = 0b111;
  core.chroma_mode = kChromaDc;
  core.pcm_samples = reader.pcm_samples();
  reader.no_qp_delta();
  set_both(core.left.modes, core.above.modes, 4, kDc);
  set_both(core.left.counts, core.above.counts, 8, 16);
}

template <class Reader>
VORLEX_INLINE void q264td_vld_mb(Reader& reader, q264td_core& core, const Slice& slice) {
  const int mb_type = reader.mb_type(core.left, core.above);
  core.coded_dc = 0;
  if (mb_type == kMbTypePcm) [[unlikely]] {
    return vld_mb_head_i_pcm(reader, core);
  }
  if (mb_type != kMbTypeNxN) {
    vld_mb_head_i_16x16(reader, core, mb_type);
  } else {
    vld_mb_head_i_nxn(reader, core, slice.transform_8x8_mode);
    if (core.pattern == 0) {
      set_both(core.left.counts, core.above.counts, 8, 0);
      return reader.no_qp_delta();
    }
  }
  const int delta = reader.qp_delta();
  if (delta < kMinQpDelta || delta > kMaxQpDelta) return reader.fail();
  core.qp = static_cast<unsigned>(core.qp + delta + kQpCount) % kQpCount;
  core.quantiser = &slice.scaling.at(core.qp);
  q264td_vld_mb_coef(reader, core);
}

// A slice takes the macroblocks of its group in ascending order, so the address tells whether one belongs to it.
VORLEX_INLINE int q264td_vld_get_avail_mb(const Slice& slice, int address, int x, int width) {
  const auto bit_if_in_slice = [&](int other, int bit) {
    const uint8_t* map = slice.group_map;
    return other >= slice.first_mb && (map == nullptr || map[other] == map[address]) ? bit : 0;
  };
  const int above = address - width;
  return bit_if_in_slice(above, kAbove) | (x + 1 < width ? bit_if_in_slice(above + 1, kAboveRight) : 0) |
         (x > 0 ? bit_if_in_slice(address - 1, kLeft) | bit_if_in_slice(above - 1, kAboveLeft) : 0);
}

// Moves to the next macroblock of the slice group; false where there is none.
VORLEX_INLINE bool q264td_fmo_next_mb(const uint8_t* map, Size size, int& address, q264td_core& core) {
  if (map == nullptr) [[likely]] {
    ++address;
    if (++core.x < size.width) return true;
    core.x = 0;
    return ++core.y < size.height;
  }
  const void* next = std::memchr(map + address + 1, map[address], size.width * size.height - address - 1);
  if (next == nullptr) return false;
  address = static_cast<int>(static_cast<const uint8_t*>(next) - map);
  core.x = address % size.width;
  core.y = address / size.width;
  return true;
}

VORLEX_INLINE void show_macroblock(const q264td_core& core, Border& border) {
  border.pattern = core.pattern;
  border.coded_dc = core.coded_dc;
  border.type = core.type;
  border.chroma_mode = core.chroma_mode;
}

template <class Reader>
VORLEX_INLINE SliceEnd q264td_dec_slice(Reader& reader, const Slice& slice) {
  Picture& picture = slice.picture;
  const Size size = picture.size();
  int address = slice.first_mb;
  q264td_core core = {};
  core.x = address % size.width;
  core.y = address / size.width;
  core.qp = slice.qp;
  while (true) {
    core.neighbours = q264td_vld_get_avail_mb(slice, address, core.x, size.width);
    core.above = (core.neighbours & kAbove) != 0 ? picture.borders()[core.x] : kNoBorder;
    if ((core.neighbours & kLeft) == 0) core.left = kNoBorder;

    prefetch_ahead(picture.frame(), core.x, core.y);
    q264td_vld_mb(reader, core, slice);
    show_macroblock(core, core.left);
    show_macroblock(core, core.above);
    if (reader.has_failed() || !q264td_pred_intra(core, picture.frame())) return SliceEnd::kDamaged;
    picture.borders()[core.x] = core.above;
    // To the loop filter an I_PCM macroblock is one of QP 0 (ITU-T H.264 8.7.2.2); the next one still predicts its QP
    // from the last one coded.
    const auto filter_qp = static_cast<uint8_t>(core.type == kPcm ? 0 : core.qp);
    picture.record(address, {filter_qp, core.type, static_cast<uint8_t>(core.neighbours)});

    const bool group_goes_on = q264td_fmo_next_mb(slice.group_map, size, address, core);
    if (group_goes_on && reader.has_more_macroblocks()) continue;
    if (!reader.ends_soundly()) return SliceEnd::kDamaged;
    return group_goes_on ? SliceEnd::kInsideGroup : SliceEnd::kEndOfGroup;
  }
}

}  // namespace vorlex::h264
