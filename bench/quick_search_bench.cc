// The main window's quick search at 100 000 generated contacts, against the
// engine's bare Locate over the same texts: each keystroke of a typed name goes
// from the text change through the Locate, the grid's current row, the bound
// boxes and the record-change refresh, without painting. Also the cost of a
// screenful of grid cells at any scroll position, at 1 000 and 100 000 contacts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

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
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

constexpr int kQuickSearchSize = 100000;
constexpr int kGridSizes[] = {1000, kQuickSearchSize};
constexpr double kKeystrokeLimitSeconds = 16e-3;
constexpr int kTypedNames = 16;
constexpr std::size_t kLongestPrefix = 6;
constexpr int kScreenRows = 30;

// A program folder with the delivered files and `size` generated contacts as its database.
class ProgramFolder {
 public:
  explicit ProgramFolder(int size) {
    path_ = fs::temp_directory_path() / ("qht_quick_search_bench_" + std::to_string(size));
    fs::remove_all(path_);
    fs::create_directories(path_);
    WriteDeliveredData(Path(), {});
    contacts_ = GenerateContacts(static_cast<std::size_t>(size));
    WriteContactsTable(DefaultDatabasePath(Path()), contacts_);
  }
  ~ProgramFolder() { fs::remove_all(path_); }

  std::string Path() const { return path_.string() + "/"; }
  const std::vector<ContactValues>& Contacts() const { return contacts_; }

 private:
  fs::path path_;
  std::vector<ContactValues> contacts_;
};

// The main window over a folder, opened as at start-up but never shown.
struct OpenWindow {
  explicit OpenWindow(const ProgramFolder& folder) : state(shell, dialogs, folder.Path()), form(state) {
    form.FirstActivation();
  }
  FakeDialogs dialogs;
  FakeShell shell;
  ProgramState state;
  TMainForm form;
};

ProgramFolder& Folder(int size) {
  static std::map<int, std::unique_ptr<ProgramFolder>> folders;
  auto& folder = folders[size];
  if (!folder) folder = std::make_unique<ProgramFolder>(size);
  return *folder;
}

// What a user types looking for contacts: each name's first letters one by
// one, then a slip that matches nothing (a search through every contact).
std::vector<std::string> Keystrokes(const std::vector<ContactValues>& contacts) {
  std::mt19937 random(kContactsSeed);
  std::uniform_int_distribution<std::size_t> pick(0, contacts.size() - 1);
  std::vector<std::string> texts;
  for (int i = 0; i < kTypedNames; ++i) {
    const std::string& name = contacts[pick(random)][0];
    for (std::size_t length = 1; length <= kLongestPrefix && length <= name.size(); ++length)
      texts.push_back(name.substr(0, length));
    texts.push_back(name.substr(0, kLongestPrefix) + "#");
  }
  return texts;
}

void BM_BareLocate(benchmark::State& state) {
  const ProgramFolder& folder = Folder(static_cast<int>(state.range(0)));
  TQhTable table("T1");
  table.SetTableName(DefaultDatabasePath(folder.Path()));
  table.Open();
  table.SetIndexFieldNames("Nev");
  const std::vector<std::string> texts = Keystrokes(folder.Contacts());
  for (auto _ : state)
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(table.Locate("Nev", text, loCaseInsensitive | loPartialKey));
  state.counters["keystrokes"] = static_cast<double>(texts.size());
}

void BM_QuickSearchKeystroke(benchmark::State& state) {
  OpenWindow window(Folder(static_cast<int>(state.range(0))));
  std::vector<QString> texts;
  for (const std::string& text : Keystrokes(Folder(static_cast<int>(state.range(0))).Contacts()))
    texts.push_back(QString::fromStdU16String(Cp1250ToUtf16(text)));
  for (auto _ : state)
    for (const QString& text : texts) window.form.Register().Kereso->setText(text);
  state.counters["keystrokes"] = static_cast<double>(texts.size());
}

// The slowest keystroke: a text no name begins with, searched through every contact.
void BM_QuickSearchNoMatch(benchmark::State& state) {
  OpenWindow window(Folder(static_cast<int>(state.range(0))));
  const QString texts[] = {QStringLiteral("Kovács#"), QStringLiteral("Kovács#1")};
  std::size_t next = 0;
  for (auto _ : state) {
    window.form.Register().Kereso->setText(texts[next]);
    next = 1 - next;
  }
}

// One screenful of cells, as the grid asks for them when it is scrolled to any place.
void BM_GridScreenful(benchmark::State& state) {
  OpenWindow window(Folder(static_cast<int>(state.range(0))));
  QAbstractItemModel* model = window.form.Register().Racs->model();
  std::mt19937 random(kContactsSeed);
  std::uniform_int_distribution<int> top(0, model->rowCount() - kScreenRows);
  for (auto _ : state) {
    const int first = top(random);
    for (int row = first; row < first + kScreenRows; ++row)
      for (int column = 0; column < model->columnCount(); ++column)
        benchmark::DoNotOptimize(model->index(row, column).data(Qt::DisplayRole));
  }
}

BENCHMARK(BM_BareLocate)->Arg(kQuickSearchSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchKeystroke)->Arg(kQuickSearchSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchNoMatch)->Arg(kQuickSearchSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScreenful)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int size : kGridSizes) b->Arg(size);
    })
    ->Unit(benchmark::kMicrosecond);

// Prints the runs as usual, then the keystroke against the bare Locate and the
// limit. The two quick-search benchmarks type the whole sequence in each
// iteration, so both see the same mix of short searches and full scans.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const auto keystrokes = run.counters.find("keystrokes");
      const double per = keystrokes == run.counters.end() ? 1.0 : keystrokes->second.value;
      cpu_seconds_[run.run_name.str()] = run.cpu_accumulated_time / static_cast<double>(run.iterations) / per;
    }
  }

  void PrintSummary() const {
    const std::string size = "/" + std::to_string(kQuickSearchSize);
    const auto keystroke = Find("BM_QuickSearchKeystroke" + size), locate = Find("BM_BareLocate" + size);
    if (keystroke && locate) {
      std::printf(
          "\nquick search at %d contacts: %.3f ms per keystroke (cpu), bare Locate %.3f ms, ratio %.2fx; "
          "limit %.0f ms %s\n",
          kQuickSearchSize, *keystroke * 1e3, *locate * 1e3, *keystroke / *locate, kKeystrokeLimitSeconds * 1e3,
          *keystroke <= kKeystrokeLimitSeconds ? "met" : "MISSED");
    }
    if (const auto slowest = Find("BM_QuickSearchNoMatch" + size))
      std::printf("slowest keystroke (no name begins so, every contact searched): %.3f ms (cpu); limit %.0f ms %s\n",
                  *slowest * 1e3, kKeystrokeLimitSeconds * 1e3, *slowest <= kKeystrokeLimitSeconds ? "met" : "MISSED");
    const auto small = Find("BM_GridScreenful/" + std::to_string(kGridSizes[0]));
    const auto large = Find("BM_GridScreenful" + size);
    if (small && large)
      std::printf("grid screenful of %d rows: %.1f us at %d contacts, %.1f us at %d (%.2fx)\n", kScreenRows,
                  *small * 1e6, kGridSizes[0], *large * 1e6, kQuickSearchSize, *large / *small);
  }

 private:
  std::optional<double> Find(const std::string& name) const {
    const auto found = cpu_seconds_.find(name);
    return found == cpu_seconds_.end() ? std::nullopt : std::optional(found->second);
  }
  std::map<std::string, double> cpu_seconds_;
};

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qht::SummaryReporter reporter;
  return qht::RunBenchmarks(argc, argv, reporter);
}
