// The main window's paths at 100 000 generated contacts, each against the
// engine work it needs, measured in the same run: the start to the first
// contact shown against an open and one order; a title click against one
// order; a tab jump against one Locate; New, a name and OK against one save;
// Delete against one save. A window path runs its handler with everything it
// sets off (the grid, the bound boxes, the record-change refresh and the
// events they post), without painting. Wall-clock times, since a save waits
// for the disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/alphabet_tabs.h"
#include "app/cp1250_input.h"
#include "app/data/delivered_data.h"
#include "app/database_set.h"
#include "app/dataset_model.h"
#include "app/dialogs.h"
#include "app/fake_dialogs.h"
#include "app/shell/fake_shell.h"
#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "frame/main_form.h"
#include "register/contact_register.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

constexpr int kContacts = 100000;
constexpr int kNevColumn = 0;
constexpr int kHelysegColumn = 10;
constexpr double kTargetRatio = 2.0;
constexpr double kLimitMs = 100.0;

// A program folder with the delivered files and the generated contacts as its database.
class ProgramFolder {
 public:
  ProgramFolder() {
    path_ = fs::temp_directory_path() / ("qht_window_paths_bench_" + std::to_string(::getpid()));
    fs::create_directories(path_);
    WriteDeliveredData(Path(), {});
    WriteContactsTable(Database(), GenerateContacts(kContacts));
  }
  ~ProgramFolder() { fs::remove_all(path_); }

  std::string Path() const { return path_.string() + "/"; }
  std::string Database() const { return DefaultDatabasePath(Path()); }

 private:
  fs::path path_;
};

ProgramFolder& Folder() {
  static ProgramFolder folder;
  return folder;
}

// The main window over the folder, opened as at start-up; shown, so that the
// grid has the size it has on a screen.
struct OpenWindow {
  OpenWindow() : state(shell, dialogs, Folder().Path()), form(state) {
    form.show();
    form.FirstActivation();
    Settle();
  }
  static void Settle() { QCoreApplication::processEvents(); }
  ContactRegister& Register() { return form.Register(); }

  FakeDialogs dialogs;
  DialogsScope scope{&dialogs};
  FakeShell shell;
  ProgramState state;
  TMainForm form;
};

// ---- the engine work ----

void OpenContacts(TQhTable& table) {
  table.SetTableName(Folder().Database());
  table.Open();
}

void BM_EngineOpenAndOrder(benchmark::State& state) {
  for (auto _ : state) {
    TQhTable table("T1");
    OpenContacts(table);
    table.SetIndexFieldNames("Nev");
    benchmark::DoNotOptimize(table.RecordCount());
  }
}

void BM_EngineOrder(benchmark::State& state) {
  TQhTable table("T1");
  OpenContacts(table);
  const std::string orders[] = {"Helyseg", "Nev"};
  std::size_t next = 0;
  for (auto _ : state) {
    table.SetIndexFieldNames(orders[next]);
    next = 1 - next;
  }
}

void BM_EngineLocate(benchmark::State& state) {
  TQhTable table("T1");
  OpenContacts(table);
  table.SetIndexFieldNames("Nev");
  std::vector<std::string> letters;
  for (const QString& letter : AlphabetLetters()) letters.push_back(*ToCp1250(letter));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.Locate("Nev", letters[next], loCaseInsensitive | loPartialKey));
    next = (next + 1) % letters.size();
  }
}

void BM_EngineSave(benchmark::State& state) {
  TQhTable table("T1");
  OpenContacts(table);
  table.SetIndexFieldNames("Nev");
  for (auto _ : state) table.SaveToFile(Folder().Database());
}

// ---- the window paths ----

void BM_WindowStart(benchmark::State& state) {
  std::optional<OpenWindow> window;
  for (auto _ : state) {
    window.emplace();
    benchmark::DoNotOptimize(window->Register().RacsModel->rowCount());
    state.PauseTiming();  // closing the window is not part of the start
    window.reset();
    state.ResumeTiming();
  }
}

// The resident memory of this process in KiB, as the system counts it.
long ResidentKib() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  std::fclose(status);
  return kib;
}

// Also tells whether the memory grows from one re-order to the next: the
// resident memory after two clicks (both orders made once) and after all.
void BM_WindowTitleClick(benchmark::State& state) {
  OpenWindow window;
  const int columns[] = {kHelysegColumn, kNevColumn};
  std::size_t next = 0;
  const auto click = [&] {
    window.Register().RacsTitleClick(columns[next]);
    OpenWindow::Settle();
    next = 1 - next;
  };
  click();
  click();
  const long settled_kib = ResidentKib();
  for (auto _ : state) click();
  const long growth_kib = ResidentKib() - settled_kib;
  state.counters["resident_MiB"] = static_cast<double>(settled_kib) / 1024;
  state.counters["growth_KiB_per_click"] = static_cast<double>(growth_kib) / static_cast<double>(state.iterations());
}

void BM_WindowTabJump(benchmark::State& state) {
  OpenWindow window;
  AlphabetTabs* tabs = window.Register().TC1;
  int next = 1;
  for (auto _ : state) {
    tabs->setCurrentIndex(next);
    OpenWindow::Settle();
    next = (next + 1) % tabs->count();
  }
}

void BM_WindowNewAndOk(benchmark::State& state) {
  OpenWindow window;
  ContactRegister& contacts = window.Register();
  for (auto _ : state) {
    contacts.FelvetelGombClick();
    window.state.tables.T1.FieldByName("Nev").SetAsString("Bench Elek");
    contacts.RendbenGombClick();
    OpenWindow::Settle();
  }
}

void BM_WindowDelete(benchmark::State& state) {
  OpenWindow window;
  for (auto _ : state) {
    window.dialogs.yes_answers = {true};
    window.Register().TorlesGombClick();
    OpenWindow::Settle();
  }
}

BENCHMARK(BM_EngineOpenAndOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowTitleClick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineLocate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowTabJump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowNewAndOk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowDelete)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual, then each window path against its engine work.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double iterations = static_cast<double>(run.iterations);
      wall_ms_[run.run_name.function_name].push_back(run.real_accumulated_time / iterations * 1e3);
      cpu_ms_[run.run_name.function_name].push_back(run.cpu_accumulated_time / iterations * 1e3);
    }
  }

  void PrintSummary() const {
    std::printf("\nwindow paths at %d contacts (median of the repetitions; target %.1fx of the wall clock, "
                "limit %.0f ms; the processor's time beside it)\n",
                kContacts, kTargetRatio, kLimitMs);
    const struct {
      const char* path;
      const char* window;
      const char* engine;
      const char* work;
    } pairs[] = {{"start to first contact shown", "BM_WindowStart", "BM_EngineOpenAndOrder", "open + order"},
                 {"title click", "BM_WindowTitleClick", "BM_EngineOrder", "one order"},
                 {"tab jump", "BM_WindowTabJump", "BM_EngineLocate", "one Locate"},
                 {"New, a name, OK", "BM_WindowNewAndOk", "BM_EngineSave", "one save"},
                 {"Delete", "BM_WindowDelete", "BM_EngineSave", "one save"}};
    for (const auto& pair : pairs) {
      const auto window = Median(wall_ms_, pair.window), engine = Median(wall_ms_, pair.engine);
      const auto window_cpu = Median(cpu_ms_, pair.window), engine_cpu = Median(cpu_ms_, pair.engine);
      if (!window || !engine) continue;
      const double ratio = *window / *engine;
      std::printf("  %-28s %8.2f ms  %-12s %8.2f ms  ratio %5.2fx %-6s (processor %7.2f ms against %7.2f ms, %5.2fx)\n",
                  pair.path, *window, pair.work, *engine, ratio,
                  ratio <= kTargetRatio && *window <= kLimitMs ? "met" : "MISSED", *window_cpu, *engine_cpu,
                  *window_cpu / *engine_cpu);
    }
  }

 private:
  using Times = std::map<std::string, std::vector<double>>;
  static std::optional<double> Median(const Times& ms, const std::string& name) {
    const auto found = ms.find(name);
    if (found == ms.end()) return std::nullopt;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }
  Times wall_ms_;
  Times cpu_ms_;
};

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qht::Folder();  // made before any timing
  qht::RatioReporter reporter;
  return qht::RunBenchmarks(argc, argv, reporter);
}
