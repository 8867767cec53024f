// The CardDAV sync against Debian's radicale on 127.0.0.1 holding 10 000
// generated contacts: the first sync of an empty register against downloading
// the same collection with one plain multiget (after the listing any client
// needs to know the cards), both measured in the same run, and the requests
// and bytes of an unchanged sync and of a sync after one card changed on the
// server. The summary comes last.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>

#include "app/database_set.h"
#include "bench/bench_data.h"
#include "bench/contacts_generator.h"
#include "carddav/card_patch.h"
#include "carddav/server_sync.h"
#include "carddav/tests/radicale_server.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// The largest acceptable ratio of first-sync time to listing-plus-multiget time.
constexpr int kContacts = 10000;
constexpr double kTarget = 2.0;

// Filled in by the benchmarks and by the reporter, then printed by PrintSummary. Times start at
// the largest double so the reporter's min replaces them; one_changed_downloaded starts at -1
// until the step runs.
struct Figures {
  double multiget_seconds = std::numeric_limits<double>::max();
  double first_sync_seconds = std::numeric_limits<double>::max();
  TrafficCount unchanged, one_changed;
  int one_changed_downloaded = -1;
  std::size_t card_bytes = 0;
};
Figures figures;

fs::path Folder() { return DataFolder() / "carddav"; }

// Radicale with one address book of the generated contacts, their cards written into its storage.
class Server {
 public:
  Server() {
    // The folder is wiped first, so the book holds exactly kContacts cards from this run.
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    radicale_ = std::make_unique<RadicaleServer>(Folder(), RadicaleServer::Options{});
    book_ = radicale_->AddAddressBook("anna", "kontaktok");
    const fs::path storage = Folder() / "collections" / "collection-root" / "anna" / "kontaktok";
    int number = 0;
    for (const ContactValues& contact : GenerateContacts(kContacts)) {
      SyncedFields fields;
      // Copies each synced field out of the generated contact, finding its column by name.
      for (std::size_t i = 0; i < kSyncedFieldCount; ++i) fields[i] = contact[FieldIndex(kCardFields[i].name)];
      // Uids are numbered from 1, so each card's file name in the book is unique.
      const std::string uid = "kartya-" + std::to_string(++number);
      // Cards are written directly into the book's folder inside radicale's storage, so filling
      // the book sends no requests.
      std::ofstream(storage / (uid + ".vcf"), std::ios::binary) << NewCard(fields, uid);
    }
    // Radicale builds its caches at the first listing; neither side should pay for that.
    Client()->ListCards();
  }

  // Each call makes a new client bound to the book's URL.
  std::unique_ptr<CardDavClient> Client() const {
    auto client = std::make_unique<CardDavClient>(Account());
    client->UseAddressBook(QUrl(QString::fromStdString(book_)));
    return client;
  }
  ServerAccount Account() const { return {QUrl(QString::fromStdString(book_)), "anna", "titok", {}, 600000}; }

 private:
  static std::size_t FieldIndex(std::string_view name) {
    const auto& fields = ContactFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].schema.name == name) return i;
    // Fail does not return, so no return statement is needed after it.
    Fail("no field " + std::string(name));
  }

  std::unique_ptr<RadicaleServer> radicale_;
  std::string book_;
};

// Made on first use and shared by every benchmark, so the server and its cards are built once per
// run.
Server& TheServer() {
  static Server server;
  return server;
}

std::string Database() { return (Folder() / "asztal.qh").string(); }

// Removes the database with its photo table and sync-state files, then saves a new empty contacts
// table, so the next sync downloads every card.
void MakeEmptyRegister() {
  for (const std::string& path : {Database(), PhotoTablePath(BasePath(Database())),
                                  SyncStatePath(BasePath(Database()))})
    fs::remove(path);
  TQhTable maker;
  maker.FieldDefs = FieldDefinitions(TableFields(TableRole::Contacts));
  maker.Open();
  maker.SaveToFile(Database());
}

ServerSyncResult SyncOnce() {
  ServerSyncRequest request;
  request.account = TheServer().Account();
  // Every deletion question is answered no, so no sync deletes anything.
  request.questions.allow_deletions = [](int, int) { return false; };
  return SyncDatabaseFile(Database(), request);
}

// Each iteration lists the cards and fetches all their hrefs at once; the run stops unless every
// card came back.
void BM_PlainMultiget(benchmark::State& state) {
  const std::unique_ptr<CardDavClient> client = TheServer().Client();
  for (auto _ : state) {
    std::vector<std::string> hrefs;
    for (const CardVersion& card : client->ListCards()) hrefs.push_back(card.href);
    const std::size_t fetched = client->FetchCards(hrefs).size();
    if (fetched != kContacts) Fail("the multiget brought " + std::to_string(fetched) + " cards");
  }
}

void BM_FirstSync(benchmark::State& state) {
  // Touching the server before the loop keeps its construction out of the timing.
  TheServer();
  for (auto _ : state) {
    // Resetting the register is paused out of the timing, so only the sync itself is measured.
    state.PauseTiming();
    MakeEmptyRegister();
    state.ResumeTiming();
    const ServerSyncResult result = SyncOnce();
    if (result.summary.downloaded != kContacts) Fail("the first sync brought " + std::to_string(result.summary.downloaded));
  }
}

// Not timed: what goes over the wire after the first sync (the one the benchmark above left, else a new one).
void BM_LaterSyncs(benchmark::State& state) {
  TheServer();
  // Without sync state (for example when this benchmark is selected alone), a first sync is made
  // here, outside the loop.
  if (!fs::exists(SyncStatePath(BasePath(Database())))) {
    MakeEmptyRegister();
    SyncOnce();
  }
  for (auto _ : state) {
    // The first sync finds nothing changed; its traffic is kept for the summary.
    figures.unchanged = SyncOnce().traffic;
    const std::unique_ptr<CardDavClient> client = TheServer().Client();
    const std::vector<CardVersion> cards = client->ListCards();
    // Picks the middle card of the listing.
    const std::string href = cards.at(cards.size() / 2).href;
    ServerCard card = client->FetchCards({href}).at(0);
    // Adds a TITLE line just before END:VCARD, then writes the card back with its etag.
    card.data.insert(card.data.find("END:VCARD"), "TITLE:megváltozott\r\n");
    if (!client->PutCard(href, card.data, card.etag).stored) Fail("the change on the server was refused");
    figures.card_bytes = card.data.size();
    // This sync should fetch only the changed card; its traffic and download count are kept.
    const ServerSyncResult changed = SyncOnce();
    figures.one_changed = changed.traffic;
    figures.one_changed_downloaded = changed.summary.downloaded;
  }
}

// One iteration each; they run in registration order, so BM_LaterSyncs can reuse the sync state
// BM_FirstSync left.
BENCHMARK(BM_PlainMultiget)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LaterSyncs)->Unit(benchmark::kMillisecond)->Iterations(1);

// Records the least real time per iteration of the two timed benchmarks into figures; PrintSummary
// reads them once all have run.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      // Benchmarks other than the two timed ones get nullptr and are skipped.
      double* kept = run.run_name.function_name == "BM_PlainMultiget" ? &figures.multiget_seconds
                     : run.run_name.function_name == "BM_FirstSync"   ? &figures.first_sync_seconds
                                                                       : nullptr;
      if (kept != nullptr) *kept = std::min(*kept, seconds);
    }
  }

  void PrintSummary() const {
    // Example: a first sync of 30 s against 20 s for listing plus multiget gives 1.50x, which
    // meets the 2.0 target.
    const double ratio = figures.first_sync_seconds / figures.multiget_seconds;
    std::printf("\n%d contacts on radicale, one run of each (radicale, not the client, takes nearly all the time)\n", kContacts);
    std::printf("first sync %.2f s, listing + one multiget %.2f s: %.2fx  (target <= %.1fx: %s)\n",
                figures.first_sync_seconds, figures.multiget_seconds, ratio, kTarget,
                ratio <= kTarget ? "met" : "MISSED");
    // An unchanged sync meets its target only with exactly one request.
    std::printf("unchanged sync: %d request(s), %lld bytes sent, %lld received  (target 1 request: %s)\n",
                figures.unchanged.requests, static_cast<long long>(figures.unchanged.bytes_sent),
                static_cast<long long>(figures.unchanged.bytes_received),
                figures.unchanged.requests == 1 ? "met" : "MISSED");
    // Meets its target only with at most three requests and exactly one card downloaded.
    std::printf("one card changed on the server (%zu bytes): %d request(s), %lld bytes sent, %lld received, %d "
                "downloaded  (target <= 3 requests, only that card: %s)\n",
                figures.card_bytes, figures.one_changed.requests,
                static_cast<long long>(figures.one_changed.bytes_sent),
                static_cast<long long>(figures.one_changed.bytes_received), figures.one_changed_downloaded,
                figures.one_changed.requests <= 3 && figures.one_changed_downloaded == 1 ? "met" : "MISSED");
  }
};

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  // The Qt application object is made first and lives until every benchmark and the summary have
  // run.
  QCoreApplication application(argc, argv);
  qht::SummaryReporter reporter;
  return qht::RunBenchmarks(argc, argv, reporter);
}
