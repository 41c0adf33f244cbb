// The syntax elements of an I slice in CABAC: binarisations and contexts (ITU-T H.264 9.3.2, 9.3.3.1).
#include "codecs/h264/cabac_engine.h"
#include "codecs/h264/slice_data.h"
#include "platform/simd/width.h"

namespace vorlex::h264 {
namespace {

// ctxIdxOffset (Table 9-34).
constexpr int kMbTypeContexts = 3;
constexpr int kQpDeltaContexts = 60;
constexpr int kChromaModeContexts = 64;
constexpr int kPredictedModeContext = 68;
constexpr int kOtherModeContext = 69;
constexpr int kLumaPatternContexts = 73;
constexpr int kChromaPatternContexts = 77;
constexpr int kCodedBlockContexts = 85;
constexpr int kTransformSizeContexts = 399;

// The same by BlockKind.
constexpr int q264td_tbl_cabac_sig_base[] = {105, 120, 134, 149, 152, 402};
constexpr int q264td_tbl_cabac_last_base[] = {166, 181, 195, 210, 213, 417};
constexpr int q264td_tbl_cabac_abs_base[] = {227, 237, 247, 257, 266, 426};

// The contexts of the significance and last bins at each place of an 8x8 block, in one entry. The last place has no
// such bins, but its significance context is loaded ahead like the others.
struct PlaceContexts {
  uint16_t significant;
  uint16_t last;
};
constexpr auto kPlaceContexts8x8 = [] {
  std::array<PlaceContexts, kLevelsInBlock[kLuma8x8Block]> places = {};
  for (int i = 0; i < kLevelsInBlock[kLuma8x8Block]; ++i) {
    const int last = i + 1 < kLevelsInBlock[kLuma8x8Block] ? q264td_tbl_last_coeff_flag_cat_5[i] : 0;
    places[i] = {static_cast<uint16_t>(q264td_tbl_cabac_sig_base[kLuma8x8Block] + q264td_tbl_sig_coeff_flag_cat_5[i]),
                 static_cast<uint16_t>(q264td_tbl_cabac_last_base[kLuma8x8Block] + last)};
  }
  return places;
}();

// The contexts of a magnitude's bins among those of its kind of block. Until a magnitude above 1 comes, the first bin's
// context counts the ones before it; from then on it has one of its own. The further bins' context counts the
// magnitudes above 1 before them.
constexpr int kFirstBinAfterLarger = 0;
constexpr int kFirstBinAfterOnes = 1;
constexpr int kMaxOnesCounted = 3;
constexpr int kFurtherBins = 5;
constexpr int kMaxLargerCounted = 4;  // A block of chroma DC has too few levels to reach it.

constexpr int kEscapeMagnitude = 15;
constexpr int kMaxEscapeBits = 15;  // More would give a level beyond 16 bits.
constexpr int kMaxQpDeltaBins = 53;

// The last bits of a slice say little, and some encoders leave them out. Beyond that the slice has been cut short.
constexpr int kOverrunBytes = 2;

// What stays in memory.
struct q264td_cabac {
  VORLEX_INLINE explicit q264td_cabac(const Slice& slice) : input(slice.payload) {
    q264td_cabac_state_init(contexts, slice.qp);
  }

  CabacInput input;
  CabacContext contexts[kCabacContexts];
  bool had_qp_delta = false;
  bool has_failed = false;
};

// A context that bins after each other take. On x86-64 its word stays in a register between them, where a store and a
// load would lie on the chain from one bin to the next, and goes back to memory once; ARM's bins take it from memory.
class HeldContext {
 public:
  VORLEX_INLINE explicit HeldContext(CabacContext& context) : home_(&context), word_(context) {}

  VORLEX_INLINE CabacContext& get() { return simd::kFewerScalarInstructions ? *home_ : word_; }

  VORLEX_INLINE void put_back() {
    if constexpr (!simd::kFewerScalarInstructions) *home_ = word_;
  }

  // Puts this one back and holds another.
  VORLEX_INLINE void move_to(CabacContext& context) {
    put_back();
    home_ = &context;
    word_ = context;
  }

 private:
  CabacContext* home_;
  CabacContext word_;
};

// The bins of a macroblock's block modes, which take two contexts, each many times in a row.
class ModeReader {
 public:
  VORLEX_INLINE ModeReader(CabacEngine& engine, CabacContext (&contexts)[kCabacContexts])
      : engine_(engine), predicted_(contexts[kPredictedModeContext]), other_(contexts[kOtherModeContext]) {}
  ModeReader(const ModeReader&) = delete;
  ModeReader& operator=(const ModeReader&) = delete;
  VORLEX_INLINE ~ModeReader() {
    predicted_.put_back();
    other_.put_back();
  }

  VORLEX_INLINE int block_mode(int predicted) {
    if (engine_.cabac_decode(predicted_.get()) != 0) return predicted;
    int mode = engine_.cabac_decode(other_.get());
    mode += 2 * engine_.cabac_decode(other_.get());
    mode += 4 * engine_.cabac_decode(other_.get());
    return mode + (mode >= predicted ? 1 : 0);
  }

 private:
  CabacEngine& engine_;
  HeldContext predicted_;
  HeldContext other_;
};

class CabacReader {
 public:
  VORLEX_INLINE CabacReader(q264td_cabac& state, const Slice& slice) : engine_(state.input), state_(state) {
    engine_.q264td_cabac_set(static_cast<ptrdiff_t>((slice.header_bits + 7) / 8));
  }

  static constexpr bool kShortModes = false;  // A mode is up to four bins, too much code to repeat sixteen times.

  VORLEX_INLINE void fail() { state_.has_failed = true; }
  VORLEX_INLINE bool has_failed() const { return state_.has_failed || bytes_left() < -kOverrunBytes; }
  VORLEX_INLINE bool has_more_macroblocks() { return !engine_.cabac_decode_terminate(); }
  static bool ends_soundly() { return true; }

  // Table 9-36
  VORLEX_INLINE int mb_type(const Border& left, const Border& above) {
    if (bin(kMbTypeContexts + (left.type >= kIntra16x16) + (above.type >= kIntra16x16)) == 0) return kMbTypeNxN;
    if (engine_.cabac_decode_terminate()) return kMbTypePcm;
    int type = 1 + 12 * bin(kMbTypeContexts + 3);
    if (bin(kMbTypeContexts + 4) != 0) type += 4 + 4 * bin(kMbTypeContexts + 5);
    type += 2 * bin(kMbTypeContexts + 6);
    return type + bin(kMbTypeContexts + 7);
  }

  VORLEX_INLINE bool transform_size_8x8(const Border& left, const Border& above) {
    return bin(kTransformSizeContexts + (left.type == kIntra8x8) + (above.type == kIntra8x8)) != 0;
  }

  // What reads the block modes of one macroblock.
  VORLEX_INLINE ModeReader block_modes() { return {engine_, state_.contexts}; }

  VORLEX_INLINE int chroma_mode(const Border& left, const Border& above) {
    if (bin(kChromaModeContexts + (left.chroma_mode != 0) + (above.chroma_mode != 0)) == 0) return 0;
    if (bin(kChromaModeContexts + 3) == 0) return 1;
    return 2 + bin(kChromaModeContexts + 3);
  }

  VORLEX_INLINE int coded_block_pattern(const Border& left, const Border& above) {
    const int first = quadrant_bin(left.pattern >> 1, above.pattern >> 2);
    const int second = quadrant_bin(first, above.pattern >> 3);
    const int third = quadrant_bin(left.pattern >> 3, first);
    const int luma = first | second << 1 | third << 2 | quadrant_bin(third, second) << 3;
    if (pair_bin(kChromaPatternContexts, left.pattern >= kChromaDcOnly, above.pattern >= kChromaDcOnly) == 0)
      return luma;
    return luma |
           kChromaDcOnly << pair_bin(kChromaPatternContexts + 4, left.pattern >= kChromaAc, above.pattern >= kChromaAc);
  }

  VORLEX_INLINE int qp_delta() {
    state_.had_qp_delta = bin(kQpDeltaContexts + (state_.had_qp_delta ? 1 : 0)) != 0;
    if (!state_.had_qp_delta) return 0;
    int ones = 1;
    for (int context = 2; ones < kMaxQpDeltaBins && bin(kQpDeltaContexts + context) != 0; context = 3) ++ones;
    return with_sign((ones + 1) >> 1, ~ones & 1);
  }

  VORLEX_INLINE void no_qp_delta() { state_.had_qp_delta = false; }

  VORLEX_INLINE const uint8_t* pcm_samples() {
    if (bytes_left() < kPcmBytes) {
      fail();
      return nullptr;
    }
    const ptrdiff_t first = engine_.next_byte();
    engine_.q264td_cabac_set(first + kPcmBytes);
    return &state_.input.data()[first];
  }

  // The blocks return whether they have levels, which is all that their neighbours ask.
  template <BlockKind kKind>
  VORLEX_INLINE int block(int left_count, int above_count, const Step* steps, int16_t* out) {
    if (pair_bin(kCodedBlockContexts + 4 * kKind, left_count != 0, above_count != 0) == 0) return 0;
    cabac_res<kKind>(steps, out);
    return 1;
  }

  VORLEX_INLINE int luma_dc(const Border& left, const Border& above, int16_t* out) {
    return block<kLumaDcBlock>(left.coded_dc & 1, above.coded_dc & 1, q264t_tbl_pel_dc_to_mb_l.data(), out);
  }

  VORLEX_INLINE int chroma_dc(const Border& left, const Border& above, int plane, int16_t* out) {
    return block<kChromaDcBlock>(left.coded_dc >> plane & 1, above.coded_dc >> plane & 1, kChromaDcSteps.data(), out);
  }

  VORLEX_INLINE void block_8x8(uint8_t* left, uint8_t* above, const Step* steps, int16_t* out) {
    set_both(left, above, 2, 1);
    cabac_res<kLuma8x8Block>(steps, out);
  }

 private:
  static VORLEX_INLINE int with_sign(int magnitude, int is_negative) {
    return (magnitude ^ -is_negative) + is_negative;
  }

  VORLEX_INLINE ptrdiff_t bytes_left() const { return std::ssize(state_.input.data()) - engine_.next_byte(); }

  VORLEX_INLINE int bin(ptrdiff_t context) { return engine_.cabac_decode(state_.contexts[context]); }

  // A bin with a context for each pair of conditions on the neighbours.
  VORLEX_INLINE int pair_bin(int contexts, int left, int above) { return bin(contexts + left + 2 * above); }

  // Bit 0 of each argument tells whether that neighbouring quadrant is coded.
  VORLEX_INLINE int quadrant_bin(int left, int above) { return pair_bin(kLumaPatternContexts, ~left & 1, ~above & 1); }

  // An Exp-Golomb code of order 0.
  VORLEX_INLINE int read_escape() {
    int bits = 0;
    while (engine_.cabac_bypass() != 0) {
      if (++bits > kMaxEscapeBits) {
        fail();
        return 0;
      }
    }
    int value = 1;
    while (bits-- > 0) value = 2 * value + engine_.cabac_bypass();
    return value - 1;
  }

  // The bins of a magnitude from 2 up, which all take one context.
  VORLEX_INLINE int unary_magnitude(CabacContext& context) {
    HeldContext held(context);
    int magnitude = 2;
#pragma GCC unroll 1
    for (; magnitude < kEscapeMagnitude; ++magnitude) {
      if (engine_.cabac_decode(held.get()) == 0) break;
    }
    held.put_back();
    return magnitude;
  }

  // The same for a block of 4x4 samples, in one loop over the bins, whatever their kind, so that no branch waits on a
  // bin: after a significant place comes its last bin, and after any other bin the next place's significance bin.
  // Both contexts that may come next are loaded before each bin, which writes neither that it will need, and masks
  // choose between them. An 8x8 block keeps the branch: its places share contexts, and its table lengthens the way
  // from one bin to the loads for the next.
  template <BlockKind kKind>
  VORLEX_INLINE Step* read_significance_map_unbranched(const Step* steps, Step* found) {
    constexpr ptrdiff_t kFinal = kLevelsInBlock[kKind] - 1;
    CabacContext* const significant = &state_.contexts[q264td_tbl_cabac_sig_base[kKind]];
    CabacContext* const last = &state_.contexts[q264td_tbl_cabac_last_base[kKind]];
    ptrdiff_t i = 0;
    CabacContext* context = significant;
    uint64_t packed = CabacEngine::ahead(*context);
    CabacWord is_last_bin = 0;  // All ones or none.
#pragma GCC unroll 1
    while (true) {
      const uint64_t last_packed = CabacEngine::ahead(last[i]);
      const uint64_t next_packed = CabacEngine::ahead(significant[i + 1]);
      const CabacWord is_zero = engine_.cabac_decode_zero_mask(*context, packed);
      if ((is_last_bin & ~is_zero) != 0) return found;
      // All ones unless the place is significant, when its last bin comes next.
      const CabacWord skips_last = computed_here(is_zero | is_last_bin);
      *found = steps[i];  // Kept only where the place is significant.
      found += 1 + static_cast<ptrdiff_t>(skips_last);
      i -= static_cast<ptrdiff_t>(skips_last);
      if (i == kFinal) break;
      context = &last[i] + ((&significant[i] - &last[i]) & static_cast<ptrdiff_t>(skips_last));
      packed = last_packed ^ ((last_packed ^ next_packed) & skips_last);
      is_last_bin = ~skips_last;
    }
    *found++ = steps[kFinal];
    return found;
  }

  // Lists the steps of the positions that have a level, and returns the end of the list.
  template <BlockKind kKind>
  VORLEX_INLINE Step* read_significance_map(const Step* steps, Step* found) {
    if constexpr (!simd::kFewerScalarInstructions && kKind != kLuma8x8Block) {
      return read_significance_map_unbranched<kKind>(steps, found);
    }
    constexpr ptrdiff_t kFinal = kLevelsInBlock[kKind] - 1;
    const auto significant = [this](ptrdiff_t i) -> CabacContext& {
      return state_
          .contexts[kKind == kLuma8x8Block ? kPlaceContexts8x8[i].significant : q264td_tbl_cabac_sig_base[kKind] + i];
    };
    uint64_t ranges = CabacEngine::ahead(significant(0));
#pragma GCC unroll 1
    for (ptrdiff_t i = 0; i < kFinal; ++i) {
      CabacContext& last =
          state_.contexts[kKind == kLuma8x8Block ? kPlaceContexts8x8[i].last : q264td_tbl_cabac_last_base[kKind] + i];
      const int is_significant = engine_.cabac_decode(significant(i), ranges);
      // The branch is often mispredicted, so what either way needs is loaded before it.
      ranges = CabacEngine::ahead(significant(i + 1));
      const uint64_t last_ranges = CabacEngine::ahead(last);
      if (is_significant == 0) continue;
      *found++ = steps[i];
      if (engine_.cabac_decode(last, last_ranges) != 0) return found;
    }
    *found++ = steps[kFinal];
    return found;
  }

  // The levels, from the last in scan order to the first.
  template <BlockKind kKind>
  VORLEX_INLINE void cabac_res(const Step* steps, int16_t* out) {
    Step found[kLevelsInBlock[kKind]];
    engine_.top_up();
    const Step* step = read_significance_map<kKind>(steps, found);
    CabacContext* const contexts = &state_.contexts[q264td_tbl_cabac_abs_base[kKind]];
    CabacContext* first = contexts + kFirstBinAfterOnes;
    HeldContext held(*first);
    while (engine_.cabac_decode(held.get()) == 0) {
      (--step)->put_unit(engine_.cabac_bypass(), out);
      if (step == found) return held.put_back();
      if (first < contexts + kFirstBinAfterOnes + kMaxOnesCounted) held.move_to(*++first);
    }
    held.move_to(contexts[kFirstBinAfterLarger]);
    CabacContext* further = contexts + kFurtherBins;
    while (true) {
      int magnitude = unary_magnitude(*further);
      if (magnitude == kEscapeMagnitude) [[unlikely]] {
        magnitude += read_escape();
      }
      (--step)->put(with_sign(magnitude, engine_.cabac_bypass()), out);
      if (step == found) return held.put_back();
      further += further < contexts + kFurtherBins + kMaxLargerCounted ? 1 : 0;
      while (engine_.cabac_decode(held.get()) == 0) {
        (--step)->put_unit(engine_.cabac_bypass(), out);
        if (step == found) return held.put_back();
      }
    }
  }

  CabacEngine engine_;
  q264td_cabac& state_;
};

[[gnu::flatten]] void decode(const Slice& slice, SliceEnd& end) {
  q264td_cabac state(slice);
  CabacReader reader(state, slice);
  end = q264td_dec_slice(reader, slice);
}

}  // namespace

VORLEX_ANY_WIDTH(decode_cabac_slice, (const Slice& slice, SliceEnd& end), (slice, end), decode)

}  // namespace vorlex::h264
