/* Decoding: one compressed frame in, one thumbnail out.
 *
 * Create a handle for a stream, decode with it any number of times, delete it. A handle serves one thread at a time;
 * different handles share nothing. Every call runs on the calling thread, except that tone mapping starts and joins
 * three more before it returns, and the library keeps no state outside its handles. The caller owns the records that
 * it passes in, and the memory that their pointers lead to. */
#ifndef VORLEX_VORLEXD_H
#define VORLEX_VORLEXD_H

#include "vorlex/api.h"
#include "vorlex/qimgp.h"

/* Result codes. */
enum {
  VORLEX_OK = 0,
  VORLEX_ERR_NOMEM = -101,       /* memory ran out */
  VORLEX_ERR_UNSUPPORTED = -102, /* the stream uses a tool that the decoder does not have */
  VORLEX_ERR_INVALID = -103,     /* bad handle, argument, codec id or stream format */
  VORLEX_ERR_DECODE = -105,      /* damaged stream, or a picture that the decoder does not handle */
  VORLEX_ERR_NO_RESULT = -305,   /* a unit entry was called without its status record */
  VORLEX_ERR_NEED_DATA = -306,   /* the input ended before a picture was complete */
  VORLEX_ERR_CSC = -307,         /* the picture could not be converted into the destination's format */
  VORLEX_ERR_FORMAT = -2000      /* bad colour format, bad length in the input, or the HEVC library did not start */
};

/* Codec ids. Ids that share a decoder behave alike. */
enum {
  VORLEXD_CODEC_MPEG4 = 102,
  VORLEXD_CODEC_H263 = 103,
  VORLEXD_CODEC_H264 = 104,
  VORLEXD_CODEC_WMV7 = 105,
  VORLEXD_CODEC_WMV8 = 106,
  VORLEXD_CODEC_WMV9 = 107, /* the VC-1 decoder */
  VORLEXD_CODEC_MSMPEG4V3 = 110,
  VORLEXD_CODEC_SORENSON = 111, /* the H.263 decoder */
  VORLEXD_CODEC_RV10 = 113,     /* one decoder serves the four RealVideo ids; the stream tells the version */
  VORLEXD_CODEC_RV20 = 114,
  VORLEXD_CODEC_RV30 = 115,
  VORLEXD_CODEC_RV40 = 116,
  VORLEXD_CODEC_MSMPEG4V3_ALT = 117,
  VORLEXD_CODEC_VC1 = 118,
  VORLEXD_CODEC_VP8 = 119,
  VORLEXD_CODEC_HEVC = 120,
  VORLEXD_CODEC_VP9 = 121,
  VORLEXD_CODEC_AV1 = 122
};

/* Stream formats: how the input is packaged. MPEG-4 Visual and VC-1 take any value and look at the data. */
enum {
  VORLEXD_SF_START_CODE = 0, /* units led by start codes: H.263, H.264, HEVC */
  VORLEXD_SF_LENGTH = 1,     /* units led by a 4-byte big-endian length: H.263, H.264, HEVC */
  VORLEXD_SF_FRAMED = 2,     /* H.264, HEVC: as above. VP8, VP9, AV1: frames led by a vorlexd_ivf_hdr. RealVideo */
  VORLEXD_SF_SIZED = 3,      /* 16-bit big-endian width and height, then as VORLEXD_SF_LENGTH: MS-MPEG4 v3, WMV7 */
  VORLEXD_SF_SIZED_SEQ = 4   /* the same with a 4-byte sequence header after the size: WMV8 */
};

/* Fit flags. Without any the picture is stretched over the destination. */
enum {
  VORLEXD_FIT_CROP = 0x2,       /* with KEEP_RATIO: fill the destination, cropping the source evenly */
  VORLEXD_FIT_KEEP_RATIO = 0x4, /* alone: fit the picture into a centred window, and leave the rest untouched */
  VORLEXD_FIT_TOP = 0x100,      /* these four move the window; top and left win */
  VORLEXD_FIT_BOTTOM = 0x400,
  VORLEXD_FIT_LEFT = 0x800,
  VORLEXD_FIT_RIGHT = 0x2000,
  VORLEXD_FIT_PACK = 0x4000 /* window at the top left, RGB rows packed at its width; rewrites `flags` to say so */
};

typedef struct vorlexd_handle vorlexd_handle;

/* The input of one decode call. It must be writable: H.264 and HEVC turn length prefixes into start codes. */
typedef struct vorlexd_bs {
  uint8_t* data;
  uint32_t reserved;
  int32_t size; /* in bytes; at least 1 */
} vorlexd_bs;

/* What leads each VP8, VP9 and AV1 frame in the input. */
typedef struct vorlexd_ivf_hdr {
  uint32_t size; /* of the frame that follows, little-endian */
  uint8_t unused[8];
} vorlexd_ivf_hdr;

typedef struct vorlexd_opts {
  int32_t max_width;  /* if positive: use only so many of the picture's first columns */
  int32_t max_height; /* likewise for rows */
  uint32_t flags;     /* VORLEXD_FIT_*; a decode call may rewrite it */
  int32_t dither;     /* non-zero: dither into RGB565 and BGR565 */
} vorlexd_opts;

typedef struct vorlexd_info {
  int32_t width; /* as decoded; some codecs round up to whole macroblocks */
  int32_t height;
  int32_t produced;  /* 1 when a picture was decoded */
  int32_t out_width; /* where the picture lies in the destination */
  int32_t out_height;
  int32_t out_x;
  int32_t out_y;
} vorlexd_info;

/* Returns a handle for one stream, which the caller releases with vorlexd_delete, or NULL. `err`, unless NULL, receives
 * 0, VORLEX_ERR_NOMEM, VORLEX_ERR_INVALID (codec id or stream format) or the code of an outside decoder that did not
 * start. */
VORLEX_API vorlexd_handle* vorlexd_create(int32_t codec_id, int32_t stream_format, int32_t* err);

/* Decodes the first picture of `in` and fits it into the pixels of `dst`, converting it to that format. Returns 0 or a
 * result code, after which the handle is still usable. `dst` may be NULL to learn the size only (VP8 and RealVideo
 * refuse that); `info` may be NULL. The caller keeps all four records; the bytes of `in` and the flags of `opts` may be
 * rewritten. Runs on the calling thread, except that tone mapping starts and joins three more. */
VORLEX_API int32_t vorlexd_decode(vorlexd_handle* handle, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst,
                                  vorlexd_info* info);

/* Releases the handle, which must not be used again. NULL and pointers to other things are ignored. */
VORLEX_API void vorlexd_delete(vorlexd_handle* handle);

/* The last step of every decoder: scales the 4:2:0 picture `src` into the 4:2:0 picture `dst` as `opts` asks. Trims the
 * sizes in `src` to the maximum, may rewrite the flags, and reports a letterbox window in `info` unless that is NULL.
 * Returns 0, even when an empty side leaves nothing to draw, or VORLEX_ERR_NOMEM when there is no memory to scale in or
 * a size is negative. */
VORLEX_API int32_t vorlexd_rsz(qimgp_img* src, vorlexd_opts* opts, qimgp_img* dst, vorlexd_info* info);

/* Allocate the planes of a picture, which the caller releases with vorlex_dbuf_free. The pixels are not initialised;
 * strides and allocated heights are even. They return 0, VORLEX_ERR_FORMAT (the record is untouched) or
 * VORLEX_ERR_NOMEM (also for a size that is negative or too large; nothing stays allocated). */
typedef int32_t vorlex_dbuf_alloc_fn(int32_t width, int32_t height, int32_t format, qimgp_img* picture);
VORLEX_API vorlex_dbuf_alloc_fn vorlex_dbuf_alloc_yuv; /* YUV400, YUV420, YUV422N, YUV444, YUV422W */
VORLEX_API vorlex_dbuf_alloc_fn vorlex_dbuf_alloc_rgb; /* YUV400 and the RGB family */

/* Frees the planes and clears their pointers, so that a second call does nothing. */
typedef void vorlex_dbuf_free_fn(qimgp_img* picture);
VORLEX_API vorlex_dbuf_free_fn vorlex_dbuf_free;

/* The 4:2:0 frame memory of a decoder: three 32-byte-aligned planes without padding. */
typedef struct vorlex_frmbuf {
  uint8_t* base[3];
  uint8_t* plane[3];
  int32_t luma_stride;
  int32_t chroma_stride;
  int32_t luma_width;
  int32_t luma_height;
  int32_t chroma_width;
  int32_t chroma_height;
} vorlex_frmbuf;

/* Allocates uninitialised planes for sides that are multiples of 16. Returns 0, or -1 with nothing allocated. */
VORLEX_API int32_t vorlex_frmbuf_alloc(vorlex_frmbuf* frame, int32_t width, int32_t height);

/* Frees the planes, clears the record and returns 0. */
VORLEX_API int32_t vorlex_frmbuf_free(vorlex_frmbuf* frame);

/* Each codec also exports its own three entry points, declared in its own header. They keep the contracts of
 * vorlexd_create, vorlexd_decode and vorlexd_delete, except that the destination must be QIMGP_CS_YUV420, `info` is not
 * cleared first, and `err` need not be written on success. The two callbacks are not used. */
typedef void* vorlexd_create_fn(int32_t stream_format, int32_t* err, vorlex_dbuf_alloc_fn* alloc,
                                vorlex_dbuf_free_fn* release);
typedef int32_t vorlexd_decode_fn(void* context, const vorlexd_bs* in, vorlexd_opts* opts, qimgp_img* dst,
                                  vorlexd_info* info);
typedef void vorlexd_delete_fn(void* context);

typedef struct vorlexd_codec {
  vorlexd_create_fn* create;
  vorlexd_decode_fn* decode;
  vorlexd_delete_fn* destroy;
} vorlexd_codec;

#endif
