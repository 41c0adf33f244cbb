// The exported operations on a context that the decode call does not use.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "codecs/mpeg4part2/macroblock_buffer.h"
#include "codecs/realvideo/decoder.h"
#include "codecs/realvideo/rv12/caller_reader.h"
#include "codecs/realvideo/rv34/prediction.h"

using namespace vorlex;
using namespace vorlex::realvideo;

// These records are shared with the callers of the exported functions, who rely on their layout. A
// field added, moved or resized stops the build here instead of shifting what a caller reads.
static_assert(sizeof(qrvxxtd_ph) == 28 && offsetof(qrvxxtd_ph, options) == 12 && offsetof(qrvxxtd_ph, first_dc) == 24);
static_assert(sizeof(qrvxxtd_sh) == 8 && sizeof(qrvxxtd_fmt) == 16);

namespace {

// kAny skips the version test. Only versions 1 and 2 count as kRv12, so a context that has no
// version yet falls under kRv34.
enum class Family : uint8_t { kAny, kRv12, kRv34 };

// Null stands for both a context that is not ours and one of the other family, so callers need a
// single test.
qrvxxtd_ctx* find_family(void* context, Family family) {
  auto* decoder = find_context<qrvxxtd_ctx>(context);
  const bool fits =
      decoder != nullptr && (family == Family::kAny || decoder->is_h263_based() == (family == Family::kRv12));
  return fits ? decoder : nullptr;
}

// Both bare decode calls end here. The data has no frame record around it, so it becomes a record
// of one segment that starts at offset 0 and covers the whole picture. Null data or a size below 1
// is passed on as an empty picture, and the decoder decides what to answer.
int32_t decode_bare(qrvxxtd_ctx* decoder, const uint8_t* data, int32_t size, const qimgp_img* dst,
                    qrvxxtd_stat* status) {
  if (decoder == nullptr) return VORLEX_ERR_INVALID;
  if (status == nullptr) return VORLEX_ERR_NO_RESULT;
  const Bytes picture = data == nullptr || size < 1 ? Bytes() : Bytes(data, size);
  return decoder->decode_picture(qrvxxtd_frm_rec(picture), dst, *status);
}

// Runs `operation` only on a context that is found, and gives the same code through `err` and as
// the result. The operation itself cannot fail.
int32_t operate(void* context, int32_t* err, auto operation) {
  auto* decoder = find_context<qrvxxtd_ctx>(context);
  if (decoder != nullptr) operation(*decoder);
  const int32_t result = decoder != nullptr ? VORLEX_OK : VORLEX_ERR_INVALID;
  report(err, result);
  return result;
}

// Tells the caller where the picture's frame lies and which macroblock it has reached. Steps that
// have no news for the caller pass a null core.
void describe(qrvxxtd_ctx& decoder, qrvxxtd_core* core) {
  if (core == nullptr) return;
  decoder.with_picture([core](const auto& picture) {
    core->frame = picture.frame().to_picture(picture.size());
    core->index = picture.index();
  });
}

// `action` tells whether it went well.
int32_t step(void* context, Family family, qrvxxtd_core* core, auto action) {
  qrvxxtd_ctx* decoder = find_family(context, family);
  // Steps work only between qrv_prepare_new_frm() and the call that ends the picture. Outside that
  // span `steps_` is empty and the action does not run.
  if (decoder == nullptr || !decoder->has_steps()) return kRefused;
  const bool sound = action(*decoder);
  // This happens after a failed action as well, so the caller sees the index at which the picture
  // stopped.
  describe(*decoder, core);
  return sound ? 0 : kRefused;
}

// Chroma has half the luma resolution both ways: 16 samples for plane 0, 8 for planes 1 and 2.
constexpr int side_of(int plane) { return plane == 0 ? kMacroblockSide : kMacroblockSide / 2; }

// A source with a stride of 0 repeats its row.
void copy_square(ConstPlane from, Plane to, int side) {
  for (int y = 0; y < side; ++y) std::memcpy(to.row(y), from.row(y), side);
}

// Calls `action(plane, corner)` for the three parts of a macroblock; false if the frame has no such macroblock.
bool for_each_plane(const Frame& frame, int index, auto action) {
  const auto [columns, rows] = frame.macroblocks();
  // The index may come straight from the caller's core, so it is checked before a plane is
  // touched. Macroblocks are numbered row by row: with 11 columns, index 23 is column 1 of row 2.
  if (index < 0 || index >= columns * rows) return false;
  for (int plane = 0; plane < 3; ++plane) action(plane, frame.macroblock(plane, index % columns, index / columns));
  return true;
}

// Builds a macroblock from 4x4 blocks. With `from_prediction` the core's prediction is laid into
// the frame first; without it the residual goes on top of what the frame already holds. Blocks are
// numbered through the planes, 0 to 15 for luma, then 16 to 19 and 20 to 23 for chroma, and the
// same number picks the pattern bit and the residual. The luma block at x = 4, y = 8 is number 9.
bool reconstruct(const Frame& frame, const qrvxxtd_core& core, bool from_prediction) {
  int block = 0;
  return for_each_plane(frame, core.index, [&](int plane, Plane corner) {
    const int side = side_of(plane);
    // The core's predictions are packed without gaps, so their stride is the side of the plane.
    if (from_prediction) copy_square({plane == 0 ? core.luma : core.chroma[plane - 1], side}, corner, side);
    for (int y = 0; y < side; y += 4) {
      // `block` advances for blocks without a residual too, or the later bits and residuals would
      // no longer belong to their places.
      for (int x = 0; x < side; x += 4, ++block) {
        if ((core.pattern >> block & 1) != 0) rv34::qrvxxt_blk_recon(core.residual[block], corner.at(x, y));
      }
    }
  });
}

// Damage is noticed late, so some of what was decoded is concealed too.
void qrvxxtd_ec_intra(const Frame& frame, int decoded) {
  constexpr int kSuspectMacroblocks = 99;
  const auto [columns, rows] = frame.macroblocks();
  // A complete picture must stay as it is; without this return its last 99 macroblocks would be
  // overwritten.
  if (decoded == columns * rows) return;
  // With 22 columns and 150 decoded macroblocks, concealment starts at 51, which is column 7 of
  // row 2. With 60 decoded it starts at 0.
  const int first = std::max(decoded - kSuspectMacroblocks, 0);
  // The top row has nothing above it to copy from, so it turns grey.
  if (first < columns) frame.fill_grey(first, columns);
  // Each macroblock repeats the lowest sample row of the one above. Going in ascending order
  // matters, because a concealed macroblock is in turn the source for the one below it.
  for (int index = std::max(first, columns); index < columns * rows; ++index) {
    for_each_plane(frame, index, [](int plane, Plane corner) {
      copy_square({corner.row(-1), 0}, corner, side_of(plane));
    });
  }
}

// The codes of picture types that versions 1 and 2 have and the others do not.
constexpr uint8_t kRv10P = 1;
// Code 1 is stored under a value of its own, so it stays distinct from code 0 and from kRv10P.
// take_slice() treats 0 and 4 alike as intra.
constexpr uint8_t kRv20Intra = 4;  // The code 1.

constexpr int kAdvancedIntraOption = 3;

// The information word of a macroblock of version 1 or 2.
constexpr uint32_t kSegmentBits = 0xFF;
constexpr uint32_t kNotCoded = 1 << 14;
constexpr uint32_t kIntraMacroblock = 1 << 15;
constexpr uint8_t kNotCodedType = 255;

// Version 1 with this version word takes two option flags from each slice: bit 2 from the first of its last three
// bits, bit 0 from the second.
constexpr uint32_t kRewritesOptions = 0x30000000;

// Clearing the bit before setting it lets one call switch it either way: options 0b101 with bit 2
// off become 0b001.
void set_option(uint32_t& options, int bit, bool on) { options = (options & ~(1U << bit)) | uint32_t{on} << bit; }

// Between calls only the caller's header remembers the first slice. This turns it back into the
// form in which the slice readers take an earlier slice. Address and quantizer are left out.
rv12::SliceHeader first_slice_of(const qrvxxtd_ph& header) {
  rv12::SliceHeader first;
  // kRv10P is 1, which picture_type_of() would take for intra, so it is translated by hand.
  first.type = header.type == kRv10P ? PictureType::kP : picture_type_of(header.type);
  first.repeated = {.temporal_reference = header.temporal_reference,
                    .size_index = header.size_index,
                    .flag = header.flag != 0,
                    .b_fields = header.b_fields};
  return first;
}

// Copies into the header what the first slice says about the whole picture. Version 1 gives only
// the type here; its quantizer follows in take_slice(), anew for every slice.
void begin_picture(const qrvxxtd_fmt_rec& format, const rv12::SliceHeader& slice, int type_code, qrvxxtd_ph& header) {
  if (format.version == Version::kRv10) {
    header.type = slice.type == PictureType::kP ? kRv10P : 0;
    return;
  }
  header.type = static_cast<uint8_t>(type_code == 1 ? kRv20Intra : type_code);
  header.quant = static_cast<uint8_t>(slice.quant);
  header.temporal_reference = static_cast<uint16_t>(slice.repeated.temporal_reference);
  header.size_index = static_cast<uint8_t>(slice.repeated.size_index);
  header.flag = slice.repeated.flag;
  header.b_fields = static_cast<uint8_t>(slice.repeated.b_fields);
  // Without listed sizes the slice cannot change the size, and the header keeps the one it had.
  if (format.listed_sizes == 0) return;
  // Entry 0 is the native size, so index 2 picks the second reduced size.
  const Size size = format.sizes[slice.repeated.size_index];
  const Size macroblocks = macroblocks_of(size);
  header.width = size.width;
  header.height = size.height;
  header.mb_width = static_cast<uint8_t>(macroblocks.width);
  header.mb_height = static_cast<uint8_t>(macroblocks.height);
}

// Stores what changes from slice to slice. For a first slice it has to follow begin_picture(),
// because it tests the type written there.
void take_slice(const qrvxxtd_fmt_rec& format, const rv12::SliceHeader& slice, bool first, qrvxxtd_ph& header,
                qrvxxtd_sh& state) {
  state.address = slice.address;
  state.quant = static_cast<uint8_t>(slice.quant);
  if (format.version == Version::kRv10) {
    state.flags = 0;
    state.segment = 0;
    header.quant = static_cast<uint8_t>(slice.quant);
    std::ranges::copy(slice.first_dc, header.first_dc);
    if (format.version_word == kRewritesOptions) {
      // Trailing bits 0b110 switch both options on, and 0b100 switches on bit 2 and switches off
      // bit 0.
      set_option(header.options, 2, (slice.trailing_bits & 4) != 0);
      set_option(header.options, 0, (slice.trailing_bits & 2) != 0);
    }
    return;
  }
  // Bit 0 is the slice's own flag and bit 1 the repeated one, so both together give 3.
  state.flags = static_cast<uint8_t>(uint8_t{slice.flag} | uint8_t{slice.repeated.flag} << 1);
  // Slices of version 2 are numbered from 0 within a picture.
  state.segment = first ? 0 : state.segment + 1;
  // P and B pictures go without this option. It stays off in the header until the options are
  // taken from the format again.
  if (header.type != 0 && header.type != kRv20Intra) set_option(header.options, kAdvancedIntraOption, false);
}

// Reads one slice header and spreads it over the caller's two records. If the slice cannot be
// read, both records stay unchanged, but the caller's reader has still moved by what was parsed.
int32_t vld_sh(qcmn_bsr* reader, int32_t first, qrvxxtd_ph* header, qrvxxtd_sh* state, void* context, Version version) {
  auto* decoder = find_context<qrvxxtd_ctx>(context);
  if (decoder == nullptr || reader == nullptr || header == nullptr || state == nullptr) return VORLEX_ERR_INVALID;
  const qrvxxtd_fmt_rec& format = decoder->format();
  if (format.version != version) return kRefused;

  const rv12::SliceHeader earlier = first_slice_of(*header);
  rv12::SliceHeader slice;
  int type_code = 0;
  const bool sound = rv12::read_through(reader, [&](BitReader& bits) {
    if (version == Version::kRv10) {
      // Slices after the first show that the picture has several. The first one's position, if it has one, is zero.
      return rv12::vld_sh_rv10(bits, format, first != 0 ? 1 : 2, first != 0 ? nullptr : &earlier, slice);
    }
    // The slice header keeps only the picture type, where codes 0 and 1 are the same. The raw code
    // is therefore looked at before the reader consumes it.
    type_code = static_cast<int>(bits.peek(2));
    return rv12::vld_sh_rv20(bits, format, first != 0 ? nullptr : &earlier, slice);
  });
  if (!sound) return kRefused;
  if (first != 0) begin_picture(format, slice, type_code, *header);
  take_slice(format, slice, first != 0, *header, *state);
  // A picture taken in steps has slice state of its own, such as the DCs that vld_mb_coef() uses,
  // and has to learn of the new slice.
  if (decoder->has_steps()) decoder->rv12().start_slice(slice);
  return VORLEX_OK;
}

// Reads the coefficients of a macroblock's six blocks into one run of levels and positions with no
// gaps. A block starts where the counts before it add up to: with counts 3, 0 and 5, block 2
// starts at entry 3. The pattern must be in the core beforehand.
int32_t vld_mb_coef(qcmn_bsr* reader, void* context, qrvxxtd_core* core, int32_t intra, int32_t sorenson,
                    Version version) {
  using namespace mpeg4part2;
  const qrvxxtd_ctx* decoder = find_family(context, Family::kRv12);
  if (reader == nullptr || core == nullptr || decoder == nullptr || decoder->format().version != version) {
    return kRefused;
  }
  // The null core keeps step() from overwriting the frame and index in the caller's core.
  return step(context, Family::kRv12, nullptr, [&](qrvxxtd_ctx& started) {
    const h263::Tools tools = rv12::tools_of(started.format());
    const bool advanced = intra != 0 && tools.advanced_intra;
    const bool differential = rv12::has_differential_dc(started.format());
    rv12::DifferentialDc& dcs = started.rv12().dc();
    int16_t* levels = core->levels;
    uint8_t* positions = core->positions;
    for (int block = 0; block < kBlocksPerMacroblock; ++block) {
      int32_t count = 0;
      // Outside advanced intra coding the DC has its own code and comes first, even for a block
      // whose pattern bit is clear. In advanced mode it is part of the coefficient list.
      if (intra != 0 && !advanced) {
        levels[0] = static_cast<int16_t>(rv12::read_through(reader, [&](BitReader& bits) {
          if (version == Version::kRv20) return h263::read_intra_dc(bits);
          return differential ? dcs(bits, block) : bits.read(8);
        }));
        positions[0] = 0;
        count = 1;
      }
      if ((core->pattern & pattern_bit(block)) != 0) {
        const int32_t annex_t = tools.modified_quant;
        // The readers append after `count` entries and return the new total, so a DC already
        // stored is included. Advanced intra takes precedence over `sorenson`, and `annex_t` has
        // no effect on the Sorenson form.
        count = advanced        ? vld_coef_aic(reader, count, levels, positions, annex_t)
                : sorenson != 0 ? vld_coef_sorenson(reader, count, levels, positions)
                                : vld_coef(reader, count, levels, positions, annex_t);
        // A block whose pattern bit is set needs at least one entry; the readers' -1 for a bad
        // list ends here too.
        if (count < 1) return false;
      }
      core->counts[block] = static_cast<uint8_t>(count);
      // One level at position 0 marks the block as DC only. A single level at position 5 does not,
      // nor does any block in advanced mode.
      core->dc_only[block] = !advanced && count == 1 && positions[0] == 0;
      levels += count;
      positions += count;
    }
    // A bad DC code counts as a difference of 0 and is merely noted, so the failure surfaces only
    // after all blocks are read.
    return !(differential && dcs.is_damaged());
  });
}

}  // namespace

// Contexts of version 1 or 2 are refused here; they belong to qrvd_dec().
int32_t qrvxxtd_dec(void* context, const uint8_t* picture, int32_t size, qimgp_img* dst, qrvxxtd_stat* status) {
  return decode_bare(find_family(context, Family::kRv34), picture, size, dst, status);
}

int32_t qrvd_dec(void* context, const uint8_t* picture, int32_t size, qimgp_img* dst, qrvxxtd_stat* status) {
  return decode_bare(find_family(context, Family::kRv12), picture, size, dst, status);
}

// Sets one of the two conditions in can_decode(); the other is a format record that selected a
// version.
int32_t qrvxxtd_platform_init(void* context, int32_t* err) {
  return operate(context, err, [](qrvxxtd_ctx& decoder) { decoder.set_installed(true); });
}

// Clears only the flag, so a later qrvxxtd_platform_init() finds the format still in place.
int32_t qrvxxtd_platform_deinit(void* context) {
  return operate(context, nullptr, [](qrvxxtd_ctx& decoder) { decoder.set_installed(false); });
}

// The empty operation leaves just the lookup: VORLEX_OK means that the context is valid, not that
// it can decode.
int32_t qrvxxtd_ready(void* context, int32_t* err) {
  return operate(context, err, [](qrvxxtd_ctx& /*decoder*/) {});
}

int32_t qrvxxtd_flush(void* context) {
  return operate(context, nullptr, [](qrvxxtd_ctx& decoder) { decoder.release_pictures(); });
}

// The bytes at `core->picture` have to stay in place until the steps end. On success the core
// receives the frame and the index; on failure it is left alone.
int32_t qrv_prepare_new_frm(void* context, qrvxxtd_core* core) {
  auto* decoder = find_context<qrvxxtd_ctx>(context);
  if (decoder == nullptr || core == nullptr || core->picture == nullptr || core->picture_size < 1) {
    return VORLEX_ERR_INVALID;
  }
  const int32_t result = decoder->start_steps({core->picture, static_cast<size_t>(core->picture_size)});
  if (result == VORLEX_OK) describe(*decoder, core);
  return result;
}

int32_t vld_mb_ip(void* context, qrvxxtd_core* core) {
  return step(context, Family::kRv12, core, [](qrvxxtd_ctx& decoder) { return decoder.rv12().vld_mb_ip(); });
}

int32_t qrvd_dec_frm(void* context, qrvxxtd_core* core) {
  return step(context, Family::kRv12, core, [](qrvxxtd_ctx& decoder) { return decoder.rv12().dec_frm(); });
}

int32_t qrvd_recon(void* context, const qrvxxtd_core* core) {
  using namespace mpeg4part2;
  return step(context, Family::kRv12, nullptr, [core](qrvxxtd_ctx& decoder) {
    return for_each_plane(decoder.rv12().frame(), core->index, [core](int plane, Plane corner) {
      // With four luma blocks, the chroma planes start at blocks 4 and 5 of the buffer.
      const int block = plane == 0 ? 0 : kLumaBlocks + plane - 1;
      // Here the residual is read as one macroblock buffer of 16 bit samples, not as the 4x4
      // blocks that reconstruct() takes.
      copy_out(reinterpret_cast<const int16_t*>(core->residual) + buffer_offset(block), side_of(plane), corner);
    });
  });
}

int32_t qrvd_deblock(void* context) {
  // Deblocking gives no verdict, so this succeeds whenever a picture is under way.
  return step(context, Family::kRv12, nullptr, [](qrvxxtd_ctx& decoder) {
    decoder.rv12().deblock();
    return true;
  });
}

int32_t qrvxxtd_dec_frm(void* context, qrvxxtd_core* core) {
  // The segments are kept by the context, not by the picture, and are handed over with each call.
  return step(context, Family::kRv34, core,
              [](qrvxxtd_ctx& decoder) { return decoder.rv34().dec_frm(decoder.steps()); });
}

// Takes the prediction from the core's luma and chroma, then applies the residual.
int32_t qrvxxtd_mb_recon(void* context, const qrvxxtd_core* core) {
  return step(context, Family::kRv34, nullptr,
              [core](qrvxxtd_ctx& decoder) { return reconstruct(decoder.rv34().frame(), *core, true); });
}

// For a prediction that already stands in the frame; the core's own prediction is ignored.
int32_t qrvxxtd_mb_recon_b(void* context, const qrvxxtd_core* core) {
  return step(context, Family::kRv34, nullptr,
              [core](qrvxxtd_ctx& decoder) { return reconstruct(decoder.rv34().frame(), *core, false); });
}

int32_t qrvxxtd_ec_frm(void* context) {
  return step(context, Family::kAny, nullptr, [](qrvxxtd_ctx& decoder) {
    // The index the picture has reached serves as the number of macroblocks decoded so far.
    decoder.with_picture([](const auto& picture) { qrvxxtd_ec_intra(picture.frame(), picture.index()); });
    return true;
  });
}

int32_t qrvxxtd_end_frm(void* context, qimgp_img* /*dst*/, qrvxxtd_stat* status) {
  if (status == nullptr) return VORLEX_ERR_NO_RESULT;
  return step(context, Family::kAny, nullptr, [status](qrvxxtd_ctx& decoder) {
    *status = {};
    decoder.end_frm(*status);
    // From here on each step is refused until qrv_prepare_new_frm() starts another picture.
    decoder.end_steps();
    return true;
  });
}

// Drops the picture under way without end_frm(), so it yields no status.
int32_t qrvxxtd_end_prv_frm(void* context) {
  return step(context, Family::kAny, nullptr, [](qrvxxtd_ctx& decoder) {
    decoder.end_steps();
    return true;
  });
}

int32_t vld_sh_rv10(qcmn_bsr* reader, int32_t /*unused*/, int32_t first, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                    void* context) {
  return vld_sh(reader, first, header, slice, context, Version::kRv10);
}

int32_t vld_sh_rv20(qcmn_bsr* reader, int32_t /*unused*/, int32_t first, qrvxxtd_ph* header, qrvxxtd_sh* slice,
                    void* context) {
  return vld_sh(reader, first, header, slice, context, Version::kRv20);
}

int32_t vld_mb_coef_rv10(qcmn_bsr* reader, void* context, qrvxxtd_core* core, int32_t intra, int32_t /*one*/,
                         int32_t sorenson) {
  return vld_mb_coef(reader, context, core, intra, sorenson, Version::kRv10);
}

int32_t vld_mb_coef_rv20(qcmn_bsr* reader, void* context, qrvxxtd_core* core, int32_t intra, int32_t /*one*/,
                         int32_t sorenson) {
  return vld_mb_coef(reader, context, core, intra, sorenson, Version::kRv20);
}

// Unlike the steps, this needs no picture under way. Levels and positions may keep old values,
// since counts of 0 make them meaningless.
int32_t set_mb_not_coded(void* context, qrvxxtd_core* core) {
  if (find_family(context, Family::kRv12) == nullptr || core == nullptr) return kRefused;
  std::ranges::fill(core->counts, 0);
  std::ranges::fill(core->dc_only, 0);
  std::memset(core->residual, 0, sizeof(core->residual));
  core->pattern = 0;
  // Only the segment survives, so neighbours can still tell which slice this belongs to: 0x8003
  // becomes 0x4003.
  core->info = (core->info & kSegmentBits) | kNotCoded;
  core->type = kNotCodedType;
  core->intra = 0;
  core->quant = 0;
  return VORLEX_OK;
}

// Bit 0 stands for the macroblock above and bit 1 for the one on the left. `info` holds a word for
// each macroblock in row order: with a width of 11, index 23 looks at 12 and 22, while index 22
// starts a row and has no left neighbour.
void mark_avail_of_neighbor(qrvxxtd_core* core, int32_t segment, const uint32_t* info, int32_t mb_width) {
  if (core == nullptr) return;
  // Clearing both masks first means that unusable arguments leave a macroblock without neighbours.
  core->neighbours = core->intra_neighbours = 0;
  const int32_t index = core->index;
  if (info == nullptr || mb_width < 1 || index < 0) return;
  const auto mark = [&](int bit, bool exists, int32_t neighbour) {
    // `exists` is tested first because the index would otherwise lie outside `info` or in another
    // row. The low eight bits must then agree: word 0x8003 matches segment 3 and also counts as
    // intra.
    if (!exists || ((info[neighbour] ^ static_cast<uint32_t>(segment)) & kSegmentBits) != 0) return;
    core->neighbours |= 1 << bit;
    if ((info[neighbour] & kIntraMacroblock) != 0) core->intra_neighbours |= 1 << bit;
  };
  mark(0, index >= mb_width, index - mb_width);
  mark(1, index % mb_width != 0, index - 1);
}
