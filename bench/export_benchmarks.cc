// The Excel export against writing the same bytes raw, measured in the same
// run on generated contacts. A worksheet holds 65 535 contacts under its
// header row, so the largest register measured is that one. The ratios come last.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "export/table_cells.h"
#include "export/workbook/xls_file.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Each benchmark below runs once per entry. The last entry equals kTargetSize, the only size whose
// ratio gets a verdict in the summary.
constexpr int kSizes[] = {1000, 10000, TXLSfile::kMaxRows - 1};
constexpr int kTargetSize = TXLSfile::kMaxRows - 1;
// The export's real time may be at most this many times the raw write+fsync at kTargetSize. For
// example, 12 ms against 4 ms gives 3.00x, which is met.
constexpr double kTarget = 3.0;

// One register per size, built once and shared by all three benchmarks. The baselines write
// `workbook` so that they write exactly the bytes the export produced.
struct Register {
  std::string table_path;
  std::string workbook_path;
  std::string workbook;  // the bytes the export writes
};

// Builds a fresh TXLSfile on each call, queues every cell of the table into it and writes it to
// `path`. A failed write ends the run through Fail.
void Export(TQhTable& table, const std::string& path) {
  TXLSfile xls;
  xls.FileName = path;
  QueueTableCells(table, xls);
  if (const FsStatus status = xls.WriteToFile(); !status.ok()) Fail(status.error);
}

// Generates, opens and exports a size's register only on its first request, then returns the
// cached entry. This keeps the generation and the first export out of every timed loop. The
// reference stays valid because std::map never moves its nodes on insertion.
const Register& RegisterOf(int contacts) {
  static std::map<int, Register> made;
  if (auto found = made.find(contacts); found != made.end()) return found->second;
  fs::create_directories(DataFolder());
  // For 1000 contacts the stem is DataFolder()/export_1000, giving export_1000.qh and
  // export_1000.xls.
  const std::string stem = (DataFolder() / ("export_" + std::to_string(contacts))).string();
  Register data{stem + ".qh", stem + ".xls", {}};
  WriteContactsTable(data.table_path, GenerateContacts(static_cast<std::size_t>(contacts)));
  TQhTable table;
  table.SetTableName(data.table_path);
  table.Open();
  Export(table, data.workbook_path);
  // The exported workbook is read back so that the baselines and SetBytesProcessed use its exact
  // bytes and size.
  if (FsStatus status = FileSystem::Default()->ReadFile(data.workbook_path, &data.workbook); !status.ok())
    Fail(status.error);
  return made.emplace(contacts, std::move(data)).first->second;
}

void BM_Export(benchmark::State& state) {
  // The table is opened once, outside the loop, so each iteration times only the cell queueing and
  // the workbook write, overwriting the same file.
  const Register& data = RegisterOf(static_cast<int>(state.range(0)));
  TQhTable table;
  table.SetTableName(data.table_path);
  table.Open();
  for (auto _ : state) Export(table, data.workbook_path);
  // Bytes per iteration is the workbook size, so throughput compares directly with
  // BM_RawWriteAndSync.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.workbook.size()));
}

// The same bytes in one write to a file made anew, flushed to the disk as the export's are.
void BM_RawWriteAndSync(benchmark::State& state) {
  const Register& data = RegisterOf(static_cast<int>(state.range(0)));
  // Writing to a ".raw" sibling leaves the exported workbook untouched.
  const std::string path = data.workbook_path + ".raw";
  for (auto _ : state) {
    // O_TRUNC makes every iteration start from an empty file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write " + path);
    // write may accept fewer bytes than asked, so the loop continues from `done`. A return of zero
    // or less counts as failure.
    for (std::size_t done = 0; done < data.workbook.size();) {
      const ssize_t n = ::write(fd, data.workbook.data() + done, data.workbook.size() - done);
      if (n <= 0) Fail("cannot write " + path);
      done += static_cast<std::size_t>(n);
    }
    // The fsync keeps the flush to disk inside the timing, as the export's write has it.
    if (::fsync(fd) != 0 || ::close(fd) != 0) Fail("cannot flush " + path);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.workbook.size()));
}

// The same bytes through the program's atomic write: a temporary file, flushed, renamed over the old one.
void BM_AtomicWrite(benchmark::State& state) {
  const Register& data = RegisterOf(static_cast<int>(state.range(0)));
  // Each iteration replaces the ".atomic" file through the program's own atomic write.
  for (auto _ : state)
    if (FsStatus status = WriteFileAtomically(*FileSystem::Default(), data.workbook_path + ".atomic", data.workbook);
        !status.ok())
      Fail(status.error);
}

// Real time is used because fsync waits for the disk, which processor time would not show.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RawWriteAndSync)->Apply(Sizes);
BENCHMARK(BM_AtomicWrite)->Apply(Sizes);
BENCHMARK(BM_Export)->Apply(Sizes);

// Keeps each run's real time per iteration for the ratios.
class RatioReporter : public TimingReporter {
 public:
  // Looks up each export and baseline pair under the "name/size" keys that Keep stores. A pair
  // missing either run, for example one left out by a filter, is skipped.
  void PrintSummary() const override {
    std::printf("\n%-32s %8s %11s %11s %8s  %s\n", "comparison (real time)", "contacts", "export", "baseline",
                "ratio", "target");
    for (const char* baseline : {"BM_RawWriteAndSync", "BM_AtomicWrite"})
      for (int size : kSizes) {
        const auto measured = seconds_.find("BM_Export/" + std::to_string(size));
        const auto base = seconds_.find(std::string(baseline) + "/" + std::to_string(size));
        if (measured == seconds_.end() || base == seconds_.end()) continue;
        const double ratio = measured->second / base->second;
        // Only the largest size against the raw write+fsync is judged. Every other row leaves the
        // target column empty.
        const bool judged = size == kTargetSize && std::string(baseline) == "BM_RawWriteAndSync";
        std::printf("%-32s %8d %8.2f ms %8.2f ms %7.2fx  %s\n",
                    baseline == std::string("BM_RawWriteAndSync") ? "export vs raw write+fsync"
                                                                  : "export vs atomic write+fsync",
                    size, measured->second * 1e3, base->second * 1e3, ratio,
                    judged ? (ratio <= kTarget ? "<= 3.0x met" : "<= 3.0x MISSED") : "");
      }
  }

 private:
  // Cuts the run name before its second '/', so "BM_Export/1000/real_time" becomes
  // "BM_Export/1000". With no '/' at all, both finds give npos and the whole name is kept. A later
  // run under the same key overwrites the earlier one.
  void Keep(const Run& run, double seconds) override {
    const std::string name = run.run_name.str();
    seconds_[name.substr(0, name.find('/', name.find('/') + 1))] = seconds;
  }

  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  qht::RatioReporter reporter;
  return qht::RunBenchmarks(argc, argv, reporter);
}
