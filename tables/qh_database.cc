/*
 * Keeps, for each database object, three lists of table pointers: tables using it, tables open and
 * tables changed. AddOnce keeps each table in a list at most once. Every database is registered
 * with the single process-wide session while it lives. Tables report their own state through
 * Attach, Detach and the Note calls, and closing a table also drops it from the changed list.
 */
#include "tables/qh_database.h"

#include <algorithm>

#include "tables/qh_table.h"

namespace qht {
namespace {

void AddOnce(std::vector<TQhTable*>& list, TQhTable* table) {
  if (std::find(list.begin(), list.end(), table) == list.end()) list.push_back(table);
}
void RemoveFrom(std::vector<TQhTable*>& list, TQhTable* table) { std::erase(list, table); }

}  // namespace

TQhDatabase::TQhDatabase() { TQhSession::Instance().Add(this); }

TQhDatabase::~TQhDatabase() {
  // The loop walks a copy of the list, so it is unaffected if a table's SetDatabase calls back
  // into Detach and erases from users_.
  const auto users = users_;
  for (TQhTable* table : users) table->SetDatabase(nullptr);
  TQhSession::Instance().Remove(this);
}

void TQhDatabase::SetDatabasePath(const std::string& path) {
  if (path == path_) return;
  path_ = path;
  // A non-empty path always ends in a slash, so "data" becomes "data/", while an empty path stays
  // empty.
  if (!path_.empty() && path_.back() != '/') path_ += '/';
}

void TQhDatabase::Attach(TQhTable* table) { AddOnce(users_, table); }
void TQhDatabase::Detach(TQhTable* table) {
  RemoveFrom(users_, table);
  RemoveFrom(open_, table);
  RemoveFrom(changed_, table);
}
void TQhDatabase::NoteOpened(TQhTable* table) { AddOnce(open_, table); }
void TQhDatabase::NoteClosed(TQhTable* table) {
  RemoveFrom(open_, table);
  RemoveFrom(changed_, table);
}
void TQhDatabase::NoteChanged(TQhTable* table) { AddOnce(changed_, table); }
void TQhDatabase::NoteUnchanged(TQhTable* table) { RemoveFrom(changed_, table); }

TQhSession& TQhSession::Instance() {
  static TQhSession session;
  return session;
}

void TQhSession::Remove(TQhDatabase* database) { std::erase(databases_, database); }

}  // namespace qht
