// The sequence, entry-point and picture headers. Only the fields that bear on a progressive I picture are kept.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/shared/run_level.h"
#include "codecs/vc1/bitplane.h"
#include "common/bit_reader.h"
#include "imgproc/plane.h"

namespace vorlex::vc1 {

// QUANTIZER: how a picture chooses between the uniform and the non-uniform quantiser.
enum class QuantiserRule : uint8_t { kImplicit, kExplicit, kNonUniform, kUniform };

// The sequence layer of the simple and main profiles, as SMPTE 421M Annex L wraps it.
struct qvc1td_slm {
  static constexpr size_t kBytes = 36;

  Size size;
  bool complex_profile = false;
  bool loop_filter = false;
  bool multiresolution = false;
  bool extended_mv = false;
  bool overlap = false;
  bool range_reduction = false;
  bool b_frames = false;
  bool interpolation = false;
  QuantiserRule quantiser_rule = {};
};

// The sequence header of the advanced profile.
struct qvc1td_slh {
  Size max_size;
  bool postprocessing = false;
  bool pulldown = false;
  bool frame_counter = false;
  bool interpolation = false;
  int leaky_buckets = 0;
};

// The entry-point header.
struct qvc1td_elh {
  Size coded_size;  // Empty where the sequence's holds.
  bool pan_scan = false;
  bool loop_filter = false;
  bool overlap = false;
  int dquant = 0;
  QuantiserRule quantiser_rule = {};
};

struct Quantiser {
  static constexpr int kMax = 31;

  int scale = 0;  // PQUANT or MQUANT.
  bool half_step = false;

  constexpr int ac_step() const { return 2 * scale + half_step; }
  constexpr int dc_step() const { return scale <= 2 ? 2 * scale : scale / 2 + 6 + (scale == 3); }
};

// VOPDQUANT: which macroblocks have a quantiser other than the picture's.
struct QuantiserVariation {
  enum class Kind : uint8_t { kNone, kEdges, kBilevel, kPerMacroblock };
  enum Edges : uint8_t { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAllEdges = 15 };

  Kind kind = Kind::kNone;
  unsigned edges = 0;
  int alternative = 0;  // ALTPQUANT, not yet checked.
};

enum class Overlap : uint8_t { kNone, kAll, kPerMacroblock };

struct PictureHeader {
  bool advanced = false;
  Quantiser quantiser;
  bool uniform = false;
  QuantiserVariation variation;
  Overlap overlap = Overlap::kNone;
  bool loop_filter = false;
  const RunLevelSet* coding_sets[2] = {};  // Luma, chroma.
  bool high_motion_dc = false;
  Bitplane ac_prediction;
  Bitplane overlap_flags;

  // Whether the samples are coded around mid-grey, not from zero.
  bool is_biased() const { return advanced || overlap != Overlap::kNone; }
};

enum class PictureKind : uint8_t { kIntra, kOther, kInvalid };

bool is_rcv_header(Bytes data);

// For data that is_rcv_header() accepts. It fails on an unknown profile and on the streams of early encoders.
[[nodiscard]] bool parse_slm(Bytes data, qvc1td_slm& sequence);

// Returns VORLEX_OK, VORLEX_ERR_DECODE for another profile, or VORLEX_ERR_UNSUPPORTED for an interlaced sequence.
[[nodiscard]] int32_t qvc1td_vld_slh(BitReader& reader, qvc1td_slh& sequence);

[[nodiscard]] bool qvc1td_vld_elh(BitReader& reader, const qvc1td_slh& sequence, qvc1td_elh& entry);

// These stop at the type of a picture that is not I.
PictureKind qvc1td_vld_plh(BitReader& reader, const qvc1td_slm& sequence, PictureHeader& picture);
PictureKind qvc1td_vld_plh_ap(BitReader& reader, const qvc1td_slh& sequence, const qvc1td_elh& entry, Size macroblocks,
                              PictureHeader& picture);

}  // namespace vorlex::vc1
