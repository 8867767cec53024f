#pragma once
// The tables of an open database set and of the program folder, and how a set
// is opened: the contacts file, then the photo, attachment and reminder files
// beside it, each side table out of use while its file is missing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "tables/qh_table.h"

namespace qht {

// What the register is doing with its contacts, read from the contacts table's state.
enum class ContactMode { kBrowsing, kChanging, kAdding };

class DatabaseTables {
 public:
  DatabaseTables();

  TQhTable T1{"T1"};   // contacts
  TQhTable K1{"K1"};   // photos
  TQhTable C1{"C1"};   // attachments
  TQhTable P1{"P1"};   // reminders
  TQhTable NN1{"NN1"};  // name days
  TQhTable T2{"T2"};   // import source

  // A partial load's warning goes here, for the window to show.
  void SetLoadWarningHandler(const std::function<void(const TQhTable&, const std::string&)>& handler);

  // Opens `path` as the contacts table ordered by `index_field`. Raises the
  // engine's error when the file cannot be read or lacks an expected field.
  void OpenContacts(const std::string& path, const std::string& index_field);

  // A side file the set goes without: missing (no error) or unreadable (the engine's message).
  struct SideFileProblem {
    std::string path;
    std::string error;
    bool operator==(const SideFileProblem&) const = default;
  };

  // Opens the side tables of `base_path` in the order photo, attachment,
  // reminder; returns the files that are missing or cannot be read, in that
  // order. Their tables stay out of use; the others open all the same.
  std::vector<SideFileProblem> OpenSideTables(const std::string& base_path);

  // A file that could not be written, and the engine's message.
  struct FileFailure {
    std::string path;
    std::string message;
  };

  // Makes a new, empty database set at `database_path` with the fields of the
  // open one: the three side files, then the contacts, each opened from its
  // new file and in use. A side table that was out of use gets its file from
  // the schema of its role. The contacts come last: a set written over an
  // older one and cut short keeps that set's contacts with fewer side rows,
  // never side rows of contacts that are gone. When a file cannot be written,
  // the files this made where none was are removed again, and the failed file
  // is returned; the tables must then be opened anew.
  std::optional<FileFailure> MakeNewSet(const std::string& database_path);

  // A write of the set that its file refused.
  struct WriteFailure {
    std::string path;
    std::string message;  // the engine's
  };

  // Deletes the current contact with the photo, attachment and reminder rows
  // that name it, each table written at once: the side rows first, the
  // contact last, so that a cut between two writes leaves the contact with
  // fewer rows, never rows that a later contact of the same number would
  // inherit. Stops at the first file that refuses; that table keeps its rows,
  // in memory as on disk, and the contact stays. Reminders of no contact (0)
  // are never removed.
  std::optional<WriteFailure> DeleteCurrentContact(const std::string& database_path);

  // Opens the name-day table when its file exists; silent otherwise.
  bool OpenNameDays(const std::string& program_folder);

  ContactMode Mode() const;
  // The `Azon` of the saved contact shown; 0 when none is shown or the one
  // shown is still being added (nothing may be tied to a number not yet saved).
  int CurrentContactAzon();
  // Counts the reminder tables opened or made, so that what was opened from
  // one can tell that another has taken its place.
  int ReminderSetNumber() const { return reminder_set_number_; }

  bool PhotosInUse() const { return InUse(K1); }
  bool AttachmentsInUse() const { return InUse(C1); }
  bool RemindersInUse() const { return InUse(P1); }

  // Opens `table` on `path` and refuses it, closed, when it lacks a field the role needs.
  static void OpenInRole(TQhTable& table, const std::string& path, TableRole role);

 private:
  static bool InUse(const TQhTable& table) { return table.TableName() != kTableNotInUse && table.Active(); }
  void OpenSideTable(TQhTable& table, const std::string& path, TableRole role, const char* index_field,
                     std::vector<SideFileProblem>& problems);
  static void MakeEmptyFile(TQhTable& table, const std::string& path, TableRole role);

  int reminder_set_number_ = 0;
  std::optional<WriteFailure> DeleteRowsOfContact(int azon);
};

}  // namespace qht
