/* The steps behind qimgp_hdr_to_sdr. */
#ifndef VORLEX_QIMGP_TONEMAP_H
#define VORLEX_QIMGP_TONEMAP_H

#include <pthread.h>

#include "vorlex/api.h"
#include "vorlex/qimgp.h"

/* The tone curve over linear light from 0 to 1: a straight line up to the knee, then a shoulder that ends at 1. */
typedef struct qimgp_hdr_curve {
  double slope;
  double knee;
  double knee_level;
  int32_t power;
  double mix;
} qimgp_hdr_curve;

/* What the rows of one picture are converted with. It is only read once they are under way. */
typedef struct qimgp_hdr_ctx {
  int32_t width;
  int32_t height;
  double pq_scale;     /* 10000 nits over the peak */
  int32_t block_width; /* 32 or 16 where that divides the width, else 8 */
  int32_t variant;     /* 0 or 1: which gamut matrix and output weights */
  int32_t hlg;         /* 1 for HLG, 0 for PQ */
  qimgp_hdr_curve curve;
  uint16_t pq_lut[1024];   /* code to linear light, 32767 being the peak */
  uint16_t gain_lut[257];  /* the curve as a gain by 256ths of the peak, 256 being 1 */
  uint16_t hlg_lut[1024];  /* code to linear light */
  uint8_t gamma_lut[4096]; /* 12-bit linear light to a limited-range byte */
  const qimgp_img* src;
  const qimgp_img* dst;
} qimgp_hdr_ctx;

/* Hands out chunks of four rows. */
typedef struct qimgp_hdr_work {
  int32_t next_row;
  int32_t rows;
  pthread_mutex_t lock; /* guards next_row */
} qimgp_hdr_work;

typedef struct qimgp_hdr_thread_arg {
  const qimgp_hdr_ctx* ctx;
  qimgp_hdr_work* work;
  int32_t first_row;
} qimgp_hdr_thread_arg;

/* The peak, 1000, 2000 or 4000 nits, that a sample of a packed 10-bit luma plane shows. Logs the largest value. */
VORLEX_API int32_t Analyze_SrcLuma(int32_t width, int32_t height, const uint16_t* luma);

/* The curve at x. */
VORLEX_API double TMO_VD_Norm(double x, const qimgp_hdr_curve* curve);

/* Converts the rows from first_row up to end_row, or up to the height, and returns 0. Threads may convert different
 * rows at once. */
VORLEX_API int32_t _qimgp_hdr10_to_sdr8(const qimgp_hdr_ctx* ctx, int32_t first_row, int32_t end_row);

/* The first row of the next chunk, or -1 when there is none. Any number of threads may ask at once. */
VORLEX_API int32_t getStart(qimgp_hdr_work* work);

/* A thread's entry: converts the chunk that its qimgp_hdr_thread_arg names, then chunks from getStart until there are
 * none. The caller keeps the argument. Returns NULL. */
VORLEX_API void* thread_qimgp_hdr10_to_sdr8(void* arg);

/* What a limited-range 10-bit BT.2020 sample adds to R, G or B, on a scale of 1024. */
VORLEX_API const int16_t LUT_Y10[1024];
VORLEX_API const int16_t LUT_R_CR10[1024];
VORLEX_API const int16_t LUT_G_CB10[1024];
VORLEX_API const int16_t LUT_G_CR10[1024];
VORLEX_API const int16_t LUT_B_CB10[1024];

#endif
