// The Excel 2007+ export against the older workbook export, per contact, on
// the same generated contacts in the same run; the older one stops at 65 535
// contacts, a worksheet's room. After the ratios, the workbook of 100 000
// contacts is read back by openpyxl and by LibreOffice, every cell compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "export/table_cells.h"
#include "export/tests/spreadsheet_readers.h"
#include "export/workbook/xls_file.h"
#include "export/xlsx_workbook.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

constexpr int kXlsSizes[] = {1000, 10000, TXLSfile::kMaxRows - 1};
constexpr int kReadBackSize = 100000;

// The contacts file of `contacts` generated contacts, made once.
std::string TableOf(int contacts) {
  return GeneratedFile("xlsx", contacts, [contacts](const std::string& path) {
    WriteContactsTable(path, GenerateContacts(static_cast<std::size_t>(contacts)));
  });
}

void OpenTable(TQhTable& table, int contacts) {
  table.SetTableName(TableOf(contacts));
  table.Open();
}

void BM_XlsExport(benchmark::State& state) {
  TQhTable table;
  OpenTable(table, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TXLSfile xls;
    xls.FileName = TableOf(static_cast<int>(state.range(0))) + ".xls";
    QueueTableCells(table, xls);
    if (const FsStatus status = xls.WriteToFile(); !status.ok()) Fail(status.error);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_XlsxExport(benchmark::State& state) {
  TQhTable table;
  OpenTable(table, static_cast<int>(state.range(0)));
  const std::string path = TableOf(static_cast<int>(state.range(0))) + ".xlsx";
  for (auto _ : state)
    if (const FsStatus status = WriteXlsxWorkbook(table, *FileSystem::Default(), path); !status.ok())
      Fail(status.error);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void XlsSizes(benchmark::internal::Benchmark* b) {
  for (int size : kXlsSizes) b->Arg(size);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

void XlsxSizes(benchmark::internal::Benchmark* b) {
  XlsSizes(b);
  b->Arg(kReadBackSize);
}

BENCHMARK(BM_XlsExport)->Apply(XlsSizes);
BENCHMARK(BM_XlsxExport)->Apply(XlsxSizes);

// Keeps each run's real time per contact for the ratios.
class RatioReporter : public TimingReporter {
 public:
  void PrintSummary() const override {
    std::printf("\n%-28s %8s %14s %14s %8s\n", "per contact (real time)", "contacts", "xlsx", "xls", "ratio");
    for (int size : kXlsSizes) {
      const auto xlsx = per_contact_.find("BM_XlsxExport/" + std::to_string(size));
      const auto xls = per_contact_.find("BM_XlsExport/" + std::to_string(size));
      if (xlsx == per_contact_.end() || xls == per_contact_.end()) continue;
      std::printf("%-28s %8d %11.2f us %11.2f us %7.2fx\n", "xlsx export vs xls export", size, xlsx->second * 1e6,
                  xls->second * 1e6, xlsx->second / xls->second);
    }
  }

 private:
  void Keep(const Run& run, double seconds) override {
    const std::string name = run.run_name.str();
    const int contacts = std::stoi(name.substr(name.find('/') + 1));
    per_contact_[name.substr(0, name.find('/', name.find('/') + 1))] = seconds / contacts;
  }

  std::map<std::string, double> per_contact_;
};

// How many cells of `read` differ from `expected`, rows missing or extra counted whole.
std::size_t Mismatches(const Rows& read, const Rows& expected) {
  std::size_t wrong = read.size() > expected.size() ? read.size() - expected.size() : expected.size() - read.size();
  for (std::size_t row = 0; row < std::min(read.size(), expected.size()); ++row)
    for (std::size_t column = 0; column < expected[row].size(); ++column)
      if (column >= read[row].size() || LineBreaksAsLf(read[row][column]) != expected[row][column]) ++wrong;
  return wrong;
}

// Every cell of the workbook of 100 000 contacts, as two real readers read it.
bool ReadBackEveryCell() {
  TQhTable table;
  OpenTable(table, kReadBackSize);
  const std::string workbook = TableOf(kReadBackSize) + ".xlsx";
  if (const FsStatus status = WriteXlsxWorkbook(table, *FileSystem::Default(), workbook); !status.ok())
    Fail(status.error);
  const Rows expected = ContactCellTexts(table, [](const std::string& utf8) { return utf8; });
  const std::size_t cells = expected.size() * expected.front().size();
  bool all = true;
  const auto report = [&](const char* reader, const Rows& read) {
    const std::size_t wrong = Mismatches(read, expected);
    std::printf("%-12s read back %zu cells of %d contacts: %s (%zu differ)\n", reader, cells, kReadBackSize,
                wrong == 0 ? "every cell as written" : "MISMATCH", wrong);
    all = all && wrong == 0;
  };
  std::printf("\n");
  report("openpyxl", ReadByOpenpyxl(workbook, DataFolder()));
  report("LibreOffice", ReadByLibreOffice({workbook}, DataFolder()).front());
  return all;
}

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  qht::RatioReporter reporter;
  const int status = qht::RunBenchmarks(argc, argv, reporter);
  return status != 0 || !qht::ReadBackEveryCell() ? 1 : 0;
}
