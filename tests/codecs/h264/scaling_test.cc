#include "codecs/h264/scaling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace vorlex::h264 {
namespace {

// A list of one weight, or one that asks for the default.
constexpr int kDefault = -1;

struct Lists {
  int y = 0, cb = 0, cr = 0, y_8x8 = 0;  // 0 where the list is not sent.
};

ScalingMatrix matrix_of(const Lists& lists) {
  ScalingMatrix matrix = {};
  matrix.present = true;
  const std::pair<int, int> sent[] = {{0, lists.y}, {1, lists.cb}, {2, lists.cr}, {6, lists.y_8x8}};
  for (const auto& [i, weight] : sent) {
    ScalingMatrix::List& list = matrix.lists[i];
    list.present = weight != 0;
    list.use_default = weight == kDefault;
    std::memset(list.weights, weight, sizeof list.weights);
  }
  return matrix;
}

// The first weight of the lists chosen for Y, Cb, Cr and Y 8x8, at QP 0 where normAdjust(0, 0) is 10 or 20: a DC
// level of 16 in an 8x8 block becomes (16 * 20 * weight + 32) >> 6.
std::vector<int> chosen(const q264td_sps& sps, const q264td_pps& pps) {
  Scaling scaling;
  scaling.make_q_matrix(sps, pps);
  const Quantiser& quantiser = scaling.at(0);
  int16_t block[64] = {};
  quantiser.steps_8x8[0].put(16, block);
  return {static_cast<int>(quantiser.dc_scale[0] / 10), static_cast<int>(quantiser.dc_scale[1] / 10),
          static_cast<int>(quantiser.dc_scale[2] / 10), block[0] / 5};
}

// Table 7-2: fall-back rule A within a level, rule B from the picture's lists to the sequence's.
TEST(H264Scaling, FallsBackAsTheStandardSays) {
  const std::optional<Lists> none;
  const struct {
    const char* name;
    std::optional<Lists> sequence, picture;
    std::vector<int> expected;
  } cases[] = {
      {"flat", none, none, {16, 16, 16, 16}},
      {"defaults", Lists{}, none, {6, 6, 6, 6}},
      {"chroma from the plane before", Lists{.y = 7, .cr = 9}, none, {7, 7, 9, 6}},
      {"a default in between", Lists{.y = 7, .cb = kDefault, .y_8x8 = 11}, none, {7, 6, 6, 11}},
      {"picture lists alone", none, Lists{.cb = 8}, {6, 8, 8, 6}},
      {"picture on sequence", Lists{.y = 7, .y_8x8 = 11}, Lists{}, {7, 7, 7, 11}},
      {"chroma on the picture's luma", Lists{.y = 7, .cb = 8, .cr = 9}, Lists{.y = 10}, {10, 10, 10, 6}},
      {"sequence alone", Lists{.y = 7, .cb = 8, .cr = 9, .y_8x8 = 12}, none, {7, 8, 9, 12}},
  };
  for (const auto& c : cases) {
    q264td_sps sps = {};
    q264td_pps pps = {};
    if (c.sequence) sps.matrix = matrix_of(*c.sequence);
    if (c.picture) pps.matrix = matrix_of(*c.picture);
    EXPECT_EQ(chosen(sps, pps), c.expected) << c.name;
  }
}

// A Scaling kept from one slice to the next makes its quantisers again when anything they are made from changes.
TEST(H264Scaling, RemakesAfterAnyChange) {
  const struct {
    const char* name;
    void (*change)(q264td_sps&, q264td_pps&);
  } cases[] = {
      {"nothing", [](q264td_sps&, q264td_pps&) {}},
      {"a 4x4 weight", [](q264td_sps& sps, q264td_pps&) { sps.matrix = matrix_of({.cr = 9}); }},
      {"an 8x8 weight", [](q264td_sps& sps, q264td_pps&) { sps.matrix = matrix_of({.y_8x8 = 11}); }},
      {"a chroma offset", [](q264td_sps&, q264td_pps& pps) { pps.chroma_qp_offset[1] = 3; }},
      {"the entropy coder", [](q264td_sps&, q264td_pps& pps) { pps.cabac = true; }},
  };
  for (const auto& c : cases) {
    q264td_sps sps = {};
    q264td_pps pps = {};
    Scaling kept;
    kept.make_q_matrix(sps, pps);
    (void)kept.at(30);
    c.change(sps, pps);
    kept.make_q_matrix(sps, pps);
    Scaling fresh;
    fresh.make_q_matrix(sps, pps);
    EXPECT_EQ(std::memcmp(&kept.at(30), &fresh.at(30), sizeof(Quantiser)), 0) << c.name;
  }
}

}  // namespace
}  // namespace vorlex::h264
