// Counts one job of the benchmark on 32-bit ARM, under qemu with the plugin of instruction_count.cc.
//
//   vorlex_count --list                        the streams that the benchmark decodes: NAME WIDTH HEIGHT own|adapter
//   vorlex_count ours|libavcodec NAME ROUNDS PICTURE.rgba
//
// The job runs once before the first mark, so that loading, binding and what a library sets up once stay out of the
// count, then ROUNDS times before the second. The last thumbnail goes to PICTURE.rgba, and standard error gets the
// executable segments of every loaded object, "segment START END BIAS PATH", by which a profile finds its functions.
#include <libyuv.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/arm/mark.h"
#include "bench/bare_decoders.h"
#include "bench/jobs.h"
#include "bench/libavcodec.h"
#include "tests/support/heap.h"

namespace vorlex::bench {
namespace {

void mark() { close(kMarkDescriptor); }

// Under qemu a program reads the host's /proc/cpuinfo, so the libraries that look there are told what a device with
// NEON would show: libyuv through its flags, libaom through the variable that it reads in place of the file.
void claim_neon() {
  libyuv::SetCpuFlags(libyuv::kCpuInitialized | libyuv::kCpuHasARM | libyuv::kCpuHasNEON);
  setenv("AOM_SIMD_CAPS", "0x4", 0);
}

// `program` is the path of this program, which the loader leaves unnamed.
int print_segments(dl_phdr_info* object, size_t /*size*/, void* program) {
  for (int i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = object->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0) continue;
    const unsigned long start = object->dlpi_addr + header.p_vaddr;
    std::fprintf(stderr, "segment %lx %lx %lx %s\n", start, start + header.p_memsz,
                 static_cast<unsigned long>(object->dlpi_addr),
                 object->dlpi_name[0] ? object->dlpi_name : static_cast<const char*>(program));
  }
  return 0;
}

int list() {
  for (const test::Case& c : timing_cases()) {
    std::printf("%s %d %d %s\n", c.name.c_str(), c.width, c.height, bare_decode(c) ? "adapter" : "own");
  }
  return 0;
}

int count(const char* program, const std::string& side, const std::string& name, int rounds, const char* picture_path) {
  const auto cases = timing_cases();
  const auto c = std::find_if(cases.begin(), cases.end(), [&](const test::Case& each) { return each.name == name; });
  if (c == cases.end() || rounds < 1) return std::fprintf(stderr, "no stream %s\n", name.c_str()), 2;
  claim_neon();
  // The heap of the benchmark, which leaves new blocks as they come.
  const test::HeapWatch heap(std::nullopt);
  const auto thumbnail = thumbnail_picture();
  const Job job = side == "ours" ? our_thumbnail(*c, c->stream(), thumbnail) : libavcodec_thumbnail(*c, thumbnail);
  bool succeeded = job();
  mark();
  for (int round = 0; round < rounds; ++round) succeeded = job() && succeeded;
  mark();
  const std::vector<uint8_t> pixels = thumbnail->pixels();
  std::ofstream(picture_path, std::ios::binary).write(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  dl_iterate_phdr(print_segments, const_cast<char*>(program));
  if (!succeeded) std::fprintf(stderr, "%s failed on %s\n", side.c_str(), name.c_str());
  return succeeded ? 0 : 1;
}

}  // namespace
}  // namespace vorlex::bench

int main(int argc, char** argv) {
  using namespace vorlex::bench;
  if (argc == 2 && std::string(argv[1]) == "--list") return list();
  if (argc == 5 && (std::string(argv[1]) == "ours" || std::string(argv[1]) == "libavcodec")) {
    return count(argv[0], argv[1], argv[2], std::atoi(argv[3]), argv[4]);
  }
  std::fputs("usage: vorlex_count --list | vorlex_count ours|libavcodec NAME ROUNDS PICTURE.rgba\n", stderr);
  return 2;
}
