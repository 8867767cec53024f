// Start-up figures of the main window: the time from its first activation to
// the first contact shown (contacts open, grid filled, first contact current
// and drawn) and the resident memory after start-up and after re-orders by
// clicked column titles, with the delivered database and with a generated one
// of 100 000 contacts (or as many as --large says), and the engine's open of
// that database alone. Every run is a fresh process, so that its memory is its
// own. The splash is left out; the import offer of the sample-only database is
// answered No at once.
//
//   startup_bench [--large N]             all figures, the generated database holding N contacts
//   startup_bench --make-folder DIR N     a program folder whose database holds N generated contacts
//                                         (0: the delivered sample database) and a due reminder of no
//                                         contact, whose note shows that the start has reached the
//                                         first contact
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/alphabet_tabs.h"
#include "app/data/delivered_data.h"
#include "app/database_set.h"
#include "app/dataset_model.h"
#include "app/fake_dialogs.h"
#include "app/qht_application.h"
#include "app/shell/qt_shell.h"
#include "bench/contacts_generator.h"
#include "frame/main_form.h"
#include "register/contact_register.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr std::size_t kLargeCount = 100000;
constexpr int kOpenRuns = 3;
constexpr int kFewReorders = 2;
constexpr int kManyReorders = 20;
constexpr int kNevColumn = 0;
constexpr int kHelysegColumn = 10;
constexpr auto kGiveUpAfter = std::chrono::seconds(120);

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void MakeProgramFolder(const std::string& folder, std::size_t contacts) {
  fs::create_directories(folder);
  qht::WriteDeliveredData(folder, qht::ParseNameDays(ReadText(QHT_NEVNAPOK_TSV)));
  if (contacts > 0) qht::WriteContactsTable(folder + "Qht_zox.qh", qht::GenerateContacts(contacts));
}

// A reminder of no contact, due long ago: its note comes up once the first contact is current.
void AddDueNote(const std::string& folder) {
  qht::TQhTable reminders;
  reminders.SetTableName(qht::ReminderTablePath(qht::BasePath(qht::DefaultDatabasePath(folder))));
  reminders.Open();
  reminders.Append();
  const std::pair<const char*, const char*> values[] = {{"NEV", "CETLI_1"}, {"AZON", "1"},      {"NAZON", "0"},
                                                        {"DATUM", "2000-01-01"}, {"TOP", "40"}, {"LEFT", "40"},
                                                        {"WIDTH", "200"},  {"HEIGHT", "120"}, {"ATLATSZO", "255"}};
  for (const auto& [field, value] : values) reminders.FieldByName(field).SetAsString(value);
  reminders.PostAndSave(reminders.FilePath());
}

long ResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

bool FirstContactShown(qht::TMainForm& form, qht::ProgramState& state) {
  qht::TQhTable& t1 = state.tables.T1;
  qht::ContactRegister& contacts = form.Register();
  return form.FirstActivationDone() && t1.Active() && contacts.RacsModel->rowCount() > 0 && t1.RecNo() == 1 &&
         !contacts.Nev_edit->text().isEmpty();
}

// Orders the contacts by one column title after the other, `count` times,
// each order followed by a jump to a letter's tab, which searches in it.
void Reorder(qht::ContactRegister& contacts, int count) {
  const QStringList letters = qht::AlphabetLetters();
  for (int i = 0; i < count; ++i) {
    contacts.RacsTitleClick(i % 2 == 0 ? kHelysegColumn : kNevColumn);
    contacts.TC1->setCurrentIndex(letters.indexOf(i % 2 == 0 ? QStringLiteral("B") : QStringLiteral("K")));
    QCoreApplication::processEvents();
  }
}

// One run in this process; prints "milliseconds resident-KiB", the second after
// a few and after many re-orders too.
int MeasureOnce(const std::string& folder, int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qht::QhtApplication app(argc, argv);
  qht::FakeDialogs dialogs;
  qht::QtShell shell;
  qht::ProgramState state(shell, dialogs, folder);
  qht::TMainForm form(state);

  const Clock::time_point started = Clock::now();
  form.show();  // the first activation follows the showing
  while (!FirstContactShown(form, state)) {
    if (Clock::now() - started > kGiveUpAfter || (form.FirstActivationDone() && !form.isVisible())) {
      std::fprintf(stderr, "startup_bench: no contact shown for %s\n", folder.c_str());
      return 1;
    }
    QCoreApplication::processEvents();
  }
  form.repaint();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  const long started_kib = ResidentKib();
  Reorder(form.Register(), kFewReorders);
  const long few_kib = ResidentKib();
  Reorder(form.Register(), kManyReorders - kFewReorders);
  std::printf("%.1f %ld %ld %ld\n", ms, started_kib, few_kib, ResidentKib());
  return 0;
}

struct Run {
  double ms = 0;
  long kib = 0;
  long kib_few_reorders = 0;
  long kib_many_reorders = 0;
};

Run MeasureInChild(const std::string& self, const std::string& folder) {
  const std::string command = "'" + self + "' --measure '" + folder + "'";
  FILE* child = popen(command.c_str(), "r");
  Run run;
  if (child == nullptr ||
      std::fscanf(child, "%lf %ld %ld %ld", &run.ms, &run.kib, &run.kib_few_reorders, &run.kib_many_reorders) != 4)
    run = {-1, -1, -1, -1};
  if (child != nullptr) pclose(child);
  return run;
}

void Report(const char* name, const std::string& self, const std::string& folder) {
  std::vector<Run> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(MeasureInChild(self, folder));
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
  const Run& median = runs[runs.size() / 2];
  std::printf("%-34s first contact shown after %8.1f ms (median of %d; fastest %.1f, slowest %.1f); "
              "resident memory %6.1f MiB, after %d re-orders %6.1f MiB, after %d %6.1f MiB\n",
              name, median.ms, kRuns, runs.front().ms, runs.back().ms, median.kib / 1024.0, kFewReorders,
              median.kib_few_reorders / 1024.0, kManyReorders, median.kib_many_reorders / 1024.0);
}

// The fastest of a few opens of the contacts table alone, in this process.
double EngineOpenMs(const std::string& folder) {
  double fastest = 0;
  for (int i = 0; i < kOpenRuns; ++i) {
    qht::TQhTable contacts("T1");
    contacts.SetTableName(qht::DefaultDatabasePath(folder));
    const Clock::time_point started = Clock::now();
    contacts.Open();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    fastest = i == 0 ? ms : std::min(fastest, ms);
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  if (argc == 3 && std::string(argv[1]) == "--measure") return MeasureOnce(argv[2], argc, argv);
  if (argc == 4 && std::string(argv[1]) == "--make-folder") {
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    MakeProgramFolder(folder, std::strtoul(argv[3], nullptr, 10));
    AddDueNote(folder);
    return 0;
  }
  std::size_t large_count = kLargeCount;
  if (argc == 3 && std::string(argv[1]) == "--large") {
    large_count = std::strtoul(argv[2], nullptr, 10);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: startup_bench [--large CONTACTS] | --make-folder DIR CONTACTS\n");
    return 2;
  }

  const fs::path work = fs::temp_directory_path() / ("qht_startup_bench_" + std::to_string(::getpid()));
  const std::string delivered = (work / "delivered").string() + "/";
  const std::string large = (work / "large").string() + "/";
  MakeProgramFolder(delivered, 0);
  MakeProgramFolder(large, large_count);
  std::printf("database files: delivered %ju bytes, %zu contacts %ju bytes\n",
              static_cast<std::uintmax_t>(fs::file_size(delivered + "Qht_zox.qh")), large_count,
              static_cast<std::uintmax_t>(fs::file_size(large + "Qht_zox.qh")));
  std::printf("engine open of the %zu contacts: %.1f ms (fastest of %d)\n", large_count, EngineOpenMs(large),
              kOpenRuns);
  Report("delivered database (1 contact):", self, delivered);
  Report(("generated database (" + std::to_string(large_count) + "):").c_str(), self, large);
  fs::remove_all(work);
  return 0;
}
