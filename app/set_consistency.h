#pragma once
// How the tables of a database set agree with each other: every photo,
// attachment and reminder row names a contact that is there, every picture
// of the set's photo folder has its row and every photo row its picture, and
// no number is given twice. What an interrupted action can leave behind is
// found here, and the rows and pictures no contact owns are moved aside.
#include <optional>
#include <string>
#include <vector>

#include "app/database_tables.h"
#include "tables/file_system.h"

namespace qht {

// The highest contact number any table of the set names; a new contact gets
// a number above it, so that a row left behind by an interrupted action never
// comes to belong to it.
int HighestAzonNamed(DatabaseTables& tables);

// The same number, each table's highest kept with the stamp of its records
// and read again only once they have changed: at 100 000 contacts, reading
// every contact's number took more than half of adding one.
class HighestNumbers {
 public:
  int Of(DatabaseTables& tables);
  // The contacts' stamps just before and just after the post of `azon` and
  // nothing else: where the kept number held before, it holds after without
  // a read. A changed contact whose number was the highest may leave it above
  // every number named; a new number is still above them all.
  void NotePosted(const TQhTable& contacts, const std::optional<TQhDataset::RecordsStamp>& before,
                  const std::optional<TQhDataset::RecordsStamp>& after, int azon);
  // The highest number `table` names as its records are now, read by another pass over them.
  void Note(const TQhTable& table, int highest);

 private:
  struct Known {
    const TQhTable* table;
    TQhDataset::RecordsStamp stamp;
    int highest;
  };
  int HighestOf(TQhTable& table, const char* field);
  Known* Find(const TQhTable& table);

  std::vector<Known> known_;
};

struct SetProblems {
  // Rows of a side table whose contact is not there (reminders of no contact, NAZON 0, are not).
  struct Orphans {
    TableRole role = TableRole::Photos;
    std::string path;          // the side table's file
    std::vector<int> numbers;  // the contact number each such row names, in file order
  };
  struct Duplicate {
    TableRole role = TableRole::Contacts;
    std::string field;
    int number = 0;
    int count = 0;
  };
  struct MissingPicture {
    int azon = 0;
    std::string picture;  // the path the row names (UTF-8)
  };

  std::vector<Orphans> orphans;                       // in the order photo, attachment, reminder
  std::vector<std::string> pictures_without_row;      // files of the photo folder (UTF-8), by name
  std::vector<MissingPicture> rows_without_picture;
  std::vector<Duplicate> duplicates;                  // contacts, photos of one contact, reminder numbers

  bool Empty() const {
    return orphans.empty() && pictures_without_row.empty() && rows_without_picture.empty() && duplicates.empty();
  }
};

// Checks the open tables of the set whose contacts file is `database_path`;
// side tables out of use are passed over. `numbers_read` is told each
// table's highest number, which the check reads on its way.
SetProblems CheckSet(DatabaseTables& tables, const std::string& database_path, FileSystem& files,
                     HighestNumbers* numbers_read = nullptr);

// What the check found, one line each, in Hungarian (UTF-8).
std::vector<std::string> DescribeSetProblems(const SetProblems& problems);
// The one message the program gives at opening a set that disagrees (UTF-8,
// lines parted by '\r'): the first few findings and how to set the orphans aside.
std::string SetProblemsNotice(const SetProblems& problems, const std::string& database_path);

// Where the rows no contact owns of a side table file go: a new file beside
// it, "<name>_arva.qh", or "<name>_arva.2.qh" … when that name is taken.
std::string SetAsideTablePath(const std::string& side_table_path, FileSystem& files);
// Where the pictures no row names go: base path + "_Fotok_arva/".
std::string SetAsidePictureFolder(std::string_view base_path);

// Moves what the check finds no owner for out of the set, deleting nothing:
// each side table's orphan rows into a new table file beside it (written
// before the rows leave the side table, so a cut in between leaves them in
// both), and the pictures without a row into the set-aside picture folder.
// Duplicates and rows whose picture is missing stay as they are: which of
// two is right, or where a picture went, is for the user to say. A set with
// a table read only in part is refused: the rows past the damage would make
// sound rows look like orphans. Returns what was moved where, as lines
// (UTF-8). Raises the engine's error when a table file cannot be written,
// std::runtime_error otherwise.
std::vector<std::string> RepairSet(DatabaseTables& tables, const std::string& database_path, FileSystem& files);

}  // namespace qht
