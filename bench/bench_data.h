#pragma once
// What the benchmarks share: where their generated files go, how they stop
// when a step fails (a figure measured over a failed step would mislead), and
// how they run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qht {

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// $QHT_BENCH_DIR, else qht_bench_data in the working folder.
inline std::filesystem::path DataFolder() {
  const char* folder = std::getenv("QHT_BENCH_DIR");
  return folder && *folder ? std::filesystem::path(folder) : std::filesystem::current_path() / "qht_bench_data";
}

// The file `stem`_`contacts`.qh in the data folder, holding that many
// generated contacts; made once in a run, by `make` given the path.
template <typename Make>
std::string GeneratedFile(const std::string& stem, int contacts, Make&& make) {
  static std::map<std::pair<std::string, int>, std::string> made;
  if (auto found = made.find({stem, contacts}); found != made.end()) return found->second;
  std::filesystem::create_directories(DataFolder());
  const std::string path = (DataFolder() / (stem + "_" + std::to_string(contacts) + ".qh")).string();
  make(path);
  return made.emplace(std::pair{stem, contacts}, path).first->second;
}

// Prints each run as usual and hands every measured one to Keep with its real
// time per iteration in seconds; PrintSummary sets what was kept against the
// baselines once all have run.
class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        Keep(run, run.real_accumulated_time / static_cast<double>(run.iterations));
  }
  virtual void PrintSummary() const = 0;

 protected:
  virtual void Keep(const Run& run, double seconds) = 0;
};

// Runs the benchmarks the command line selects through `reporter`, whose
// summary (the ratios against the baselines) comes last.
template <typename Reporter>
int RunBenchmarks(int argc, char** argv, Reporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qht
