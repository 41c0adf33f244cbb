/* Pictures, and the operations on whole pictures.
 *
 * The caller owns every descriptor and all pixel memory. An operation writes the destination's pixels and nothing
 * else, keeps no state, and may run on any number of threads at once as long as the destinations differ. Source and
 * destination must not overlap. */
#ifndef VORLEX_QIMGP_H
#define VORLEX_QIMGP_H

#include "vorlex/api.h"

/* Results of the picture operations; 0 is success. */
enum {
  QIMGP_ERR_PARAM = -1,      /* nothing to do, not doable as asked, or no working memory */
  QIMGP_ERR_UNSUPPORTED = -3 /* no such route for these formats or sizes */
};

/* Colour formats. Ids below 200 are the YUV family, 200 to 599 the RGB family. An RGB name gives the order of the
 * bytes in memory; the 16-bit ones are little-endian words with the first colour in the top bits. */
typedef enum qimgp_cs {
  QIMGP_CS_YUV400 = 0,   /* luma only */
  QIMGP_CS_YUV420 = 1,   /* planes Y, U, V; chroma at half width and half height */
  QIMGP_CS_YUV422N = 2,  /* planes Y, U, V; chroma at half width */
  QIMGP_CS_YUV444 = 3,   /* planes Y, U, V */
  QIMGP_CS_YV12 = 4,     /* planes Y, V, U; 4:2:0 */
  QIMGP_CS_YV16 = 5,     /* planes Y, V, U; chroma at half width */
  QIMGP_CS_NV12 = 6,     /* Y and a plane of U,V pairs; 4:2:0 */
  QIMGP_CS_NV21 = 7,     /* Y and a plane of V,U pairs; 4:2:0 */
  QIMGP_CS_YUV422W = 8,  /* planes Y, U, V; chroma at half height */
  QIMGP_CS_T64X32 = 11,  /* NV12 in tiles of 64 bytes by 32 rows */
  QIMGP_CS_T16X16 = 12,  /* NV12 in 16x16 luma and 16x8 chroma tiles */
  QIMGP_CS_T8X8 = 13,    /* NV12 in 8-byte by 16-row luma and 8x8 pair tiles, the pairs after the luma */
  QIMGP_CS_T256X16 = 14, /* NV12 in tiles of 256 bytes by 16 rows, in planes 2048 bytes wide */
  QIMGP_CS_UYVY = 100,   /* 4:2:2 in groups of bytes U, Y, V, Y */
  QIMGP_CS_YUYV = 101,   /* 4:2:2 in groups of bytes Y, U, Y, V */
  QIMGP_CS_RGB565 = 200,
  QIMGP_CS_BGR565 = 201,
  QIMGP_CS_PIX16_A = 210, /* 2-byte pixels that are only copied and rotated */
  QIMGP_CS_PIX16_B = 211, /* likewise */
  QIMGP_CS_RGB888 = 400,
  QIMGP_CS_BGR888 = 401,
  QIMGP_CS_RGBA8888 = 500,
  QIMGP_CS_BGRA8888 = 501,
  QIMGP_CS_ARGB8888 = 502,
  QIMGP_CS_ABGR8888 = 503,
  QIMGP_CS_YUV420P16 = 600, /* planes Y, U, V of 16-bit words holding 10-bit values; 4:2:0 */
  QIMGP_CS_P010LE = 601     /* Y and U,V pairs of 16-bit words with the value in the top 10 bits; 4:2:0 */
} qimgp_cs;

/* Colour standards, for the `std` word. */
enum {
  QIMGP_STD_BT601 = 0, /* limited range; the default */
  QIMGP_STD_BT601_FR = 1,
  QIMGP_STD_BT709 = 10,
  QIMGP_STD_BT709_FR = 11
};

/* Values of the `option` word. */
enum {
  QIMGP_OPT_PEAK = 1,         /* on an HDR source: measure the peak luminance from the picture */
  QIMGP_OPT_MOD1 = 0x6D6F6431 /* on a resize destination: enlarge with linear ramps */
};

/* Tone-mapping types. */
enum {
  QIMGP_HDR_PQ_STD = 1, /* HDR10, with the full gamut matrix from BT.2020 to BT.709 */
  QIMGP_HDR_PQ = 2,     /* HDR10, with a milder matrix */
  QIMGP_HDR_HLG = 4
};

/* Rotation indexes. */
enum {
  QIMGP_ROT_NONE = 0,
  QIMGP_ROT_90L = 1, /* counter-clockwise */
  QIMGP_ROT_90R = 2, /* clockwise */
  QIMGP_ROT_180 = 3,
  QIMGP_ROT_HORI = 4, /* mirror left to right */
  QIMGP_ROT_VERT = 5  /* flip top to bottom */
};

/* A picture. Fill it with zeros before use. Planes stand in the memory order of the format; subsampled chroma sides
 * are rounded up. */
typedef struct qimgp_img {
  int32_t width[4];        /* in pixels; a plane of chroma pairs counts pairs */
  int32_t height[4];       /* in rows */
  int32_t stride[4];       /* bytes from one row to the next */
  int32_t alloc_height[4]; /* rows allocated; written by the allocators, never read */
  uint8_t* plane[4];
  uint32_t reserved0[4];
  int32_t cs; /* a qimgp_cs */
  uint32_t reserved1[3];
  int32_t std;    /* QIMGP_STD_* */
  int32_t option; /* QIMGP_OPT_* */
  int32_t nits;   /* mastering luminance of an HDR source */
  uint32_t reserved2;
  int32_t tonemap; /* on a decoder's destination: non-zero asks for HDR HEVC to be tone-mapped */
  uint32_t reserved3[11];
} qimgp_img;

/* Tone-maps a YUV420P16 or P010LE picture to 8 bits; a source of any other format gives black. The peak comes from
 * src->nits, or with QIMGP_OPT_PEAK from the picture, and the one chosen (1000, 2000 or 4000) is written to src->nits.
 * `dst` is written at the source's size with no padding, whatever its sizes and strides say: wholly for YUV420, YV12,
 * NV12, NV21, RGB888, RGBA8888 and ARGB8888, luma only for other YUV formats; other RGB formats are reported on
 * standard error and left alone. The call starts and joins three threads, and finishes without them if it must.
 * Returns 0, or QIMGP_ERR_PARAM for an unknown type. The other two are its halves; variant 0 is QIMGP_HDR_PQ_STD. */
VORLEX_API int32_t qimgp_hdr_to_sdr(qimgp_img* src, const qimgp_img* dst, int32_t type);
VORLEX_API int32_t qimgp_hdr10_to_sdr8(qimgp_img* src, const qimgp_img* dst, int32_t variant);
VORLEX_API int32_t qimgp_hlg_to_sdr8(qimgp_img* src, const qimgp_img* dst);

/* Copies a picture of an 8-bit planar, semi-planar or 2-byte RGB format, at the source's size.
 * QIMGP_ERR_PARAM: the formats differ. QIMGP_ERR_UNSUPPORTED: any other format. */
VORLEX_API int32_t qimgp_cpy(const qimgp_img* src, const qimgp_img* dst);

/* Scales each plane of `src` to the size of the same plane of `dst`, or copies when the first planes are of one size.
 * QIMGP_ERR_PARAM: the formats differ, a side is below 1 (earlier planes stay written), or there is no memory for the
 * scratch (nothing is written). QIMGP_ERR_UNSUPPORTED: a format that cannot be scaled, or P010 at other than a whole
 * reduction in both directions. */
VORLEX_API int32_t qimgp_rsz(const qimgp_img* src, const qimgp_img* dst);

/* Turns or mirrors each plane of `src` by a QIMGP_ROT_* index. Of `dst` only the strides and planes are read.
 * QIMGP_ERR_UNSUPPORTED: packed, 16-bit or 64x32-tiled YUV. QIMGP_ERR_PARAM: no such index. */
VORLEX_API int32_t qimgp_rot(const qimgp_img* src, int32_t index, const qimgp_img* dst);

/* Scales and turns at once. If the turned source has the size of `dst`, this is qimgp_rot. Otherwise it takes 8-bit
 * planar and semi-planar YUV only, and a `type` other than a quarter or half turn just scales. Results as qimgp_rsz. */
VORLEX_API int32_t qimgp_rsz_rot(const qimgp_img* src, int32_t type, const qimgp_img* dst);

/* Converts `src` into the format of `dst`, which must be at least as large. The `std` words count only when both are
 * set and the conversion is between YUV and RGB. A refused call writes nothing.
 * QIMGP_ERR_PARAM: the formats are the same. QIMGP_ERR_UNSUPPORTED: a side below 8, or no such route. */
VORLEX_API int32_t qimgp_csc(const qimgp_img* src, const qimgp_img* dst);

/* Converts grey, planar YUV other than YV16, or RGB888 to 16-bit RGB with a dither, or dithers the luma of YUV420 into
 * YUV420. The `std` words are not read. QIMGP_ERR_UNSUPPORTED: no such route, or a 16-bit stride shorter than a row. */
VORLEX_API int32_t qimgp_csc_dither(const qimgp_img* src, const qimgp_img* dst);

/* Converts and turns: YUYV to BGRA8888 by QIMGP_ROT_NONE to QIMGP_ROT_180, and YUV422N or YV16 to YUV420 or YV12 by
 * QIMGP_ROT_NONE to QIMGP_ROT_90R. `dst` must have the turned size.
 * QIMGP_ERR_PARAM: the formats are the same. QIMGP_ERR_UNSUPPORTED: any other formats or index. */
VORLEX_API int32_t qimgp_csc_rot(const qimgp_img* src, int32_t index, const qimgp_img* dst);

/* Scales `src` to the size of `dst` and converts: grey to YUV420 and RGB888; YUV420 to grey, RGB565 and RGB888; T64X32
 * to RGB565; RGB888 to YUV420; RGBA8888 to NV12 and NV21; NV12 to NV21 and back. Results as qimgp_csc, and
 * QIMGP_ERR_PARAM when there is no working memory. */
VORLEX_API int32_t qimgp_rsz_csc(const qimgp_img* src, const qimgp_img* dst);

#endif
