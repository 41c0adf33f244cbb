// The exported functions that the decoder's own road does not use, over the same filters.
#include <algorithm>
#include <cstdlib>

#include "codecs/h264/edge_filters.h"
#include "codecs/h264/macroblock.h"
#include "codecs/h264/rbsp.h"
#include "vorlex/h264.h"

namespace vorlex::h264 {
namespace {

using simd::u8x16;

// Segment s of edge e has entry 4 * e + s in the bs and tc0 arrays, so edge 2 owns entries 8 to
// 11.
constexpr int kEdges = 4;
constexpr int kSegments = 4;
constexpr uint8_t kInnerStrength = 3;
constexpr uint8_t kOuterStrength = 4;

// How far apart two neighbouring samples or blocks lie.
struct Direction {
  // `across` steps over the edge, from p0 to q0, and `along` to the next line beside it.
  // get_inter_strengths() uses the same pair on its grids of blocks.
  ptrdiff_t across;
  ptrdiff_t along;
};
Direction vertical(ptrdiff_t stride) { return {1, stride}; }
Direction horizontal(ptrdiff_t stride) { return {stride, 1}; }
using Orientation = Direction (*)(ptrdiff_t);

struct Filter {
  void (*apply)(u8x16*, const Thresholds<u8x16>&);
  int lines;
  int reach;  // The samples that it reads on each side; it changes all but the last.
};
// A normal filter covers one segment, since each has its own tc0, and a strong one the whole edge:
// 4 * 4 = 16 lines of luma, 4 * 2 = 8 of chroma.
constexpr Filter kLuma = {filter_luma<u8x16>, 4, 3};
constexpr Filter kStrongLuma = {filter_luma_strongly<u8x16>, 16, 4};
constexpr Filter kChroma = {filter_chroma<u8x16>, 2, 2};
constexpr Filter kStrongChroma = {filter_chroma_strongly<u8x16>, 8, 2};

// Copies the samples around the edge into vectors, one line per lane, so that one kernel serves
// both directions. Lanes from `lines` on stay 0 and are not written back.
void run(const Filter& filter, Direction direction, uint8_t* q0, int alpha, int beta, int tc0 = 0) {
  u8x16 samples[8] = {};
  u8x16* line = samples + 4;
  for (int i = -filter.reach; i < filter.reach; ++i) {
    for (int lane = 0; lane < filter.lines; ++lane) line[i][lane] = q0[i * direction.across + lane * direction.along];
  }
  filter.apply(line, {simd::splat<u8x16>(alpha), simd::splat<u8x16>(beta), simd::splat<u8x16>(tc0)});
  // The outermost sample on each side is only read: a reach of 3 loads -3 to 2 and stores -2 to 1.
  for (int i = 1 - filter.reach; i < filter.reach - 1; ++i) {
    for (int lane = 0; lane < filter.lines; ++lane) q0[i * direction.across + lane * direction.along] = line[i][lane];
  }
}

// bs and tc0 have an entry per segment, but alpha and beta just two: [0] for edge 0 and [1] for
// the three inner edges.
struct EdgeValues {
  const uint8_t* bs;
  const uint8_t* tc0;
  const uint8_t* alpha;
  const uint8_t* beta;
};

void filter_edge(const Filter& normal, const Filter& strong, Direction direction, uint8_t* q0, int edge,
                 EdgeValues values) {
  const int alpha = values.alpha[edge == 0 ? 0 : 1];
  const int beta = values.beta[edge == 0 ? 0 : 1];
  // Strength 4 holds for an edge as a whole, so bs[0] speaks for all four segments. The strong
  // kernels do not use tc0.
  if (edge == 0 && values.bs[0] >= kOuterStrength) return run(strong, direction, q0, alpha, beta);
  for (int i = kSegments * edge; i < kSegments * (edge + 1); ++i) {
    if (values.bs[i] != 0)
      run(normal, direction, q0 + i % kSegments * normal.lines * direction.along, alpha, beta, values.tc0[i]);
  }
}

void filter_luma_edges(Direction direction, uint8_t* luma, EdgeValues values) {
  // The edges must go in this order: the normal filter of edge 1 reads from sample 4 - 3 = 1 on,
  // which edge 0 may have changed.
  for (int edge = 0; edge < kEdges; ++edge) {
    filter_edge(kLuma, kStrongLuma, direction, luma + 4 * edge * direction.across, edge, values);
  }
}

void filter_chroma_edges(Direction direction, uint8_t* cb, uint8_t* cr, EdgeValues values) {
  for (uint8_t* plane : {cb, cr}) {
    // The chroma edges lie at samples 0 and 4, which match luma's 0 and 8, so they take the
    // strengths of edges 0 and 2.
    for (const int edge : {0, 2})
      filter_edge(kChroma, kStrongChroma, direction, plane + 2 * edge * direction.across, edge, values);
  }
}

// Whether two blocks of the 5x5 grids are predicted from different places.
bool moves_apart(const int16_t* motion, const int8_t* references, ptrdiff_t p, ptrdiff_t q) {
  // A null array leaves out its test. Motion is stored in pairs, and a difference of 4 in either
  // part is enough: 6 against 2 is apart, 5 against 2 is not.
  constexpr int kWholeSample = 4;
  if (references != nullptr && references[p] != references[q]) return true;
  return motion != nullptr && std::max(std::abs(motion[2 * p] - motion[2 * q]),
                                       std::abs(motion[2 * p + 1] - motion[2 * q + 1])) >= kWholeSample;
}

// Gives 2 where the block on either side has its `coded` bit set, else 1 where the two move apart,
// else 0. The low 16 bits of `coded` are this macroblock's blocks, row by row, and the high 16
// those of the neighbour across edge 0. An edge 0 that is not to be filtered keeps 0.
void get_inter_strengths(Orientation orientation, bool filter_edge0, uint32_t coded, const int16_t* motion,
                         const int8_t* references, uint8_t* bs) {
  constexpr int kNeighbourBits = 16;
  const Direction bits = orientation(4);
  const Direction grid = orientation(5);
  std::fill_n(bs, kEdges * kSegments, 0);
  for (int edge = filter_edge0 ? 0 : 1; edge < kEdges; ++edge) {
    for (int segment = 0; segment < kSegments; ++segment) {
      const ptrdiff_t q_bit = edge * bits.across + segment * bits.along;
      // At edge 0, p lies in the neighbour's last column or row. For segment 2 of a vertical edge,
      // q_bit is 8 and p_bit 8 + 3 + 16 = 27; in the 5x5 grid q is 1 + 3 * 5 = 16 and p is 15.
      const ptrdiff_t p_bit = edge == 0 ? q_bit + 3 * bits.across + kNeighbourBits : q_bit - bits.across;
      const ptrdiff_t q = (edge + 1) * grid.across + (segment + 1) * grid.along;
      const bool is_coded = ((coded >> p_bit | coded >> q_bit) & 1) != 0;
      bs[kSegments * edge + segment] = is_coded ? 2 : moves_apart(motion, references, q - grid.across, q);
    }
  }
}

template <Orientation kOrientation>
void get_strengths(bool filter_edge0, int type, int neighbour_type, uint32_t coded, const int16_t* motion,
                   const int8_t* references, uint8_t* bs) {
  if (type > kPcm) {
    get_inter_strengths(kOrientation, filter_edge0, coded, motion, references, bs);
  } else {
    for (int edge = 0; edge < kEdges; ++edge) {
      // With 8x8 blocks, edges 1 and 3 would cut through a block, so they stay 0.
      const bool is_inner_edge = edge == 2 || (edge != 0 && type != kIntra8x8);
      std::fill_n(bs + kSegments * edge, kSegments, is_inner_edge ? kInnerStrength : 0);
    }
  }
  // This comes last because it replaces what either branch put on edge 0. The minimum is at most
  // kPcm as soon as one of the two macroblocks is, whichever side it is on.
  if (filter_edge0 && std::min(type, neighbour_type) <= kPcm) std::fill_n(bs, kSegments, kOuterStrength);
}

}  // namespace
}  // namespace vorlex::h264

using namespace vorlex::h264;

// The form of the code depends on `range`: below 1 no bit is read, at 1 it is a single inverted
// bit, and above that an Exp-Golomb code.
uint32_t q264td_bs_read_te(qcmn_bsr* reader, int32_t range) {
  if (range < 1) return 0;
  if (range == 1) return 1 - qcmn_bsr_read1(reader);
  int zeros = 0;
  for (int32_t bit = qcmn_bsr_read1(reader); bit != 1; bit = qcmn_bsr_read1(reader)) {
    if (bit < 0 || ++zeros == 32) return kBadCodeNumber;
  }
  // The 1 that ended the zeros is the top bit of the code. For 00101, two zeros are counted, code
  // goes 1, 2, 5, and the result is 4.
  uint32_t code = 1;
  while (zeros-- > 0) {
    const int32_t bit = qcmn_bsr_read1(reader);
    if (bit < 0) return kBadCodeNumber;
    code = 2 * code + bit;
  }
  return code - 1;
}

// Turns strengths and qps into the limits that the edge functions take. Without filter_edge0, the
// entries of edge 0 are not written; get_strengths() leaves its bs at 0 then, so no filter runs
// with them.
void q264t_df_get_tc0_alpha_beta(const uint8_t* bs, int32_t filter_edge0, int32_t qp, int32_t neighbour_qp,
                                 int32_t offset_a, int32_t offset_b, uint8_t* tc0, uint8_t* alpha, uint8_t* beta) {
  for (int i = filter_edge0 != 0 ? 0 : kSegments; i < kEdges * kSegments; ++i) {
    const bool is_inner = i >= kSegments;
    // Edge 0 lies between two macroblocks and takes their mean: qps of 30 and 33 give 32, while
    // the inner edges keep 30.
    const int edge_qp = is_inner ? qp : mean_qp(qp, neighbour_qp);
    const int index_a = threshold_index(edge_qp, offset_a);
    alpha[is_inner ? 1 : 0] = q264t_tbl_df_alpha_w_clip51[index_a];
    beta[is_inner ? 1 : 0] = q264t_tbl_df_beta_w_clip51[threshold_index(edge_qp, offset_b)];
    tc0[i] = bs[i] == 0 ? 0 : q264t_tbl_df_tc0_w_clip51[index_a][std::min(bs[i], kInnerStrength) - 1];
  }
}

// The kernels of one direction.
#define VORLEX_DEBLOCKING_KERNELS(name, orientation)                                                               \
  void q264t_df_get_bs_##name(int32_t, int32_t filter_edge0, int32_t type, int32_t neighbour_type, uint32_t coded, \
                              const int16_t* motion, const int8_t* references, uint8_t* bs) {                      \
    get_strengths<orientation>(filter_edge0 != 0, type, neighbour_type, coded, motion, references, bs);            \
  }                                                                                                                \
  void q264t_df_get_bs_##name##_sub(int32_t, int32_t filter_edge0, uint32_t coded, const int16_t* motion,          \
                                    const int8_t* references, uint8_t* bs) {                                       \
    get_inter_strengths(orientation, filter_edge0 != 0, coded, motion, references, bs);                            \
  }                                                                                                                \
  void q264t_df_##name##_l(uint8_t* luma, const uint8_t* bs, const uint8_t* tc0, const uint8_t* alpha,             \
                           const uint8_t* beta, int32_t stride) {                                                  \
    filter_luma_edges(orientation(stride), luma, {bs, tc0, alpha, beta});                                          \
  }                                                                                                                \
  void q264t_df_##name##_c(uint8_t* cb, uint8_t* cr, const uint8_t* bs, const uint8_t* tc0, const uint8_t* alpha,  \
                           const uint8_t* beta, int32_t stride) {                                                  \
    filter_chroma_edges(orientation(stride), cb, cr, {bs, tc0, alpha, beta});                                      \
  }                                                                                                                \
  void q264t_filt_##name##_l(uint8_t* q0, int32_t tc0, int32_t alpha, int32_t beta, int32_t stride) {              \
    run(kLuma, orientation(stride), q0, alpha, beta, tc0);                                                         \
  }                                                                                                                \
  void q264t_filt_##name##_c(uint8_t* q0, int32_t tc0, int32_t alpha, int32_t beta, int32_t stride) {              \
    run(kChroma, orientation(stride), q0, alpha, beta, tc0);                                                       \
  }                                                                                                                \
  void q264t_filt_##name##_l4(uint8_t* q0, int32_t alpha, int32_t beta, int32_t stride) {                          \
    run(kStrongLuma, orientation(stride), q0, alpha, beta);                                                        \
  }                                                                                                                \
  void q264t_filt_##name##_c4(uint8_t* q0, int32_t alpha, int32_t beta, int32_t stride) {                          \
    run(kStrongChroma, orientation(stride), q0, alpha, beta);                                                      \
  }

// The results of get_bs go through q264t_df_get_tc0_alpha_beta() to the _l and _c functions, which
// filter a whole macroblock. Of the filt functions, the plain ones do one segment and those ending
// in 4 a whole edge.
VORLEX_DEBLOCKING_KERNELS(ver, vertical)
VORLEX_DEBLOCKING_KERNELS(hor, horizontal)
