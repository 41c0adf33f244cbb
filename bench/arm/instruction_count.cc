// A qemu plugin, built for the host, that counts the guest instructions run between the first and the last mark of
// bench/arm/mark.h.
//
//   qemu-arm -plugin libinstruction_count.so,out=FILE[,by=block] PROGRAM...
//
// FILE gets "instructions N", or with by=block one line "ADDRESS N" for each translated block that ran, by its guest
// address, and then "instructions N". A block's count is added inline by the translated code, so counting costs
// little; the counters are not atomic, so the guest runs one thread.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "bench/arm/mark.h"

// The part of qemu's plugin interface, version 1 (qemu 7.2), that this file uses. Debian ships no header for it.
extern "C" {
using qemu_plugin_id_t = uint64_t;
struct qemu_plugin_tb;
struct qemu_info_t {
  const char* target_name;
  // More fields follow, which this file does not read.
};
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
using qemu_plugin_udata_cb_t = void (*)(qemu_plugin_id_t, void*);
using qemu_plugin_vcpu_tb_trans_cb_t = void (*)(qemu_plugin_id_t, qemu_plugin_tb*);
using qemu_plugin_vcpu_syscall_cb_t = void (*)(qemu_plugin_id_t, unsigned int vcpu, int64_t number, uint64_t a1,
                                               uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                                               uint64_t a7, uint64_t a8);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t callback);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_syscall_cb_t callback);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t callback, void* data);
void qemu_plugin_register_vcpu_tb_exec_inline(qemu_plugin_tb* tb, qemu_plugin_op op, void* counter, uint64_t amount);
size_t qemu_plugin_tb_n_insns(const qemu_plugin_tb* tb);
uint64_t qemu_plugin_tb_vaddr(const qemu_plugin_tb* tb);

__attribute__((visibility("default"))) extern const int qemu_plugin_version;
__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                                                               char** argv);
}

const int qemu_plugin_version = 1;

namespace {

constexpr int64_t kArmClose = 6;  // The number of close() among 32-bit ARM's system calls.

struct Counts {
  std::string out;
  bool by_block = false;
  uint64_t total = 0;
  int marks = 0;
  uint64_t at_first_mark = 0;
  uint64_t at_last_mark = 0;
  // By guest address. Translated code adds to these counters, so they never move: a map's values stay where they are.
  std::unordered_map<uint64_t, uint64_t> blocks;
  std::unordered_map<uint64_t, uint64_t> blocks_at_last_mark;
  std::mutex translating;
};

// Lives as long as the process; qemu calls the plugin's functions until it exits.
Counts* counts;

void on_translate(qemu_plugin_id_t /*id*/, qemu_plugin_tb* tb) {
  uint64_t* counter = &counts->total;
  if (counts->by_block) {
    const std::lock_guard lock(counts->translating);
    counter = &counts->blocks[qemu_plugin_tb_vaddr(tb)];
  }
  qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, counter, qemu_plugin_tb_n_insns(tb));
}

void on_system_call(qemu_plugin_id_t /*id*/, unsigned int /*vcpu*/, int64_t number, uint64_t a1, uint64_t /*a2*/,
                    uint64_t /*a3*/, uint64_t /*a4*/, uint64_t /*a5*/, uint64_t /*a6*/, uint64_t /*a7*/,
                    uint64_t /*a8*/) {
  if (number != kArmClose || static_cast<int32_t>(a1) != vorlex::bench::kMarkDescriptor) return;
  const std::lock_guard lock(counts->translating);
  if (counts->marks++ == 0) {
    counts->at_first_mark = counts->total;
    for (auto& [address, n] : counts->blocks) n = 0;
  }
  counts->at_last_mark = counts->total;
  counts->blocks_at_last_mark = counts->blocks;
}

void at_exit(qemu_plugin_id_t /*id*/, void* /*data*/) {
  FILE* out = std::fopen(counts->out.c_str(), "w");
  if (out == nullptr) return std::perror(counts->out.c_str());
  uint64_t total = counts->at_last_mark - counts->at_first_mark;
  if (counts->by_block) {
    total = 0;
    for (const auto& [address, n] : counts->blocks_at_last_mark) {
      if (n != 0) std::fprintf(out, "%" PRIx64 " %" PRIu64 "\n", address, n);
      total += n;
    }
  }
  // Without two marks there is nothing between them.
  if (counts->marks >= 2) std::fprintf(out, "instructions %" PRIu64 "\n", total);
  std::fclose(out);
}

}  // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv) {
  if (std::strcmp(info->target_name, "arm") != 0) return std::fputs("counts 32-bit ARM only\n", stderr), -1;
  counts = new Counts;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("out=")) {
      counts->out = argument.substr(4);
    } else if (argument == "by=block") {
      counts->by_block = true;
    } else {
      return std::fprintf(stderr, "unknown argument %s\n", argv[i]), -1;
    }
  }
  if (counts->out.empty()) return std::fputs("out=FILE is missing\n", stderr), -1;
  qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
  qemu_plugin_register_vcpu_syscall_cb(id, on_system_call);
  qemu_plugin_register_atexit_cb(id, at_exit, nullptr);
  return 0;
}
