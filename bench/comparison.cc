/*
 * Times pairs of jobs with Google Benchmark and prints them as a Markdown table. compare() only
 * registers a row; when it runs, its medians travel to the reporter as named counters, and a row
 * without counters stands for a failure. The reporter keeps running totals for the closing mean
 * and remembers failures, which become the exit code.
 */
#include "bench/comparison.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/support/heap.h"

namespace vorlex::bench {
namespace {

// Runs a job and notes its time in milliseconds.
bool run_timed(const Job& job, std::vector<double>& times) {
  const auto start = std::chrono::steady_clock::now();
  const bool succeeded = job();
  times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  return succeeded;
}

// Takes a copy, so sorting leaves the caller's order alone. There must be at least one time; for
// an even count the upper middle is taken, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

class Table : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override {
    std::printf("| %-34s | %8s | %-12s | %8s | %5s | %13s |\n", "job", "ours, ms", "yardstick", "its ms", "ratio",
                "peak heap, KB");
    std::puts("|---|--:|---|--:|--:|--:|");
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      // Both failure exits in compare() come before the counters are set, so an empty set
      // identifies a failed row. Testing it first also keeps the at() calls below from throwing.
      if (run.counters.empty()) {
        std::printf("| %-34s | failed |\n", name.c_str());
        failed_ = true;
        continue;
      }
      const double ours = run.counters.at("ours");
      const double theirs = run.counters.at("theirs");
      std::printf("| %-34s | %8.3f | %-12s | %8.3f | %5.2f | %13.0f |\n", name.c_str(), ours, run.report_label.c_str(),
                  theirs, ours / theirs, run.counters.at("heap") / 1024);
      if (run.counters.at("averaged") != 0) {
        // Summing logarithms makes opposite ratios cancel: 0.5 and 2 average to 1.00, where an
        // arithmetic mean would give 1.25.
        sum_of_logarithms_ += std::log(ours / theirs);
        ++averaged_rows_;
      }
    }
  }

  void Finalize() override {
    // With no averaged row the mean would be zero divided by zero.
    if (averaged_rows_ == 0) return;
    std::printf("\nGeometric mean of the %d rows of the library's own decoders: %.2f\n", averaged_rows_,
                std::exp(sum_of_logarithms_ / averaged_rows_));
  }

  bool failed() const { return failed_; }

 private:
  double sum_of_logarithms_ = 0;
  int averaged_rows_ = 0;
  bool failed_ = false;
};

}  // namespace

void compare(const std::string& name, Job ours, const std::string& yardstick_name, Job yardstick, bool averaged) {
  // Everything is captured by value, since the body runs long after compare() has returned.
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    // A job may prepare its input in its first run.
    if (!ours() || !yardstick()) return state.SkipWithError("failed");
    // Created after the first runs, so one-time allocations made there come before the watch.
    test::HeapWatch heap(std::nullopt);
    std::vector<double> our_times;
    std::vector<double> their_times;
    for ([[maybe_unused]] auto turn : state) {
      if (!run_timed(ours, our_times) || !run_timed(yardstick, their_times)) return state.SkipWithError("failed");
    }
    state.counters = {{"ours", median(our_times)},
                      {"theirs", median(their_times)},
                      {"heap", heap.peak_bytes},
                      {"averaged", averaged}};
    state.SetLabel(yardstick_name);
  });
}

}  // namespace vorlex::bench

int main(int argc, char** argv) {
  using namespace vorlex::bench;
  benchmark::Initialize(&argc, argv);
  // Rows must be registered before RunSpecifiedBenchmarks, which runs only what is known by then.
  add_thumbnail_rows();
  add_toolkit_rows();
  Table table;
  benchmark::RunSpecifiedBenchmarks(&table);
  return table.failed() ? 1 : 0;
}
