// The table engine against baselines measured in the same run: raw reads and
// writes of the same bytes, std::sort and memcmp over the same texts, and
// SQLite holding the same contacts. Ratios and targets are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "tables/qh_table.h"

// ---- memory of the store: every allocation counted while a window is open ----

namespace {
// While true, every allocation adds its usable block size to g_live_bytes and every free subtracts
// it.
bool g_counting = false;
// It can go below zero when blocks allocated before the window are freed inside it.
long long g_live_bytes = 0;

// A zero-byte request is turned into 1 so malloc returns a distinct block. malloc_usable_size
// counts the real block, which can be larger than the request.
void* Allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  if (g_counting) g_live_bytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}

// A block freed while counting is subtracted even if it was allocated before the window opened.
void Release(void* p) noexcept {
  if (p && g_counting) g_live_bytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

// Replacing the global operators sends every new and delete in the process, the engine's included,
// through the counter.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace qht {
namespace {

namespace fs = std::filesystem;

// Every benchmark runs at each of these contact counts, and ratios pair runs of equal size.
constexpr int kSizes[] = {1000, 10000, 100000};
// Fourteen text columns plus the integer Azon.
constexpr std::size_t kSqliteColumns = 15;

// ---- the data: one contacts table file and one SQLite file per size ----

struct Dataset {
  std::string table_path;
  std::string sqlite_path;
  std::string output_path;  // where saves and writes go
  std::string import_source_path;  // the same contacts in a file of the previous generation
  // Size of table_path. It scales the bytes-per-second figures and is the memory ratio's
  // denominator.
  std::size_t file_size = 0;
};

// OK, DONE and ROW all count as success. The message comes from the connection, or from the bare
// code when db is null.
void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    Fail(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Rebuilds the file from scratch. BEGIN is sent with CREATE and COMMIT after the loop, so all
// inserts share one transaction instead of each being its own.
void WriteSqliteContacts(const std::string& path, const std::vector<ContactValues>& contacts) {
  fs::remove(path);
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db), db, "sqlite open");
  Check(sqlite3_exec(db,
                     "CREATE TABLE contacts (Nev TEXT, Titulus TEXT, Ceg TEXT, Telefon TEXT, Mobil1 TEXT, "
                     "Mobil2 TEXT, Fax TEXT, Email TEXT, Orszag TEXT, Irsz TEXT, Helyseg TEXT, Utca TEXT, "
                     "Megjegyzes TEXT, Web TEXT, Azon INTEGER); BEGIN",
                     nullptr, nullptr, nullptr),
        db, "sqlite create");
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO contacts VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr),
        db, "sqlite prepare");
  for (const ContactValues& contact : contacts) {
    // The same Windows-1250 bytes as the table file holds; empty texts as NULL, as the engine stores them.
    for (std::size_t i = 0; i + 1 < kSqliteColumns; ++i) {
      if (contact[i].empty()) {
        sqlite3_bind_null(insert, static_cast<int>(i + 1));
      } else {
        // SQLITE_STATIC is enough because the contact strings outlive the step that reads them.
        sqlite3_bind_text(insert, static_cast<int>(i + 1), contact[i].data(), static_cast<int>(contact[i].size()),
                          SQLITE_STATIC);
      }
    }
    // Azon is bound as an integer parsed from its text.
    sqlite3_bind_int(insert, kSqliteColumns, std::stoi(contact[kSqliteColumns - 1]));
    Check(sqlite3_step(insert), db, "sqlite insert");
    // Reset keeps the bindings, but every column is bound again on the next row.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "sqlite commit");
  sqlite3_close(db);
}

// Builds each size's files once per process, at first use, and keeps them in a static map.
// std::map references stay valid after later inserts, so the returned reference can be held.
// Generation runs before the caller's timed loop.
const Dataset& DataFor(int contacts) {
  static std::map<int, Dataset> made;
  auto found = made.find(contacts);
  if (found != made.end()) return found->second;
  const fs::path folder = DataFolder();
  fs::create_directories(folder);
  Dataset data;
  const std::string stem = (folder / ("contacts_" + std::to_string(contacts))).string();
  data.table_path = stem + ".qh";
  data.sqlite_path = stem + ".sqlite";
  data.output_path = stem + "_out.qh";
  data.import_source_path = stem + "_import_source.qh";
  const std::vector<ContactValues> generated = GenerateContacts(static_cast<std::size_t>(contacts));
  WriteContactsTable(data.table_path, generated);
  // The same contacts written again with the previous generation's fields.
  WriteContactsTable(data.import_source_path, generated, TableRole::ImportSource);
  WriteSqliteContacts(data.sqlite_path, generated);
  data.file_size = fs::file_size(data.table_path);
  return made.emplace(contacts, std::move(data)).first->second;
}

// Sizes the buffer from fstat, then reads in a loop because read may return less than asked. A
// zero or negative return before the end counts as failure.
std::string ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot read " + path);
  struct stat st;
  ::fstat(fd, &st);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) Fail("cannot read " + path);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

// Truncates, writes in a loop, then calls fsync, so the timing includes reaching the disk. A
// failing fsync or close is reported.
void WriteAndSync(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot write " + path);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) Fail("cannot write " + path);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) Fail("cannot flush " + path);
}

// Syncs the parent folder so a rename into it is durable. If the folder cannot be opened, the step
// is skipped silently.
void SyncFolderOf(const std::string& path) {
  const int fd = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

std::unique_ptr<TQhTable> OpenTable(const std::string& path) {
  auto table = std::make_unique<TQhTable>();
  table->SetTableName(path);
  table->Open();
  return table;
}

std::unique_ptr<TQhTable> OpenContacts(const Dataset& data) { return OpenTable(data.table_path); }

// Read-only, so the benchmarks cannot alter the shared data.
sqlite3* OpenSqlite(const Dataset& data) {
  sqlite3* db = nullptr;
  Check(sqlite3_open_v2(data.sqlite_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "sqlite open");
  return db;
}

// The Nev texts of the view, row by row.
std::vector<std::string> NamesOfView(TQhTable& table) {
  // The column index is looked up once. Rows follow the view's current order, which is Nev order
  // after SetIndexFieldNames("Nev").
  const std::size_t nev = table.FieldByName("Nev").Index();
  std::vector<std::string> names;
  for (int row = 0; row < table.RecordCount(); ++row) names.emplace_back(table.ValueAt(row, nev));
  return names;
}

// ---- (a) opening ----

// Freeing what was read is no part of reading it: it happens with the timer paused.
void BM_RawRead(benchmark::State& state) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string bytes = ReadWholeFile(data.table_path);
    benchmark::DoNotOptimize(bytes.data());
    state.PauseTiming();
    std::string().swap(bytes);
    state.ResumeTiming();
  }
  // Bytes processed are iterations times the table file size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.file_size));
}

// Times the open plus RecordCount. Destroying the table happens with the timer paused.
void OpenFile(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    auto table = OpenTable(path);
    benchmark::DoNotOptimize(table->RecordCount());
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}

void BM_Open(benchmark::State& state) { OpenFile(state, DataFor(static_cast<int>(state.range(0))).table_path); }

// Each row's texts are copied out so SQLite, like the engine's open, materialises all the data.
// NULL columns return a null pointer and stay empty. Finalize, close and freeing are not timed.
void BM_SqliteReadAll(benchmark::State& state) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sqlite3* db = OpenSqlite(data);
    sqlite3_stmt* select = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT * FROM contacts", -1, &select, nullptr), db, "sqlite prepare");
    std::vector<std::array<std::string, kSqliteColumns>> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
      auto& row = rows.emplace_back();
      for (std::size_t c = 0; c < kSqliteColumns; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, static_cast<int>(c)));
        if (text) row[c].assign(text, static_cast<std::size_t>(sqlite3_column_bytes(select, static_cast<int>(c))));
      }
    }
    benchmark::DoNotOptimize(rows.data());
    state.PauseTiming();
    sqlite3_finalize(select);
    sqlite3_close(db);
    rows = {};
    state.ResumeTiming();
  }
}

// ---- (b) saving ----

void BM_PlainWrite(benchmark::State& state) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  const std::string bytes = ReadWholeFile(data.table_path);
  for (auto _ : state) WriteAndSync(data.output_path, bytes);
}

// Baseline for a safe save: write and sync a temporary file, rename it over the target, then sync
// the folder.
void BM_AtomicWrite(benchmark::State& state) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  const std::string bytes = ReadWholeFile(data.table_path);
  const std::string temporary = data.output_path + ".tmp";
  for (auto _ : state) {
    WriteAndSync(temporary, bytes);
    if (std::rename(temporary.c_str(), data.output_path.c_str()) != 0) Fail("cannot rename " + temporary);
    SyncFolderOf(data.output_path);
  }
}

// The save is timed alone. Afterwards the output must equal the source byte for byte, so the save
// and both write baselines write the same bytes.
void BM_Save(benchmark::State& state) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  const auto table = OpenContacts(data);
  for (auto _ : state) table->SaveToFile(data.output_path);
  if (ReadWholeFile(data.output_path) != ReadWholeFile(data.table_path)) Fail("the save wrote other bytes");
}

// ---- (c) memory of the store ----

void BM_StoreMemory(benchmark::State& state) {
  // SetTableName runs before the window opens, so only allocations made by Open, net of frees, are
  // counted.
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  long long store_bytes = 0;
  for (auto _ : state) {
    auto table = std::make_unique<TQhTable>();
    table->SetTableName(data.table_path);
    g_live_bytes = 0;
    g_counting = true;
    table->Open();
    g_counting = false;
    store_bytes = g_live_bytes;
    benchmark::DoNotOptimize(table->RecordCount());
  }
  // The ratio divides store bytes by file bytes; for example, a 30 MiB store for a 12 MiB file
  // gives 2.5.
  state.counters["store_MiB"] = static_cast<double>(store_bytes) / (1 << 20);
  state.counters["file_MiB"] = static_cast<double>(data.file_size) / (1 << 20);
  state.counters["ratio_vs_file"] = static_cast<double>(store_bytes) / static_cast<double>(data.file_size);
}

// ---- (d) ordering by name ----

void BM_SortNames(benchmark::State& state) {
  // Copying the names is paused, so only std::sort is timed. It compares the raw Windows-1250
  // bytes.
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  const std::vector<std::string> names = NamesOfView(*OpenContacts(data));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> sorted = names;
    state.ResumeTiming();
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}

void BM_SqliteOrderByNev(benchmark::State& state) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  sqlite3* db = OpenSqlite(data);
  for (auto _ : state) {
    sqlite3_stmt* select = nullptr;
    // Preparing the statement is timed with the query. Only rowids are collected, as the order.
    Check(sqlite3_prepare_v2(db, "SELECT rowid FROM contacts ORDER BY Nev", -1, &select, nullptr), db, "prepare");
    std::vector<std::int64_t> order;
    while (sqlite3_step(select) == SQLITE_ROW) order.push_back(sqlite3_column_int64(select, 0));
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(order.data());
  }
  sqlite3_close(db);
}

// The sort options are set once. Clearing the index with the timer paused makes each timed
// SetIndexFieldNames("Nev") start from an unordered view.
void OrderByNev(benchmark::State& state, unsigned sort_options) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  const auto table = OpenContacts(data);
  table->SetSortOptions(sort_options);
  for (auto _ : state) {
    state.PauseTiming();
    table->SetIndexFieldNames("");
    state.ResumeTiming();
    table->SetIndexFieldNames("Nev");
  }
}

void BM_OrderByNev(benchmark::State& state) { OrderByNev(state, 0); }
void BM_OrderByNevCaseInsensitive(benchmark::State& state) { OrderByNev(state, vsoCaseInsensitive); }

// ---- (e) quick search: both options, a prefix first found near the end of the view ----

struct QuickSearch {
  std::unique_ptr<TQhTable> table;
  std::vector<std::string> names;  // of the view, in its order
  std::string key;
};

// The key is the last name in Nev order, so a search from the top first matches near the end of
// the view.
QuickSearch MakeQuickSearch(const Dataset& data) {
  QuickSearch search{OpenContacts(data), {}, {}};
  search.table->SetIndexFieldNames("Nev");
  search.names = NamesOfView(*search.table);
  search.key = search.names.back();
  return search;
}

// Baseline: a forward, case-sensitive prefix scan with memcmp, which stops at the first name
// starting with the key.
void BM_MemcmpScan(benchmark::State& state) {
  const QuickSearch search = MakeQuickSearch(DataFor(static_cast<int>(state.range(0))));
  const std::string& key = search.key;
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    // The length test comes first, so memcmp never reads past a shorter name.
    while (found < search.names.size() &&
           (search.names[found].size() < key.size() ||
            std::memcmp(search.names[found].data(), key.data(), key.size()) != 0))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found_row"] = static_cast<double>(found);
  state.counters["rows"] = static_cast<double>(search.names.size());
}

void BM_LocateQuickSearch(benchmark::State& state) {
  const QuickSearch search = MakeQuickSearch(DataFor(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // A case-insensitive prefix search, as in quick search. It is an error if nothing is found.
    if (!search.table->Locate("Nev", search.key, loCaseInsensitive | loPartialKey)) Fail("quick search found nothing");
  }
  // RecNo is 1-based, so 1 is taken off to compare with the scan's 0-based row.
  state.counters["found_row"] = search.table->RecNo() - 1;
  state.counters["rows"] = search.table->RecordCount();
}

// ---- (g) the import: a previous-generation file copied into an empty contacts table, then numbered ----

void BM_OpenImportSource(benchmark::State& state) {
  OpenFile(state, DataFor(static_cast<int>(state.range(0))).import_source_path);
}

std::unique_ptr<TQhTable> EmptyContacts() {
  auto table = std::make_unique<TQhTable>();
  table->FieldDefs = FieldDefinitions(TableFields(TableRole::Contacts));
  table->Open();
  return table;
}

// Appends every source record. A count that differs from the source or from the target's total is
// treated as failure.
int CopyAll(TQhTable& source, TQhTable& target) {
  const int copied = target.CopyFromTable(source, TQhCopyMode::cmAppend);
  if (copied != source.RecordCount() || target.RecordCount() != copied) Fail("the import lost records");
  return copied;
}

// Creating and destroying the target are paused, so only the copy is timed.
void BM_ImportCopy(benchmark::State& state) {
  const auto source = OpenTable(DataFor(static_cast<int>(state.range(0))).import_source_path);
  for (auto _ : state) {
    state.PauseTiming();
    auto target = EmptyContacts();
    state.ResumeTiming();
    CopyAll(*source, *target);
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
}

// As the register numbers the copied contacts: one Edit, SetAsInteger and Post each.
void BM_ImportNumbering(benchmark::State& state) {
  const auto source = OpenTable(DataFor(static_cast<int>(state.range(0))).import_source_path);
  for (auto _ : state) {
    state.PauseTiming();
    auto target = EmptyContacts();
    const int copied = CopyAll(*source, *target);
    state.ResumeTiming();
    // Looked up once; the reference is reused across every Edit and Post.
    TField& azon = target->FieldByName("Azon");
    for (int i = 1; i <= copied; ++i) {
      target->SetRecNo(target->RecordCount() - copied + i);
      target->Edit();
      azon.SetAsInteger(i);
      target->Post();
    }
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
}

// As the address book import adds each contact: Append, the text of each field it has, Post.
void BM_AppendOneByOne(benchmark::State& state) {
  // Contacts are generated once, outside the timed loop.
  const std::vector<ContactValues> contacts = GenerateContacts(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto target = EmptyContacts();
    // Setup is paused: the empty table, DisableControls and the field pointers.
    target->DisableControls();
    std::vector<TField*> fields;
    for (int i = 0; i < target->FieldCount(); ++i) fields.push_back(&target->Fields(i));
    state.ResumeTiming();
    for (const ContactValues& contact : contacts) {
      target->Append();
      // Index i pairs field i with contact[i], which relies on both sharing the contacts table
      // order. Empty texts are skipped, so those fields are left unset.
      for (std::size_t i = 0; i < fields.size(); ++i)
        if (!contact[i].empty()) fields[i]->SetAsString(contact[i]);
      target->Post();
    }
    state.PauseTiming();
    if (target->RecordCount() != state.range(0)) Fail("the appends lost records");
    target.reset();
    state.ResumeTiming();
  }
}

// ---- (f) finding a contact by its Azon in an Azon-ordered view ----

std::vector<std::string> AzonKeys(int contacts) {
  std::mt19937 random(kContactsSeed);
  std::vector<std::string> keys;
  for (int i = 0; i < 1024; ++i) keys.push_back(std::to_string(1 + random() % static_cast<unsigned>(contacts)));
  return keys;
}

// Baseline: the Azon values 1 to n in a plain array. Each iteration parses a text key, as Locate
// receives it, then binary-searches the array.
void BM_LowerBoundAzon(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  std::vector<std::int32_t> azon(static_cast<std::size_t>(contacts));
  for (int i = 0; i < contacts; ++i) azon[static_cast<std::size_t>(i)] = i + 1;
  const std::vector<std::string> keys = AzonKeys(contacts);
  std::size_t next = 0;
  for (auto _ : state) {
    // Cycles through the 1024 keys.
    const std::string& key = keys[next++ % keys.size()];
    std::int32_t value = 0;
    std::from_chars(key.data(), key.data() + key.size(), value);
    benchmark::DoNotOptimize(std::lower_bound(azon.begin(), azon.end(), value));
  }
}

void BM_LocateAzon(benchmark::State& state) {
  const Dataset& data = DataFor(static_cast<int>(state.range(0)));
  const auto table = OpenContacts(data);
  // The view is ordered by Azon, so Locate can search a sorted view. Options 0 ask for an exact
  // match.
  table->SetIndexFieldNames("Azon");
  const std::vector<std::string> keys = AzonKeys(static_cast<int>(state.range(0)));
  std::size_t next = 0;
  for (auto _ : state)
    if (!table->Locate("Azon", keys[next++ % keys.size()], 0)) Fail("Azon not found");
}

// Applies every size, measures real time and reports in milliseconds. A later Unit call, as for
// the Azon benchmarks, overrides the unit.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RawRead)->Apply(Sizes);
BENCHMARK(BM_Open)->Apply(Sizes);
BENCHMARK(BM_SqliteReadAll)->Apply(Sizes);
BENCHMARK(BM_PlainWrite)->Apply(Sizes);
BENCHMARK(BM_AtomicWrite)->Apply(Sizes);
BENCHMARK(BM_Save)->Apply(Sizes);
// The memory counters come from a single Open, so one iteration is enough.
BENCHMARK(BM_StoreMemory)->Apply(Sizes)->Iterations(1);
BENCHMARK(BM_SortNames)->Apply(Sizes);
BENCHMARK(BM_SqliteOrderByNev)->Apply(Sizes);
BENCHMARK(BM_OrderByNev)->Apply(Sizes);
BENCHMARK(BM_OrderByNevCaseInsensitive)->Apply(Sizes);
BENCHMARK(BM_MemcmpScan)->Apply(Sizes);
BENCHMARK(BM_LocateQuickSearch)->Apply(Sizes);
BENCHMARK(BM_LowerBoundAzon)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateAzon)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenImportSource)->Apply(Sizes);
BENCHMARK(BM_ImportCopy)->Apply(Sizes);
BENCHMARK(BM_ImportNumbering)->Apply(Sizes);
BENCHMARK(BM_AppendOneByOne)->Apply(Sizes);

// ---- the ratios, printed after the runs ----

// Which clock judges a comparison: waiting for the disk counts only in real
// time; work on the processor is judged by processor time, which a machine
// shared with other jobs disturbs less.
enum class Judge { kRealTime, kCpuTime };

// A measured/baseline ratio reported for each size.
struct Ratio {
  const char* what;
  const char* measured;
  const char* baseline;
  double target;  // the ratio must not exceed it; 0 for none
  Judge judge;
};

// Measured and baseline must be names of registered benchmarks, since Find looks them up as
// "name/size"; a missing run silently drops the row.
constexpr Ratio kRatios[] = {
    {"open vs raw read", "BM_Open", "BM_RawRead", 2.5, Judge::kCpuTime},
    {"open vs SQLite read of all rows", "BM_Open", "BM_SqliteReadAll", 1.0, Judge::kCpuTime},
    {"save vs atomic write+fsync", "BM_Save", "BM_AtomicWrite", 3.0, Judge::kRealTime},
    {"save vs plain write+fsync", "BM_Save", "BM_PlainWrite", 0, Judge::kRealTime},
    {"order by Nev vs std::sort", "BM_OrderByNev", "BM_SortNames", 0, Judge::kCpuTime},
    {"order by Nev vs SQLite ORDER BY", "BM_OrderByNev", "BM_SqliteOrderByNev", 0, Judge::kCpuTime},
    {"order by Nev (ci) vs std::sort", "BM_OrderByNevCaseInsensitive", "BM_SortNames", 4.0, Judge::kCpuTime},
    {"order by Nev (ci) vs SQLite ORDER BY", "BM_OrderByNevCaseInsensitive", "BM_SqliteOrderByNev", 0,
     Judge::kCpuTime},
    {"quick-search Locate vs memcmp scan", "BM_LocateQuickSearch", "BM_MemcmpScan", 0, Judge::kCpuTime},
    {"Locate on sorted Azon vs lower_bound", "BM_LocateAzon", "BM_LowerBoundAzon", 0, Judge::kCpuTime},
    {"import copy vs open of its source", "BM_ImportCopy", "BM_OpenImportSource", 5.0, Judge::kCpuTime},
    {"import numbering vs open of its source", "BM_ImportNumbering", "BM_OpenImportSource", 0, Judge::kCpuTime},
    {"appends one by one vs open of source", "BM_AppendOneByOne", "BM_OpenImportSource", 0, Judge::kCpuTime},
};

// A ceiling on one benchmark's processor time per iteration, with no baseline.
struct Limit {
  const char* what;
  const char* measured;
  double limit_seconds;
};

// 10 ms for a quick search and 2 µs for an Azon lookup.
constexpr Limit kLimits[] = {
    {"quick-search Locate", "BM_LocateQuickSearch", 10e-3},
    {"Locate on sorted Azon", "BM_LocateAzon", 2e-6},
};

// Store memory may be at most 2.5 times the file size.
constexpr double kStoreMemoryTarget = 2.5;
constexpr int kTargetSize = 100000;  // targets hold for the largest register

struct Timing {
  // Accumulated times divided by iterations.
  double real = 0, cpu = 0;  // seconds per iteration
};

// Shows milliseconds from 1 ms up and microseconds below; for example, 0.0025 s gives "2.500 ms"
// and 2e-6 s gives "2.000 us".
std::string Duration(double seconds) {
  char buf[32];
  if (seconds >= 1e-3) {
    std::snprintf(buf, sizeof buf, "%.3f ms", seconds * 1e3);
  } else {
    std::snprintf(buf, sizeof buf, "%.3f us", seconds * 1e6);
  }
  return buf;
}

// A verdict appears only for the largest size and only when a target exists; other rows print an
// empty cell.
std::string Verdict(bool met, const std::string& target, int size) {
  return size != kTargetSize || target.empty() ? "" : target + (met ? " met" : " MISSED");
}

// Prints each run as usual and keeps its times per iteration for the summary:
// with repetitions, the median.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Echoes the usual console output, then keeps timings per "name/size". Each kept run overwrites
  // an earlier one under the same key.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Mean, stddev and other aggregates are skipped, and so are zero-iteration runs, which would
      // divide by zero.
      if ((run.run_type != Run::RT_Iteration && !median) || run.iterations == 0) continue;
      const std::string key = Key(run.run_name.str());
      const auto iterations = static_cast<double>(run.iterations);
      timings_[key] = {run.real_accumulated_time / iterations, run.cpu_accumulated_time / iterations};
      for (const auto& [name, counter] : run.counters) counters_[key][name] = counter.value;
    }
  }

  // Reads only what ReportRuns stored, so it must run after the benchmarks. Rows whose runs are
  // missing are skipped.
  void PrintSummary() const {
    std::printf("\nTimes are real time; ratios are given by real and by processor time, and a target is judged\n"
                "by the clock named beside it (processor time for work on the processor, real time for saves).\n");
    std::printf("\n%-38s %8s %13s %13s %9s %9s  %s\n", "comparison", "contacts", "measured", "baseline", "real",
                "cpu", "target");
    for (const Ratio& ratio : kRatios) {
      for (int size : kSizes) {
        const auto measured = Find(ratio.measured, size), baseline = Find(ratio.baseline, size);
        if (!measured || !baseline) continue;
        // Above 1 means the engine is slower; for example, 5 ms measured against 2 ms gives 2.50x.
        const double real = measured->real / baseline->real, cpu = measured->cpu / baseline->cpu;
        char target[48] = "";
        if (ratio.target > 0)
          std::snprintf(target, sizeof target, "<= %.1fx (%s)", ratio.target,
                        ratio.judge == Judge::kRealTime ? "real" : "cpu");
        // With target 0 the comparison still runs, but Verdict gets an empty target string and
        // prints nothing.
        const double judged = ratio.judge == Judge::kRealTime ? real : cpu;
        std::printf("%-38s %8d %13s %13s %8.2fx %8.2fx  %s\n", ratio.what, size, Duration(measured->real).c_str(),
                    Duration(baseline->real).c_str(), real, cpu, Verdict(judged <= ratio.target, target, size).c_str());
      }
    }
    for (int size : kSizes) {
      // Memory comes from the stored counters, not from timings.
      const auto found = counters_.find(Name("BM_StoreMemory", size));
      if (found == counters_.end()) continue;
      const double value = found->second.at("ratio_vs_file");
      char target[48];
      std::snprintf(target, sizeof target, "<= %.1fx", kStoreMemoryTarget);
      std::printf("%-38s %8d %9.2f MiB %9.2f MiB %8.2fx %9s  %s\n", "store memory vs file size", size,
                  found->second.at("store_MiB"), found->second.at("file_MiB"), value, "",
                  Verdict(value <= kStoreMemoryTarget, target, size).c_str());
    }
    for (const Limit& limit : kLimits) {
      for (int size : kSizes) {
        const auto measured = Find(limit.measured, size);
        if (!measured) continue;
        // Limits are always judged by processor time.
        const std::string target = "<= " + Duration(limit.limit_seconds) + " (cpu)";
        std::printf("%-38s %8d %13s %13s %9s %9s  %s\n", limit.what, size, Duration(measured->real).c_str(),
                    ("cpu " + Duration(measured->cpu)).c_str(), "", "",
                    Verdict(measured->cpu <= limit.limit_seconds, target, size).c_str());
      }
    }
  }

 private:
  // "BM_Open/100000/real_time" is kept as "BM_Open/100000".
  static std::string Key(const std::string& run_name) {
    // When no second slash exists, find returns npos and substr keeps the whole name.
    return run_name.substr(0, run_name.find('/', run_name.find('/') + 1));
  }
  static std::string Name(const char* benchmark, int size) { return std::string(benchmark) + "/" + std::to_string(size); }

  // Returns a copy of the stored timing, or nullopt if that benchmark and size did not run.
  std::optional<Timing> Find(const char* benchmark, int size) const {
    const auto found = timings_.find(Name(benchmark, size));
    return found == timings_.end() ? std::nullopt : std::optional(found->second);
  }

  // Seconds per iteration, keyed by "name/size".
  std::map<std::string, Timing> timings_;
  // User counters such as store_MiB, by "name/size" and then by counter name.
  std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace
}  // namespace qht

// The reporter is handed to the shared runner, which prints each run through it.
int main(int argc, char** argv) {
  qht::RatioReporter reporter;
  return qht::RunBenchmarks(argc, argv, reporter);
}
