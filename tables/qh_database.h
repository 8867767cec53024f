#pragma once
// A folder of tables and the bookkeeping of which of them are open or changed.
#include <string>
#include <vector>

namespace qht {

class TQhTable;

class TQhDatabase {
 public:
  TQhDatabase();
  ~TQhDatabase();  // closes every open table and detaches every table using it
  TQhDatabase(const TQhDatabase&) = delete;
  TQhDatabase& operator=(const TQhDatabase&) = delete;

  const std::string& DatabasePath() const { return path_; }
  void SetDatabasePath(const std::string& path);
  const std::vector<TQhTable*>& OpenTables() const { return open_; }
  const std::vector<TQhTable*>& ChangedTables() const { return changed_; }

  // Bookkeeping called by the tables themselves.
  void Attach(TQhTable* table);
  void Detach(TQhTable* table);
  void NoteOpened(TQhTable* table);
  void NoteClosed(TQhTable* table);
  void NoteChanged(TQhTable* table);
  void NoteUnchanged(TQhTable* table);

 private:
  std::string path_;
  std::vector<TQhTable*> users_;
  std::vector<TQhTable*> open_;
  std::vector<TQhTable*> changed_;
};

// The process's list of database objects.
class TQhSession {
 public:
  static TQhSession& Instance();
  const std::vector<TQhDatabase*>& Databases() const { return databases_; }
  void Add(TQhDatabase* database) { databases_.push_back(database); }
  void Remove(TQhDatabase* database);

 private:
  std::vector<TQhDatabase*> databases_;
};

}  // namespace qht
