// The label window's work on generated contacts: the selection list built
// and written as the window opens, against writing the same bytes raw; and a
// print run of 1 000 labels painted into a PDF, with the size of the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "printing/label_layout.h"
#include "printing/label_looks.h"
#include "printing/label_painter.h"
#include "printing/label_work_tables.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Sizes for the selection list and its raw write. The print benchmark uses kPrintedLabels instead.
constexpr int kSizes[] = {1000, 10000, 100000};
constexpr int kPrintedLabels = 1000;

std::string ContactsOf(int contacts) {
  return GeneratedFile("labels", contacts, [contacts](const std::string& path) {
    WriteContactsTable(path, GenerateContacts(static_cast<std::size_t>(contacts)));
  });
}

// One file per size, for example NyTemp_10000.qh, so that BM_RawWriteAndSync can read back the
// list built at the same size.
std::string SelectionPath(int contacts) {
  return (DataFolder() / ("NyTemp_" + std::to_string(contacts) + ".qh")).string();
}

void BM_BuildSelectionTable(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  TQhTable contacts;
  contacts.SetTableName(ContactsOf(size));
  contacts.Open();
  // The list is built from the contacts in their "Nev" order.
  contacts.SetIndexFieldNames("Nev");
  const Settings settings = DefaultSettings("");
  TQhTable selection;
  // Every iteration rebuilds the list into the same table and path, overwriting the previous file.
  for (auto _ : state) BuildSelectionList(selection, SelectionPath(size), contacts, settings.label_rows, 0);
  // The reported size is that of the file left by the last iteration.
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(SelectionPath(size)));
}

// The selection list's bytes in one write to a file made anew, flushed to the disk.
void BM_RawWriteAndSync(benchmark::State& state) {
  // Needs the file that BM_BuildSelectionTable wrote for this size. Registration puts that
  // benchmark first, and a file left from an earlier run also serves. With no file, or an
  // unreadable one, the run fails.
  const std::string source = SelectionPath(static_cast<int>(state.range(0)));
  std::string bytes;
  if (!fs::exists(source) || !FileSystem::Default()->ReadFile(source, &bytes).ok())
    Fail("run BM_BuildSelectionTable first: " + source);
  const std::string path = source + ".raw";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write " + path);
    // The loop resumes after partial writes. A return of zero or less fails.
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) Fail("cannot write " + path);
      done += static_cast<std::size_t>(n);
    }
    // fsync keeps the flush to disk inside the timing.
    if (::fsync(fd) != 0 || ::close(fd) != 0) Fail("cannot flush " + path);
  }
}

// Runs twice, with frames off (0) and on (1). The label lines are made once, before the loop, so
// the iterations time only the report setup, the painting and the PDF write.
void BM_PrintLabelsToPdf(benchmark::State& state) {
  TQhTable contacts;
  contacts.SetTableName(ContactsOf(kPrintedLabels));
  contacts.Open();
  const Settings settings = DefaultSettings("");
  const LabelLineMaker lines_of(settings.label_rows, contacts);
  std::vector<LabelLines> labels;
  // Makes one LabelLines per record, taken by row number.
  for (int row = 0; row < contacts.RecordCount(); ++row) labels.push_back(lines_of.LinesAt(row));
  const QString pdf = QString::fromStdString((DataFolder() / "cimkek_1000.pdf").string());
  const bool frame = state.range(0) != 0;
  for (auto _ : state)
    if (!PrintLabelsToPdf(pdf, ConfigureReport(settings), LineLooksFromSettings(settings), frame, labels))
      Fail("cannot write " + pdf.toStdString());
  // The size of the PDF written by the last iteration.
  state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(pdf.toStdString()));
  // Pages are counted from 0, so the last label's page plus one is the sheet count: a last label
  // on page 41 means 42 sheets.
  state.counters["sheets"] = static_cast<double>(FlowLabels(ConfigureReport(settings), kPrintedLabels).back().page + 1);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

// The list is built before the raw write, because the raw write reads the list's file.
BENCHMARK(BM_BuildSelectionTable)->Apply(Sizes);
BENCHMARK(BM_RawWriteAndSync)->Apply(Sizes);
BENCHMARK(BM_PrintLabelsToPdf)->ArgName("frames")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keeps each run's real time per iteration for the ratios.
class RatioReporter : public TimingReporter {
 public:
  // Keys carry the "/real_time" suffix because Keep stores full run names. The PDF runs are not
  // summarised.
  void PrintSummary() const override {
    std::printf("\n%-40s %8s %11s %11s %8s\n", "comparison (real time)", "contacts", "list", "raw write", "ratio");
    for (int size : kSizes) {
      const auto built = seconds_.find("BM_BuildSelectionTable/" + std::to_string(size) + "/real_time");
      const auto raw = seconds_.find("BM_RawWriteAndSync/" + std::to_string(size) + "/real_time");
      if (built == seconds_.end() || raw == seconds_.end()) continue;
      std::printf("%-40s %8d %8.2f ms %8.2f ms %7.2fx\n", "selection list vs raw write+fsync", size,
                  built->second * 1e3, raw->second * 1e3, built->second / raw->second);
    }
  }

 private:
  // Stores the full run name. A repeated run overwrites the earlier one.
  void Keep(const Run& run, double seconds) override { seconds_[run.run_name.str()] = seconds; }

  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  // Fonts and the PDF need a platform, never a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Created before any benchmark runs, since Qt's fonts and PDF painting need a GUI application
  // instance.
  QGuiApplication app(argc, argv);
  qht::RatioReporter reporter;
  return qht::RunBenchmarks(argc, argv, reporter);
}
