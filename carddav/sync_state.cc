/*
 * Saves and loads the sync state as a seven-column TQhTable with one row per synced card. The
 * account sits in the row with Azon 0: AccountText flattens its fields into key=value lines in the
 * card column, and AccountOfText parses them back. Saving builds the whole table in memory and
 * writes it with SaveToFile. Loading gives an empty state when the file is absent.
 */
#include "carddav/sync_state.h"

#include <cstdlib>
#include <filesystem>

#include "tables/field_type.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

// Positions in StateFields. Rows are written and read by these indexes, so the order must match
// that list.
enum Column { kAzon, kHref, kUid, kEtag, kHash, kCard, kPhoto };

// Azon is the only integer column and Hash the only sized string column (16). Every other column
// is memo text.
std::vector<FieldDefinition> StateFields() {
  return {{"Azon", TFieldType::ftInteger, 0},   {"Href", TFieldType::ftMemo, 0},
          {"Uid", TFieldType::ftMemo, 0},       {"Etag", TFieldType::ftMemo, 0},
          {"Hash", TFieldType::ftString, 16},   {"Kartya", TFieldType::ftMemo, 0},
          {"Foto", TFieldType::ftMemo, 0}};
}

// The account as lines "key=value" in the card column of its row.
constexpr std::pair<const char*, std::string SyncAccount::*> kAccountKeys[] = {
    {"server", &SyncAccount::server},
    {"address-book", &SyncAccount::address_book},
    {"user", &SyncAccount::user},
    {"sync-token", &SyncAccount::sync_token},
    {"ctag", &SyncAccount::ctag},
    {"certificate", &SyncAccount::trusted_certificate},
};

// Every key in kAccountKeys is written in order, even with an empty value; for example, user anna
// gives "user=anna\n".
std::string AccountText(const SyncAccount& account) {
  std::string text;
  for (const auto& [key, member] : kAccountKeys) text += std::string(key) + '=' + account.*member + '\n';
  return text;
}

// The key is the text before the first '=', so a value may hold further '='. Lines without '=' or
// with an unknown key are skipped, and a repeated key overwrites the earlier value. Example:
// "user=anna\nctag=ab" sets user and ctag and leaves the rest empty.
SyncAccount AccountOfText(std::string_view text) {
  SyncAccount account;
  while (!text.empty()) {
    // For a last line with no newline, find returns npos, and min turns that into the remaining
    // length.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t equals = line.find('=');
    for (const auto& [key, member] : kAccountKeys)
      if (equals != std::string_view::npos && line.substr(0, equals) == key)
        account.*member = std::string(line.substr(equals + 1));
    // min keeps the last, unterminated line from removing past the end of the view.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return account;
}

// The account row also goes through here, with Azon 0 and only the card text set.
void AppendRow(TQhTable& table, int azon, const SyncedCard& card) {
  table.Append();
  table.Fields(kAzon).SetAsInteger(azon);
  table.Fields(kHref).SetAsBytes(card.href);
  table.Fields(kUid).SetAsBytes(card.uid);
  table.Fields(kEtag).SetAsBytes(card.etag);
  table.Fields(kHash).SetAsString(card.hash);
  table.Fields(kCard).SetAsBytes(card.card);
  table.Fields(kPhoto).SetAsBytes(card.photo_path);
  table.Post();
}

}  // namespace

// Example: base "/data/Adat" gives "/data/Adat_Szinkron.qh".
std::string SyncStatePath(std::string_view base_path) { return std::string(base_path) + "_Szinkron.qh"; }

SyncState LoadSyncState(const std::string& path) {
  SyncState state;
  // A missing file is the first-sync case, not an error.
  if (!std::filesystem::exists(path)) return state;
  TQhTable table("Szinkron");
  table.SetTableName(path);
  table.Open();
  const auto text = [&table](int row, Column column) { return std::string(table.ValueAt(row, column)); };
  for (int row = 0; row < table.RecordCount(); ++row) {
    const int azon = std::atoi(table.TextAt(row, kAzon).c_str());
    // Rows are told apart by Azon, not by position.
    if (azon == 0) {
      state.account = AccountOfText(table.ValueAt(row, kCard));
      continue;
    }
    state.cards.push_back({azon, text(row, kHref), text(row, kUid), text(row, kEtag), table.TextAt(row, kHash),
                           text(row, kCard), text(row, kPhoto)});
  }
  return state;
}

void SaveSyncState(const std::string& path, const SyncState& state) {
  // A fresh in-memory table means the file is replaced whole, not merged. The account row goes
  // first.
  TQhTable table("Szinkron");
  table.FieldDefs = StateFields();
  table.Open();
  SyncedCard account_row;
  account_row.card = AccountText(state.account);
  AppendRow(table, 0, account_row);
  for (const SyncedCard& card : state.cards) AppendRow(table, card.azon, card);
  table.SaveToFile(path);
}

}  // namespace qht
