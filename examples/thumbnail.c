/* Makes a BMP thumbnail of one compressed frame. The input must be packaged as the library takes it: this is an
 * example of the interface, not a demultiplexer. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vorlex/vorlexd.h>

/* At this limit the pixels take 268,435,456 bytes, so the sizes in the BMP header fit 32 bits. */
enum { MAX_SIDE = 8192 };

typedef struct {
  const char* name;
  int value;
} choice;

/* The entry with a null name ends the table; choose() walks up to it and is given no length. */
static const choice codecs[] = {{"h263", VORLEXD_CODEC_H263},
                                {"h264", VORLEXD_CODEC_H264},
                                {"hevc", VORLEXD_CODEC_HEVC},
                                {"mpeg4", VORLEXD_CODEC_MPEG4},
                                {"msmpeg4v3", VORLEXD_CODEC_MSMPEG4V3},
                                {"wmv7", VORLEXD_CODEC_WMV7},
                                {"wmv8", VORLEXD_CODEC_WMV8},
                                {"vc1", VORLEXD_CODEC_VC1},
                                {"realvideo", VORLEXD_CODEC_RV40},
                                {"vp8", VORLEXD_CODEC_VP8},
                                {"vp9", VORLEXD_CODEC_VP9},
                                {"av1", VORLEXD_CODEC_AV1},
                                {NULL, 0}};

static const choice formats[] = {{"start-code", VORLEXD_SF_START_CODE}, {"length", VORLEXD_SF_LENGTH},
                                 {"framed", VORLEXD_SF_FRAMED},         {"sized", VORLEXD_SF_SIZED},
                                 {"sized-seq", VORLEXD_SF_SIZED_SEQ},   {NULL, 0}};

/* Does not return. Callers rely on that and use pointers and sizes right after their checks, with
   no other way out. */
static void fail(const char* subject, const char* reason) {
  fprintf(stderr, "thumbnail: %s: %s\n", subject, reason);
  exit(EXIT_FAILURE);
}

static const char* explain(int result) {
  switch (result) {
    case VORLEX_ERR_NOMEM: return "out of memory";
    case VORLEX_ERR_UNSUPPORTED: return "the stream uses a tool that the decoder does not have";
    case VORLEX_ERR_INVALID: return "the codec does not take this stream format";
    case VORLEX_ERR_NEED_DATA: return "the input ends before a picture is complete";
    case VORLEX_ERR_CSC: return "the thumbnail would be narrower or lower than 8 pixels";
    case VORLEX_ERR_FORMAT: return "the input is not packaged in this stream format";
    default: return "the stream is damaged, or does not begin with a picture that can be decoded";
  }
}

/* Returns only for a name in the table; otherwise it lists the names that would do and exits. */
static int choose(const choice* choices, const char* name) {
  for (const choice* c = choices; c->name != NULL; ++c) {
    if (strcmp(c->name, name) == 0) return c->value;
  }
  fprintf(stderr, "thumbnail: %s: expected one of", name);
  for (const choice* c = choices; c->name != NULL; ++c) fprintf(stderr, " %s", c->name);
  fputc('\n', stderr);
  exit(EXIT_FAILURE);
}

/* The caller owns the returned data and frees it. */
static vorlexd_bs read_input(const char* path) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) fail(path, strerror(errno));
  /* A failed seek or tell gives -1, which the range check below turns away together with an empty
     file. The upper limit lets the size fit the int32_t field. */
  const long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
  if (size < 1 || size >= INT32_MAX) fail(path, "not a file of 1 byte to 2 GB");
  rewind(file);
  const vorlexd_bs input = {.data = malloc(size), .size = (int32_t)size};
  /* Reading one item of the whole size makes 1 the only full success; a short read gives 0. */
  if (input.data == NULL || fread(input.data, size, 1, file) != 1) fail(path, "cannot be read");
  fclose(file);
  return input;
}

/* Writes packed BGRA rows, top row first. */
static void write_bmp(const char* path, const uint8_t* pixels, int width, int height) {
  const uint32_t bytes = 4U * width * height;
  /* The two letters "BM" are written apart, because they would put the 32-bit fields off their
     alignment. With these 52 bytes they make the 54 at which the pixels start. A negative height
     means top row first, and 1 | 32 << 16 packs one plane and 32 bits per pixel into one word. A
     100x50 picture has 20,000 bytes of pixels in a file of 20,054. */
  const uint32_t header[13] = {54 + bytes, 0, 54, 40, width, -height, 1 | 32 << 16, 0, bytes};
  FILE* file = fopen(path, "wb");
  /* Buffered data may reach the disk only at the close, so its result counts as well. */
  if (file == NULL || fputs("BM", file) < 0 || fwrite(header, sizeof header, 1, file) != 1 ||
      fwrite(pixels, bytes, 1, file) != 1 || fclose(file) != 0) {
    fail(path, strerror(errno));
  }
}

int main(int argc, char** argv) {
  if (argc != 6) fail("usage", "thumbnail CODEC STREAM-FORMAT INPUT WIDTHxHEIGHT OUTPUT.bmp");
  const int codec = choose(codecs, argv[1]);
  const int format = choose(formats, argv[2]);
  int width = 0;
  int height = 0;
  char extra = 0;
  /* The last conversion succeeds only when something follows the size: "640x480p" gives 3 and is
     refused. Five digits at most keep the numbers within an int. */
  if (sscanf(argv[4], "%5dx%5d%c", &width, &height, &extra) != 2 || width < 8 || height < 8 || width > MAX_SIDE ||
      height > MAX_SIDE) {
    fail(argv[4], "expected a size from 8x8 to 8192x8192");
  }
  const vorlexd_bs input = read_input(argv[3]);

  qimgp_img picture;
  int32_t result = vorlex_dbuf_alloc_rgb(width, height, QIMGP_CS_BGRA8888, &picture);
  if (result != VORLEX_OK) fail(argv[4], explain(result));
  /* The decode call copies this to the temporary picture that it converts from, so it has to be
     set before. */
  picture.tonemap = 1;

  vorlexd_handle* decoder = vorlexd_create(codec, format, &result);
  if (decoder == NULL) fail(argv[1], explain(result));
  /* Keeping the ratio may leave the picture smaller than the size asked for. Packing then makes
     its rows follow without gaps, as write_bmp() reads them: 56 pixels of a 100-pixel row get a
     stride of 224 bytes. */
  vorlexd_opts options = {.flags = VORLEXD_FIT_KEEP_RATIO | VORLEXD_FIT_PACK};
  vorlexd_info info;
  result = vorlexd_decode(decoder, &input, &options, &picture, &info);
  /* A decode call can succeed without delivering a picture; with a single input, that means the
     data was not enough. */
  if (result == VORLEX_OK && !info.produced) result = VORLEX_ERR_NEED_DATA;
  if (result != VORLEX_OK) fail(argv[3], explain(result));
  vorlexd_delete(decoder);

  /* The size comes from the decoder, not from the command line, because the fitted picture may be
     smaller. */
  write_bmp(argv[5], picture.plane[0], info.out_width, info.out_height);
  printf("%dx%d picture, %dx%d thumbnail\n", info.width, info.height, info.out_width, info.out_height);
  vorlex_dbuf_free(&picture);
  free(input.data);
  return EXIT_SUCCESS;
}
