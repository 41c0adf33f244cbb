// Exported functions that the decoder's own road does not use.
#include "codecs/vp8/decoder.h"
#include "codecs/vp8/macroblock.h"
#include "codecs/vp8/tables.h"
#include "vorlex/vp8.h"

static_assert(sizeof(qvp8td_mb_info) == 76);

using namespace vorlex;
using namespace vorlex::vp8;

void qvp8td_read_mb_modes_intra(void* context, qvp8td_mb_info* mb) {
  auto* ctx = find_context<qvp8td_ctx>(context);
  if (ctx == nullptr || mb == nullptr) return;
  // A reference, so that reading moves the context's own decoder on and the next call starts at
  // the following macroblock.
  qvp8td_bool_dec& bits = ctx->first_partition;
  mb->motion_vector[0] = mb->motion_vector[1] = 0;
  mb->luma_mode = bits.qvp8td_treed_read(qvp8td_ymode_tree, kInterLumaModeProbs);
  // Only this mode has subblock modes in the stream, between the luma and the chroma mode; for
  // others the array keeps its old contents.
  if (mb->luma_mode == kBPred) {
    for (int32_t& mode : mb->subblock_modes) mode = bits.qvp8td_treed_read(qvp8td_bmode_tree, kInterSubblockModeProbs);
  }
  mb->chroma_mode = bits.qvp8td_treed_read(qvp8td_uv_mode_tree, kInterChromaModeProbs);
}
