// vCard and CSV import and export of generated registers against the Excel
// export of the same register, measured in the same run. A worksheet holds
// 65 535 contacts, so the 100 000 contacts are set against the largest
// worksheet contact for contact. The ratios come last. The machine's speed
// drifts from second to second, so each benchmark runs five times, the runs
// of all of them shuffled, and each ratio is given of the fastest runs of both
// sides and of their medians.
// The vCard import as a whole process (qhtable vcard-import) is also set
// against Debian's abook converting the same file, where abook is installed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "exchange/address_book_file.h"
#include "exchange/cp1250_fit.h"
#include "exchange/damaged_books.h"
#include "exchange/register_import.h"
#include "export/table_cells.h"
#include "export/workbook/xls_file.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

constexpr int kWorksheetContacts = TXLSfile::kMaxRows - 1;
constexpr int kSizes[] = {10000, kWorksheetContacts, 100000};
constexpr double kTarget = 3.0;
constexpr double kPeerTarget = 1.0;
// The counter of a benchmark that runs programs: their user and system time per run.
constexpr char kChildSeconds[] = "child_cpu_s";

std::string Stem(int contacts) { return (DataFolder() / ("exchange_" + std::to_string(contacts))).string(); }

// The register of `contacts` generated contacts, made once.
const std::string& RegisterOf(int contacts) {
  static std::map<int, std::string> made;
  if (const auto found = made.find(contacts); found != made.end()) return found->second;
  fs::create_directories(DataFolder());
  const std::string path = Stem(contacts) + ".qh";
  WriteContactsTable(path, GenerateContacts(static_cast<std::size_t>(contacts)));
  return made.emplace(contacts, path).first->second;
}

void OpenTable(TQhTable& table, const std::string& path) {
  table.SetTableName(path);
  table.Open();
}

enum class Kind { kVCard, kCsv };

std::string FileBytes(TQhTable& table, Kind kind) {
  return WriteAddressBook(table, nullptr, *FileSystem::Default(),
                          kind == Kind::kCsv ? AddressBookFormat::kCsv : AddressBookFormat::kVCard40)
      .bytes;
}

void BM_ExcelExport(benchmark::State& state) {
  TQhTable table;
  OpenTable(table, RegisterOf(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    TXLSfile xls;
    xls.FileName = Stem(static_cast<int>(state.range(0))) + ".xls";
    QueueTableCells(table, xls);
    if (const FsStatus status = xls.WriteToFile(); !status.ok()) Fail(status.error);
  }
}

void BM_Export(benchmark::State& state, Kind kind) {
  TQhTable table;
  OpenTable(table, RegisterOf(static_cast<int>(state.range(0))));
  const std::string path = Stem(static_cast<int>(state.range(0))) + (kind == Kind::kCsv ? ".csv" : ".vcf");
  for (auto _ : state)
    if (const FsStatus status = WriteFileAtomically(*FileSystem::Default(), path, FileBytes(table, kind));
        !status.ok())
      Fail(status.error);
}

// The file read, its contacts added to an empty register and the register written.
void BM_Import(benchmark::State& state, Kind kind) {
  const int contacts = static_cast<int>(state.range(0));
  TQhTable source;
  OpenTable(source, RegisterOf(contacts));
  const std::string bytes = FileBytes(source, kind);
  const std::string target_path = Stem(contacts) + "_import.qh";
  // The register of the run before goes away outside the timing, as a new one is made.
  std::optional<TQhTable> target;
  for (auto _ : state) {
    state.PauseTiming();
    target.reset();
    WriteContactsTable(target_path, {});
    OpenTable(target.emplace(), target_path);
    state.ResumeTiming();
    ContactImport import({*target, target_path, nullptr, {}}, *FileSystem::Default());
    ReadAddressBook(bytes, [&import](const AddressCard& card) { import.Add(card); });
    if (const ImportResult result = import.Finish(); result.failure) Fail(result.failure->message);
  }
}

// The file read into cards alone, which tells the reading from the adding apart.
void BM_Read(benchmark::State& state, Kind kind) {
  const int contacts = static_cast<int>(state.range(0));
  TQhTable source;
  OpenTable(source, RegisterOf(contacts));
  const std::string bytes = FileBytes(source, kind);
  for (auto _ : state) {
    std::size_t cards = 0;
    ReadAddressBook(bytes, [&cards](const AddressCard&) { ++cards; });
    benchmark::DoNotOptimize(cards);
  }
}

// Runs a program found on the PATH to its end, its output silenced; false when it cannot start or fails.
// `processor_seconds`, where given, gets the user and system time the program took.
bool RunProgram(const std::vector<std::string>& words, double* processor_seconds = nullptr) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (started != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  if (processor_seconds != nullptr) *processor_seconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The processor time of the programs a benchmark ran, per run, beside its real time.
void CountChildTime(benchmark::State& state, double processor_seconds) {
  state.counters[kChildSeconds] = benchmark::Counter(processor_seconds, benchmark::Counter::kAvgIterations);
}

bool Installed(const std::string& program) {
  return RunProgram({"sh", "-c", "command -v " + program + " >/dev/null"});
}

std::string VCardFileOf(int contacts) {
  static std::map<int, std::string> made;
  if (const auto found = made.find(contacts); found != made.end()) return found->second;
  TQhTable source;
  OpenTable(source, RegisterOf(contacts));
  const std::string path = Stem(contacts) + "_peer.vcf";
  if (const FsStatus status = WriteFileAtomically(*FileSystem::Default(), path, FileBytes(source, Kind::kVCard));
      !status.ok())
    Fail(status.error);
  return made.emplace(contacts, path).first->second;
}

// The whole process: qhtable started, the file read into an empty register, the register written, the end.
void BM_ImportProcess(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  const std::string file = VCardFileOf(contacts);
  const std::string target_path = Stem(contacts) + "_process.qh";
  double processor_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WriteContactsTable(target_path, {});
    state.ResumeTiming();
    if (!RunProgram({QHTABLE_PATH, "vcard-import", target_path, file}, &processor_seconds))
      Fail("qhtable vcard-import failed");
  }
  CountChildTime(state, processor_seconds);
}

// Debian's address book converting the same file into its own format.
void BM_AbookConvert(benchmark::State& state) {
  if (!Installed("abook")) {
    state.SkipWithError("abook is not installed (bench/run_exchange_benchmarks.sh installs it)");
    return;
  }
  const int contacts = static_cast<int>(state.range(0));
  const std::string file = VCardFileOf(contacts);
  const std::string out = Stem(contacts) + "_abook.txt";
  double processor_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(out);  // abook writes no file over another
    state.ResumeTiming();
    if (!RunProgram({"abook", "--convert", "--informat", "vcard", "--infile", file, "--outformat", "abook",
                     "--outfile", out},
                    &processor_seconds))
      Fail("abook --convert failed");
  }
  CountChildTime(state, processor_seconds);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

void WorksheetSizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes)
    if (size <= kWorksheetContacts) b->Arg(size);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

// Damaged and unusual shapes read into cards and fitted to the register's
// code page, at about 1 MB and 4 MB: the time per byte must stay the same.
constexpr int kDamagedMegabytes[] = {1, 4};

struct DamagedShape {
  const char* name;
  std::string (*make)(int);
  int units_per_megabyte;
};

constexpr DamagedShape kDamagedShapes[] = {
    {"base64_without_colon", damaged_books::Base64UnderHeadWithoutColon, 13000},
    {"soft_breaks", damaged_books::SoftBreaksBehindUnbalancedQuote, 14000},
    {"many_properties", damaged_books::ManyProperties, 140000},
    {"foreign_letters", damaged_books::DistinctForeignLetters, 250000},
    {"phone_columns", damaged_books::NumberedPhoneColumns, 20000},
    {"address_columns", damaged_books::NumberedAddressColumns, 40000},
    {"cells_beyond_header", damaged_books::CellsBeyondHeader, 500000},
};

void BM_Damaged(benchmark::State& state, const DamagedShape& shape) {
  const std::string bytes = shape.make(shape.units_per_megabyte * static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::size_t fitted_bytes = 0;
    ReadAddressBook(bytes, [&fitted_bytes](const AddressCard& card) {
      for (const CardField& field : kCardFields) fitted_bytes += FitToCp1250(card.*field.text).bytes.size();
      fitted_bytes += FitToCp1250(RemarkText(card)).bytes.size();
    });
    benchmark::DoNotOptimize(fitted_bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void DamagedSizes(benchmark::internal::Benchmark* b) {
  for (int megabytes : kDamagedMegabytes) b->Arg(megabytes);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ExcelExport)->Apply(WorksheetSizes);
BENCHMARK_CAPTURE(BM_Export, vcard, Kind::kVCard)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Export, csv, Kind::kCsv)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Import, vcard, Kind::kVCard)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Import, csv, Kind::kCsv)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Read, vcard, Kind::kVCard)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Read, csv, Kind::kCsv)->Apply(Sizes);
const bool kDamagedRegistered = [] {
  for (const DamagedShape& shape : kDamagedShapes)
    benchmark::RegisterBenchmark((std::string("BM_Damaged/") + shape.name).c_str(), BM_Damaged, shape)
        ->Apply(DamagedSizes);
  return true;
}();
BENCHMARK(BM_ImportProcess)->Apply(Sizes);
BENCHMARK(BM_AbookConvert)->Apply(Sizes);

// Keeps every run's real time per contact, or per byte of a damaged file, and
// the processor time of the programs a run started, for the ratios. A ratio
// is given twice: of the fastest runs of both sides, which the machine's
// other work disturbs least, and of their medians; a target is met by both.
class RatioReporter : public TimingReporter {
 public:
  void PrintSummary() const override {
    std::printf("\n%-26s %8s %14s %14s %9s %9s  %s\n", "against the Excel export", "contacts", "us/contact min",
                "Excel (same)", "fastest", "median", "target");
    for (const char* measured : {"BM_Export/vcard", "BM_Export/csv", "BM_Import/vcard", "BM_Import/csv"})
      for (int size : kSizes) {
        const auto found = real_.find({measured, size});
        const auto excel = real_.find({"BM_ExcelExport", std::min(size, kWorksheetContacts)});
        if (found == real_.end() || excel == real_.end()) continue;
        const double fastest = Fastest(found->second) / Fastest(excel->second);
        const double median = Median(found->second) / Median(excel->second);
        std::printf("%-26s %8d %14.3f %14.3f %8.2fx %8.2fx  %s\n", measured, size, Fastest(found->second) * 1e6,
                    Fastest(excel->second) * 1e6, fastest, median,
                    size == 100000 ? Verdict(fastest, median, kTarget).c_str() : "");
      }
    std::printf("\n%-34s %16s %16s %8s  %s\n", "damaged shape, time per byte (fastest)", "ns/byte at 1 MB",
                "ns/byte at 4 MB", "growth", "target");
    for (const DamagedShape& shape : kDamagedShapes) {
      const std::string name = std::string("BM_Damaged/") + shape.name;
      const auto small = real_.find({name, kDamagedMegabytes[0]});
      const auto large = real_.find({name, kDamagedMegabytes[1]});
      if (small == real_.end() || large == real_.end()) continue;
      const double growth = Fastest(large->second) / Fastest(small->second);
      std::printf("%-34s %16.2f %16.2f %7.2fx  %s\n", shape.name, Fastest(small->second) * 1e9,
                  Fastest(large->second) * 1e9, growth, growth <= kDamagedGrowth ? "<= 2.5x met" : "<= 2.5x MISSED");
    }
    // The import saves the register and waits for the disk, abook does not: the
    // wait, which the disk's other writers lengthen, shows in the real time
    // alone, and most in the median; the processor time leaves it out.
    std::printf("\n%-26s %8s %14s %14s %9s %9s %9s  %s\n", "against abook --convert", "contacts", "us/contact min",
                "abook (same)", "fastest", "median", "processor", "target");
    for (int size : kSizes) {
      const auto ours = real_.find({"BM_ImportProcess", size});
      const auto abook = real_.find({"BM_AbookConvert", size});
      if (ours == real_.end() || abook == real_.end()) continue;
      const double fastest = Fastest(ours->second) / Fastest(abook->second);
      const double median = Median(ours->second) / Median(abook->second);
      const double processor = Median(processor_.at({"BM_ImportProcess", size})) /
                               Median(processor_.at({"BM_AbookConvert", size}));
      std::printf("%-26s %8d %14.3f %14.3f %8.2fx %8.2fx %8.2fx  %s\n", "vCard import, process", size,
                  Fastest(ours->second) * 1e6, Fastest(abook->second) * 1e6, fastest, median, processor,
                  size == 100000 ? Verdict(fastest, median, kPeerTarget).c_str() : "");
    }
  }

 private:
  // Linear reading takes the same time per byte at either size, give or take
  // the memory first handed out for the larger one, which a virtual machine
  // makes dear; a reader in the square of the size would take four times as long.
  static constexpr double kDamagedGrowth = 2.5;

  // Keyed by the benchmark and its argument: contacts, or a damaged file's megabytes.
  using Runs = std::map<std::pair<std::string, int>, std::vector<double>>;

  void Keep(const Run& run, double seconds) override {
    const bool damaged = run.run_name.function_name.starts_with("BM_Damaged");
    const double per = damaged ? run.counters.at("file_bytes").value : std::stoi(run.run_name.args);
    const std::pair<std::string, int> key{run.run_name.function_name, std::stoi(run.run_name.args)};
    real_[key].push_back(seconds / per);
    if (const auto child = run.counters.find(kChildSeconds); child != run.counters.end())
      processor_[key].push_back(child->second.value / per);
  }

  // A target is met when the ratios of the fastest runs and of the medians both meet it.
  static std::string Verdict(double fastest, double median, double target) {
    char bound[16];
    std::snprintf(bound, sizeof bound, "<= %.1fx ", target);
    if (fastest <= target && median <= target) return bound + std::string("met");
    return bound + std::string(fastest <= target ? "met by the fastest runs only" : "MISSED");
  }
  static double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }
  static double Median(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    const std::size_t half = runs.size() / 2;
    return runs.size() % 2 == 1 ? runs[half] : (runs[half - 1] + runs[half]) / 2;
  }

  Runs real_;
  Runs processor_;
};

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  // Flags given on the command line come later and win.
  std::string repetitions = "--benchmark_repetitions=5", shuffled = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, {repetitions.data(), shuffled.data()});
  argc = static_cast<int>(args.size());
  argv = args.data();
  qht::RatioReporter reporter;
  return qht::RunBenchmarks(argc, argv, reporter);
}
