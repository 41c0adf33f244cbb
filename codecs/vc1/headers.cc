/*
 * Parses the sequence, entry point and picture headers of both stream forms, keeping what intra
 * decoding needs and stepping over the rest by width. Flags in earlier headers decide which fields
 * exist in later ones, so a field of the wrong width, or a header parsed against the wrong
 * predecessor, shifts everything after it. The picture parsers tell an intra picture, another kind
 * and an invalid header apart, and what they fill in counts only in the first case.
 */
#include "codecs/vc1/headers.h"

#include <algorithm>

#include "codecs/shared/windows_media_block.h"
#include "vorlex/vorlexd.h"

namespace vorlex::vc1 {
namespace {

using windows_media::read_selector;

// Up to this PQINDEX a picture counts as high rate.
constexpr int kMaxHighRateIndex = 8;

// From this PQUANT on, a stream with OVERLAP smooths every macroblock.
constexpr int kMinOverlapQuantiser = 9;

// Counts ones up to a zero or the limit.
int read_unary(BitReader& reader, int limit) {
  // The closing zero is consumed, but none is read once the limit is reached: with a limit of 4,
  // 110 gives 2 and 1111 gives 4.
  int count = 0;
  while (count < limit && reader.read_flag()) ++count;
  return count;
}

// The braces fix the order of the two reads, width first. A coded 959 means 1920, and the range is
// 2 to 8192.
Size read_coded_size(BitReader& reader) { return {2 * reader.read(12) + 2, 2 * reader.read(12) + 2}; }

void skip_display_extension(BitReader& reader) {
  constexpr int kExplicitAspectRatio = 15;
  reader.skip_long(14 + 14);  // DISP_HORIZ_SIZE, DISP_VERT_SIZE
  // The ratio code is present only after a set flag, and the two explicit bytes only after code
  // 15.
  if (reader.read_flag() && reader.read(4) == kExplicitAspectRatio) reader.skip(8 + 8);
  if (reader.read_flag()) reader.skip(reader.read_flag() ? 16 : 8 + 4);  // The frame rate.
  if (reader.read_flag()) reader.skip(8 + 8 + 8);                        // The colour format.
}

// SMPTE 421M table 36.
constexpr int implicit_quantiser(int index) {
  // Indices 9 to 28 map to 6 to 25, then 29, 30 and 31 map to 27, 29 and 31. A scale below 9
  // therefore does not imply a high-rate index.
  if (index <= kMaxHighRateIndex) return index;
  return index <= 28 ? index - 3 : 2 * index - 31;
}

// Returns PQINDEX, which is invalid when 0.
int read_picture_quantiser(BitReader& reader, QuantiserRule rule, PictureHeader& picture) {
  const int index = reader.read(5);
  const bool high_rate = index <= kMaxHighRateIndex;
  picture.quantiser.scale = rule == QuantiserRule::kImplicit ? implicit_quantiser(index) : index;
  // The half-step bit exists only up to index 8; the short circuit keeps the reader in place
  // otherwise. It precedes the flag of the explicit rule.
  picture.quantiser.half_step = high_rate && reader.read_flag();
  switch (rule) {
    case QuantiserRule::kImplicit: picture.uniform = high_rate; break;
    case QuantiserRule::kExplicit: picture.uniform = reader.read_flag(); break;
    default: picture.uniform = rule == QuantiserRule::kUniform;
  }
  return index;
}

// TRANSACFRM, TRANSACFRM2 and TRANSDCTAB.
void set_coding_set_index(BitReader& reader, int quantiser_index, PictureHeader& picture) {
  const bool high_rate = quantiser_index <= kMaxHighRateIndex;
  // The rate changes only the set for selector 0. It goes by the index, not the scale: index 9 may
  // give scale 6 and still takes the low-motion sets.
  const RunLevelSet* luma[] = {high_rate ? &kHighRateIntra : &kLowMotionIntra, &kHighMotionIntra, &kMidRateIntra};
  const RunLevelSet* chroma[] = {high_rate ? &kHighRateInter : &kLowMotionInter, &kHighMotionInter, &kMidRateInter};
  // Chroma is coded before luma, though it is stored after it.
  picture.coding_sets[1] = chroma[read_selector(reader)];
  picture.coding_sets[0] = luma[read_selector(reader)];
  picture.high_motion_dc = reader.read_flag();
}

QuantiserVariation vld_vop_dquant(BitReader& reader, int dquant, int quantiser) {
  using enum QuantiserVariation::Kind;
  enum Profile : uint8_t { kFourEdges, kTwoEdges, kOneEdge, kAllMacroblocks };
  constexpr int kAlwaysFourEdges = 2;
  constexpr int kAbsolute = 7;

  // A dquant of 0 reads nothing, and 2 goes straight to the alternative quantiser without a flag
  // or profile.
  if (dquant == 0 || (dquant != kAlwaysFourEdges && !reader.read_flag())) return {};
  QuantiserVariation variation = {kEdges, QuantiserVariation::kAllEdges};
  switch (dquant == kAlwaysFourEdges ? kFourEdges : reader.read(2)) {
    // Two neighbouring edges, wrapping round: shifts of 0 to 2 give 3, 6 and 12, and 24 % 15 gives
    // 9, which joins the last edge to the first.
    case kTwoEdges: variation.edges = (3 << reader.read(2)) % QuantiserVariation::kAllEdges; break;
    case kOneEdge: variation.edges = 1 << reader.read(2); break;
    case kAllMacroblocks:
      // Here each macroblock brings its own quantiser, so no alternative follows in the picture
      // header.
      if (!reader.read_flag()) return {kPerMacroblock};
      variation = {kBilevel};
      break;
    default: break;
  }
  const int difference = reader.read(3);
  // With a quantiser of 10, differences 0 to 6 give 11 to 17, while 7 announces five bits that
  // hold the value itself.
  variation.alternative = difference == kAbsolute ? reader.read(5) : quantiser + difference + 1;
  return variation;
}

void skip_display_fields(BitReader& reader, const qvc1td_slh& sequence, const qvc1td_elh& entry) {
  constexpr int kPanScanWindowBits = 18 + 18 + 14 + 14;
  if (sequence.frame_counter) reader.skip(8);
  const int repeats = sequence.pulldown ? reader.read(2) : 0;
  // There is one 64-bit window more than there are repeats, so up to 256 bits. The repeat count
  // has to be read even when no window follows.
  if (entry.pan_scan && reader.read_flag()) reader.skip_long((repeats + 1) * kPanScanWindowBits);
  reader.skip(1);  // RNDCTRL
  if (sequence.interpolation) reader.skip(1);
}

}  // namespace

bool is_rcv_header(Bytes data) {
  constexpr uint8_t kMarker = 0xC5;
  // The size is tested first, since the other conditions read up to byte 23.
  return data.size() >= qvc1td_slm::kBytes && data[3] == kMarker && load_le<uint32_t>(&data[4]) == 4 &&
         load_le<uint32_t>(&data[20]) == 12;
}

bool parse_slm(Bytes data, qvc1td_slm& sequence) {
  enum Profile : uint8_t { kSimple = 0, kMain = 4, kComplex = 8 };
  const auto side = [data](size_t offset) {
    // Capped so that a huge unsigned value cannot turn into a negative side.
    return static_cast<int>(std::min<uint32_t>(load_le<uint32_t>(&data[offset]), INT32_MAX));
  };
  // The height is stored before the width.
  sequence.size = {side(16), side(12)};

  // The fields below, with the skipped ones, add up to exactly these 32 bits.
  BitReader reader(data.subspan(8, 4));
  const int profile = reader.read(4);
  sequence.complex_profile = profile == kComplex;
  reader.skip(3 + 5);  // FRMRTQ_POSTPROC, BITRTQ_POSTPROC
  sequence.loop_filter = reader.read_flag();
  reader.skip(1);
  sequence.multiresolution = reader.read_flag();
  reader.skip(1 + 1);  // Reserved, FASTUVMC
  sequence.extended_mv = reader.read_flag();
  reader.skip(2 + 1 + 1);  // DQUANT, VSTRANSFORM, reserved
  sequence.overlap = reader.read_flag();
  reader.skip(1);  // SYNCMARKER
  sequence.range_reduction = reader.read_flag();
  sequence.b_frames = reader.read(3) != 0;
  sequence.quantiser_rule = static_cast<QuantiserRule>(reader.read(2));
  sequence.interpolation = reader.read_flag();
  const bool final_syntax = reader.read_flag();  // RES_RTM_FLAG
  // The complex profile passes here; the caller refuses it through complex_profile, with a
  // different error.
  return final_syntax && (profile == kSimple || profile == kMain || profile == kComplex);
}

// Fields are written as they are read, so after a failure `sequence` is partly filled. A caller
// that must keep the old header passes a fresh object.
int32_t qvc1td_vld_slh(BitReader& reader, qvc1td_slh& sequence) {
  constexpr int kAdvancedProfile = 3;
  if (reader.read(2) != kAdvancedProfile) return VORLEX_ERR_DECODE;
  reader.skip(3 + 2 + 3 + 5);  // LEVEL, COLORDIFF_FORMAT, FRMRTQ_POSTPROC, BITRTQ_POSTPROC
  sequence.postprocessing = reader.read_flag();
  sequence.max_size = read_coded_size(reader);
  sequence.pulldown = reader.read_flag();
  if (reader.read_flag()) return VORLEX_ERR_UNSUPPORTED;  // INTERLACE
  sequence.frame_counter = reader.read_flag();
  sequence.interpolation = reader.read_flag();
  reader.skip(1 + 1);  // Reserved, PSF
  if (reader.read_flag()) skip_display_extension(reader);
  // The count is kept only because the entry point header holds one byte per bucket, which its
  // parser must step over.
  sequence.leaky_buckets = reader.read_flag() ? reader.read(5) : 0;
  return VORLEX_OK;
}

bool qvc1td_vld_elh(BitReader& reader, const qvc1td_slh& sequence, qvc1td_elh& entry) {
  // Refused when both bits are set.
  if (reader.read(2) == 3) return false;  // BROKEN_LINK with CLOSED_ENTRY
  entry.pan_scan = reader.read_flag();
  reader.skip(1);  // REFDIST_FLAG
  entry.loop_filter = reader.read_flag();
  reader.skip(1 + 1);  // FASTUVMC, EXTENDED_MV
  entry.dquant = reader.read(2);
  reader.skip(1);  // VSTRANSFORM
  entry.overlap = reader.read_flag();
  entry.quantiser_rule = static_cast<QuantiserRule>(reader.read(2));
  reader.skip_long(8 * sequence.leaky_buckets);  // HRD_FULLNESS
  // An empty size stands for the sequence's maximum. A larger one than that is refused below,
  // because the picture memory is allocated for the maximum.
  entry.coded_size = reader.read_flag() ? read_coded_size(reader) : Size{};
  // The range mapping that follows is not applied.
  return entry.coded_size.width <= sequence.max_size.width && entry.coded_size.height <= sequence.max_size.height;
}

PictureKind qvc1td_vld_plh(BitReader& reader, const qvc1td_slm& sequence, PictureHeader& picture) {
  // The two flags count as widths, 0 or 1, so this skips two to four bits.
  reader.skip(sequence.interpolation + 2 + sequence.range_reduction);  // INTERPFRM, FRMCNT, RANGEREDFRM
  // An intra picture is coded as 0, or as 01 in a stream that may have B pictures.
  if (reader.read_flag() || (sequence.b_frames && !reader.read_flag())) return PictureKind::kOther;
  reader.skip(7);  // BF
  const int index = read_picture_quantiser(reader, sequence.quantiser_rule, picture);
  if (index == 0) return PictureKind::kInvalid;
  if (sequence.extended_mv) read_unary(reader, 3);  // MVRANGE
  if (sequence.multiresolution) reader.skip(2);     // RESPIC
  set_coding_set_index(reader, index, picture);

  // The header object outlives the picture, so what this stream form does not code is set
  // explicitly. Raw AC prediction leaves no plane to decode here.
  picture.advanced = false;
  picture.variation = {};
  picture.ac_prediction.set_raw();
  const bool overlap = sequence.overlap && picture.quantiser.scale >= kMinOverlapQuantiser;
  picture.overlap = overlap ? Overlap::kAll : Overlap::kNone;
  picture.loop_filter = sequence.loop_filter;
  return PictureKind::kIntra;
}

PictureKind qvc1td_vld_plh_ap(BitReader& reader, const qvc1td_slh& sequence, const qvc1td_elh& entry, Size macroblocks,
                              PictureHeader& picture) {
  constexpr int kIntraType = 2;  // 110
  if (read_unary(reader, 4) != kIntraType) return PictureKind::kOther;
  skip_display_fields(reader, sequence, entry);
  const int index = read_picture_quantiser(reader, entry.quantiser_rule, picture);
  if (sequence.postprocessing) reader.skip(2);
  // The index test comes first, so that no plane is decoded for a header already known to be
  // invalid.
  if (index == 0 || !picture.ac_prediction.bitplane_decoding(reader, macroblocks)) return PictureKind::kInvalid;

  picture.overlap = entry.overlap ? Overlap::kAll : Overlap::kNone;
  if (entry.overlap && picture.quantiser.scale < kMinOverlapQuantiser) {
    // The cast needs the values of Overlap to match the selector's 0, 1 and 2. The flags follow at
    // once when they are coded per macroblock.
    picture.overlap = static_cast<Overlap>(read_selector(reader));  // CONDOVER
    if (picture.overlap == Overlap::kPerMacroblock && !picture.overlap_flags.bitplane_decoding(reader, macroblocks)) {
      return PictureKind::kInvalid;
    }
  }
  set_coding_set_index(reader, index, picture);
  // A relative alternative builds on the picture's scale, which is therefore read earlier.
  picture.variation = vld_vop_dquant(reader, entry.dquant, picture.quantiser.scale);
  picture.advanced = true;
  picture.loop_filter = entry.loop_filter;
  // One test at the end covers every read above, so the fields of a header cut short may be filled
  // in but are not to be used.
  return reader.overrun() ? PictureKind::kInvalid : PictureKind::kIntra;
}

}  // namespace vorlex::vc1
