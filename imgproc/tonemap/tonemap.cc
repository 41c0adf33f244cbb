// The entry points of tone mapping, and its threads. The records live on the caller's stack, so nothing can run out.
#include <algorithm>
#include <cstddef>

#include "imgproc/tonemap/curves.h"
#include "imgproc/tonemap/rows.h"
#include "platform/compiler.h"
#include "platform/thread/thread.h"

VORLEX_ASSERT_LAYOUT(sizeof(qimgp_hdr_curve) == 40 && offsetof(qimgp_hdr_ctx, curve) == 32 &&
                     sizeof(qimgp_hdr_thread_arg) == 12);

namespace vorlex::tonemap {
namespace {

constexpr int kChunkRows = 4;
constexpr int kWorkers = 3;

// A width of 1920 gives 32, 720 gives 16 and 1080 gives 8. A width that is no multiple of 8 also
// gets 8.
int block_width_for(int width) {
  if (width % 32 == 0) return 32;
  return width % 16 == 0 ? 16 : 8;
}

// Each thread starts with a chunk of its own, the caller's being the first.
void convert_rows(const qimgp_hdr_ctx& ctx) {
  // The first 4 * 4 = 16 rows are dealt out below without the lock, so the shared counter starts
  // at row 16.
  qimgp_hdr_work work = {(kWorkers + 1) * kChunkRows, ctx.height, PTHREAD_MUTEX_INITIALIZER};
  struct Worker {
    qimgp_hdr_thread_arg arg;
    pthread_t thread;
    bool started;
  } workers[kWorkers];

  int first_row = 0;
  qimgp_hdr_thread_arg own = {&ctx, &work, first_row};
  for (Worker& worker : workers) {
    worker.arg = {&ctx, &work, first_row += kChunkRows};
    // The thread works through pointers into this stack frame, so each one that started must be
    // joined before the function returns.
    worker.started = start_thread(worker.thread, thread_qimgp_hdr10_to_sdr8, &worker.arg);
  }
  thread_qimgp_hdr10_to_sdr8(&own);
  for (Worker& worker : workers) {
    if (worker.started) {
      pthread_join(worker.thread, nullptr);
    } else {
      // The caller's own run ended because the counter ran out, so this converts just the chunk
      // reserved for the thread that did not start.
      thread_qimgp_hdr10_to_sdr8(&worker.arg);
    }
  }
  pthread_mutex_destroy(&work.lock);
}

int32_t tone_map(qimgp_img& src, const qimgp_img& dst, int variant, bool hlg) {
  // Gets the source as mutable, so it runs before src.nits is read for the tables.
  choose_peak(src);
  qimgp_hdr_ctx ctx = {};
  ctx.width = src.width[0];
  ctx.height = src.height[0];
  ctx.block_width = block_width_for(ctx.width);
  ctx.variant = variant;
  ctx.hlg = hlg ? 1 : 0;
  ctx.src = &src;
  ctx.dst = &dst;
  build_tables(ctx, src.nits);
  convert_rows(ctx);
  return 0;
}

}  // namespace
}  // namespace vorlex::tonemap

using namespace vorlex::tonemap;

// NOLINTNEXTLINE(bugprone-reserved-identifier): the exported name.
int32_t _qimgp_hdr10_to_sdr8(const qimgp_hdr_ctx* ctx, int32_t first_row, int32_t end_row) {
  // Chunks are handed out whole: with 18 rows the last is 16 to 20, cut here to 18.
  convert_chunk(*ctx, first_row, std::min(end_row, ctx->height));
  return 0;
}

int32_t getStart(qimgp_hdr_work* work) {
  pthread_mutex_lock(&work->lock);
  const int32_t row = work->next_row < work->rows ? work->next_row : -1;
  // Moves only while rows are left, so calls after the end keep returning -1 and the counter stops
  // growing.
  if (row >= 0) work->next_row += kChunkRows;
  pthread_mutex_unlock(&work->lock);
  return row;
}

void* thread_qimgp_hdr10_to_sdr8(void* arg) {
  const auto& [ctx, work, first_row] = *static_cast<qimgp_hdr_thread_arg*>(arg);
  // The first chunk comes from the argument and later ones from the shared counter, so a faster
  // thread converts more of them.
  for (int32_t row = first_row; row >= 0; row = getStart(work)) _qimgp_hdr10_to_sdr8(ctx, row, row + kChunkRows);
  return nullptr;
}

int32_t qimgp_hdr10_to_sdr8(qimgp_img* src, const qimgp_img* dst, int32_t variant) {
  return tone_map(*src, *dst, variant, false);
}

int32_t qimgp_hlg_to_sdr8(qimgp_img* src, const qimgp_img* dst) { return tone_map(*src, *dst, 0, true); }

int32_t qimgp_hdr_to_sdr(qimgp_img* src, const qimgp_img* dst, int32_t type) {
  switch (type) {
    case QIMGP_HDR_PQ_STD: return qimgp_hdr10_to_sdr8(src, dst, 0);
    case QIMGP_HDR_PQ: return qimgp_hdr10_to_sdr8(src, dst, 1);
    case QIMGP_HDR_HLG: return qimgp_hlg_to_sdr8(src, dst);
    default: return QIMGP_ERR_PARAM;
  }
}
