// The main window's paths at 100 000 generated contacts, each against the
// engine work it needs, measured in the same run: the start to the first
// contact shown against an open and one order; a title click against one
// order; a tab jump against one Locate; New, a name and OK against one save;
// Delete against one save; the label window shown against its selection list
// built and written; the photo window against finding the photo row and
// reading the picture; the settings dialog against reading the settings
// file; F2, a changed street and F12 against one save; File › Import (QHT
// 1.x) against the engine's copy, numbering and save. A window path runs its handler with everything it
// sets off (the grid, the bound boxes, the record-change refresh and the
// events they post), without painting. Wall-clock times, since a save waits
// for the disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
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
#include "app/database_tables.h"
#include "app/dataset_model.h"
#include "app/dialogs.h"
#include "app/fake_dialogs.h"
#include "app/shell/fake_shell.h"
#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "extras/fenykep_form.h"
#include "frame/main_form.h"
#include "printing/label_work_tables.h"
#include "printing/nyomtat_form.h"
#include "register/contact_register.h"
#include "register/database_commands.h"
#include "settings_ui/beallitas_form.h"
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
    const std::vector<ContactValues> contacts = GenerateContacts(kContacts);
    WriteContactsTable(Database(), contacts);
    WriteContactsTable(ImportSource(), contacts, TableRole::ImportSource);
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(QString::fromStdString(Picture()))) Fail("cannot write " + Picture());
  }
  ~ProgramFolder() { fs::remove_all(path_); }

  std::string Path() const { return path_.string() + "/"; }
  std::string Database() const { return DefaultDatabasePath(Path()); }
  // The same contacts in a file of the previous generation.
  std::string ImportSource() const { return Path() + "regi.qh"; }
  std::string Picture() const { return Path() + "kep.png"; }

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

void BM_EngineSelectionList(benchmark::State& state) {
  TQhTable contacts("T1");
  OpenContacts(contacts);
  contacts.SetIndexFieldNames("Nev");
  const Settings settings = DefaultSettings(Folder().Path());
  const std::string path = LabelSelectionTablePath(Folder().Path());
  TQhTable selection("NyTemp");
  for (auto _ : state) BuildSelectionList(selection, path, contacts, settings.label_rows, 0);
}

// A photo row for the contact, its row found and its picture read.
void BM_EnginePhoto(benchmark::State& state) {
  TQhTable photos("K1");
  DatabaseTables::OpenInRole(photos, PhotoTablePath(BasePath(Folder().Database())), TableRole::Photos);
  photos.AppendRecord({"1", Folder().Picture()});
  for (auto _ : state) {
    if (!photos.Locate("Azonosito", "1", 0)) Fail("no photo row");
    QImageReader reader(QString::fromStdString(photos.FieldByName("Foto").AsString()));
    benchmark::DoNotOptimize(reader.read().width());
  }
}

void BM_EngineReadSettings(benchmark::State& state) {
  FakeDialogs dialogs;
  FakeShell shell;
  ProgramState program(shell, dialogs, Folder().Path());
  const Settings defaults = DefaultSettings(Folder().Path());
  for (auto _ : state) program.ReadSettingsFile(defaults, ',');
}

// The import's engine work: the source opened in its order by name, copied into the emptied contacts in that
// order, numbered and saved.
void BM_EngineImport(benchmark::State& state) {
  TQhTable contacts("T1");
  OpenContacts(contacts);
  const std::string output = Folder().Path() + "import_engine.qh";
  for (auto _ : state) {
    contacts.EmptyTable();
    TQhTable source("T2");
    source.SetIndexFieldNames("Nev");
    DatabaseTables::OpenInRole(source, Folder().ImportSource(), TableRole::ImportSource);
    const int copied = contacts.CopyFromTable(source, TQhCopyMode::cmAppend);
    TField& azon = contacts.FieldByName("Azon");
    for (int i = 1; i <= copied; ++i) {
      contacts.SetRecNo(contacts.RecordCount() - copied + i);
      contacts.Edit();
      azon.SetAsInteger(i);
      contacts.Post();
    }
    contacts.SaveToFile(output);
  }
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

// The card opened by `open`, `field` set to `value`, and OK.
void EditAndOk(OpenWindow& window, void (ContactRegister::*open)(), const char* field, const std::string& value) {
  ContactRegister& contacts = window.Register();
  (contacts.*open)();
  window.state.tables.T1.FieldByName(field).SetAsString(value);
  contacts.RendbenGombClick();
  OpenWindow::Settle();
}

void BM_WindowNewAndOk(benchmark::State& state) {
  OpenWindow window;
  for (auto _ : state) EditAndOk(window, &ContactRegister::FelvetelGombClick, "Nev", "Bench Elek");
}

void BM_WindowDelete(benchmark::State& state) {
  OpenWindow window;
  for (auto _ : state) {
    window.dialogs.yes_answers = {true};
    window.Register().TorlesGombClick();
    OpenWindow::Settle();
  }
}

// Shown as the menu shows it, without waiting for it to close: the window's opening steps and its first layout.
template <typename Window>
void ShowAndHide(Window* window) {
  window->show();
  OpenWindow::Settle();
  window->hide();
  OpenWindow::Settle();
}

void BM_WindowLabels(benchmark::State& state) {
  OpenWindow window;
  auto* labels = new TNyomtat(window.state, &window.form);
  for (auto _ : state) ShowAndHide(labels);
}

void BM_WindowPhoto(benchmark::State& state) {
  OpenWindow window;
  TQhTable& photos = window.state.tables.K1;
  photos.AppendRecord({window.state.tables.T1.FieldByName("Azon").AsString(), Folder().Picture()});
  auto* photo = new TFenykepForm(window.state, &window.form);
  for (auto _ : state) ShowAndHide(photo);
}

void BM_WindowSettings(benchmark::State& state) {
  OpenWindow window;
  auto* settings = new TBeallitasForm(window.state, &window.form);
  for (auto _ : state) ShowAndHide(settings);
}

void BM_WindowChangeAndF12(benchmark::State& state) {
  OpenWindow window;
  const std::string streets[] = {"Fő utca 1.", "Fő utca 2."};
  std::size_t next = 0;
  for (auto _ : state) {
    EditAndOk(window, &ContactRegister::ModositasGombClick, "Utca", streets[next]);
    next = 1 - next;
  }
}

void BM_WindowImport(benchmark::State& state) {
  OpenWindow window;
  for (auto _ : state) {
    window.dialogs.yes_answers = {true, true};  // import, and empty the register first
    window.dialogs.file_names = {QString::fromStdString(Folder().ImportSource())};
    window.form.Databases().ImportClick();
    OpenWindow::Settle();
    if (window.state.tables.T1.RecordCount() != kContacts) Fail("the import lost contacts");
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
BENCHMARK(BM_EngineSelectionList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowLabels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnginePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineReadSettings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowSettings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowChangeAndF12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineImport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Keeps every repetition's times; the summary sets each window path against its engine work.
class RatioReporter : public TimingReporter {
 public:
  void PrintSummary() const override {
    std::printf("\nwindow paths at %d contacts (median of the repetitions; each against its engine work by the "
                "wall clock, with the processor's time beside it)\n",
                kContacts);
    // A ratio of 0 sets no target for the ratio: the window path's work is not the engine's alone.
    const struct {
      const char* path;
      const char* window;
      const char* engine;
      const char* work;
      double target_ratio;
      double limit_ms;
    } pairs[] = {
        {"start to first contact shown", "BM_WindowStart", "BM_EngineOpenAndOrder", "open + order", kTargetRatio,
         kLimitMs},
        {"title click", "BM_WindowTitleClick", "BM_EngineOrder", "one order", kTargetRatio, kLimitMs},
        {"tab jump", "BM_WindowTabJump", "BM_EngineLocate", "one Locate", kTargetRatio, kLimitMs},
        {"New, a name, OK", "BM_WindowNewAndOk", "BM_EngineSave", "one save", kTargetRatio, kLimitMs},
        {"Delete", "BM_WindowDelete", "BM_EngineSave", "one save", kTargetRatio, kLimitMs},
        {"F2, a street, F12", "BM_WindowChangeAndF12", "BM_EngineSave", "one save", kTargetRatio, kLimitMs},
        {"label window shown", "BM_WindowLabels", "BM_EngineSelectionList", "list + save", 0, 2 * kLimitMs},
        {"photo window shown", "BM_WindowPhoto", "BM_EnginePhoto", "find + read", 0, kLimitMs},
        {"settings dialog shown", "BM_WindowSettings", "BM_EngineReadSettings", "read .ini", 0, kLimitMs},
        {"Import (QHT 1.x)", "BM_WindowImport", "BM_EngineImport", "copy+number+save", 3.0, 0},
    };
    for (const auto& pair : pairs) {
      const auto window = Median(wall_ms_, pair.window), engine = Median(wall_ms_, pair.engine);
      const auto window_cpu = Median(cpu_ms_, pair.window), engine_cpu = Median(cpu_ms_, pair.engine);
      if (!window || !engine) continue;
      const double ratio = *window / *engine;
      const bool met = (pair.target_ratio == 0 || ratio <= pair.target_ratio) &&
                       (pair.limit_ms == 0 || *window <= pair.limit_ms);
      std::string target = pair.limit_ms > 0 ? "<= " + std::to_string(static_cast<int>(pair.limit_ms)) + " ms" : "";
      if (pair.target_ratio > 0) {
        char ratio_text[16];
        std::snprintf(ratio_text, sizeof ratio_text, "%.1fx", pair.target_ratio);
        target += (target.empty() ? "<= " : ", <= ") + std::string(ratio_text);
      }
      std::printf("  %-28s %8.2f ms  %-16s %8.2f ms  ratio %6.2fx  %-22s %-6s (processor %7.2f ms against %7.2f ms, "
                  "%5.2fx)\n",
                  pair.path, *window, pair.work, *engine, ratio, target.c_str(), met ? "met" : "MISSED", *window_cpu,
                  *engine_cpu, *window_cpu / *engine_cpu);
    }
  }

 private:
  void Keep(const Run& run, double seconds) override {
    wall_ms_[run.run_name.function_name].push_back(seconds * 1e3);
    cpu_ms_[run.run_name.function_name].push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e3);
  }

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
