// The macroblocks of an intra VOP (ISO/IEC 14496-2 6.2.5 and 6.2.6), with or without data partitioning.
#pragma once

#include <optional>

#include "codecs/mpeg4part2/mpeg4v/headers.h"
#include "codecs/mpeg4part2/mpeg4v/prediction.h"
#include "codecs/mpeg4part2/scan_tables.h"
#include "vorlex/mpeg4v.h"

namespace vorlex::mpeg4v {

// All of a macroblock but its AC coefficients. Data partitioning sends these for a whole packet ahead of the rest.
struct MacroblockHeader {
  int16_t dc[mpeg4part2::kBlocksPerMacroblock];  // The differentials; only data partitioning keeps them here.
  uint8_t pattern;
  uint8_t quant;
  bool has_dquant;
  bool has_dc_codes;  // Otherwise the DC comes with the ACs.
  bool has_ac_prediction;
};

struct Macroblock {
  mpeg4part2::MacroblockCoefficients blocks;
  MacroblockHeader header = {};
  unsigned ac_pattern = 0;  // The blocks that may hold more than a DC.
  int index = 0;            // It skips ahead where video packets are missing.
  int column = 0;
  int row = 0;
  qmp4vtd_core* core = nullptr;  // Readers without a quantiser note the coded levels and the neighbours here.
};

// Adds a block that has been read, but not predicted, to the lists. A DC with a code of its own is listed even when 0.
void list_levels(qmp4vtd_core& core, int index, const Block& block, const mpeg4part2::Scan& scan,
                 std::optional<int> dc);

// For a macroblock that has `in_packet` others before it in its packet.
void mark_avail_of_neighbor(qmp4vtd_core& core, int column, int columns, int in_packet);

enum class Outcome : int8_t { kDamaged = -1, kRead = 0, kEndOfData = 1 };

class MacroblockReader {
 public:
  // The records of data partitioning, once allocated, are kept.
  [[nodiscard]] bool allocate(Size macroblocks, bool partitioned);
  void reset();
  bool can_read_partitions() const { return partition_.size() != 0; }

  // Starts a picture, whose first macroblock `reader` stands at. The layer must outlive the picture.
  void start(const BitReader& reader, const Layer& layer, const Vop& vop);

  // Read the next macroblock into blocks that are clear. The picture must not be complete.
  template <class Quantiser>
  Outcome vld_mb_ip_vop(Macroblock& macroblock);
  template <class Quantiser>
  Outcome vld_mb_dp(Macroblock& macroblock);

  bool is_complete() const { return index_ == count_; }
  void stop() { index_ = count_; }

 private:
  bool may_be_at_resync_marker();
  bool read_packet_header();
  bool vld_dp_i_vop_header();
  template <class Quantiser, bool kPartitioned>
  Outcome vld_coef_mb(Macroblock& macroblock);

  BitReader reader_;
  const Layer* layer_ = nullptr;
  Vop vop_;  // Its quantiser is the running one.
  PredictorRing predictors_;
  Buffer<MacroblockHeader> partition_;  // By macroblock.
  int partition_end_ = 0;               // The first macroblock whose header has not been read.
  int packet_start_ = 0;                // Packets follow each other in raster order, so this tells what lies inside.
  int columns_ = 0;
  int count_ = 0;
  int index_ = 0;
  int column_ = 0;
  int row_ = 0;
};

}  // namespace vorlex::mpeg4v
