/*
 * Checks that the photo, attachment and reminder tables of a database set name only contact
 * numbers that the contacts table holds, and finds numbers given more than once and photo files
 * out of step with the photo rows. DescribeSetProblems and SetProblemsNotice word these findings
 * in Hungarian. RepairSet moves orphan rows into new tables and unnamed pictures into a folder
 * beside the set, deleting nothing. HighestNumbers remembers each table's highest number against
 * its records stamp, so a table is scanned again only after its rows change; CheckSet can fill it
 * while it reads the numbers anyway.
 */
#include "app/set_consistency.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "tables/cp1250.h"
#include "tables/value_text.h"

namespace qht {
namespace {

// A side table in use, and the role under which its problems are reported.
struct SideTable {
  TQhTable* table;
  TableRole role;
  const char* field;  // the contact number its rows name
};

// Each side table names the contact in its own field; tables not in use are left out.
std::vector<SideTable> SideTablesInUse(DatabaseTables& tables) {
  std::vector<SideTable> sides;
  if (tables.PhotosInUse()) sides.push_back({&tables.K1, TableRole::Photos, "Azonosito"});
  if (tables.AttachmentsInUse()) sides.push_back({&tables.C1, TableRole::Attachments, "Azon"});
  if (tables.RemindersInUse()) sides.push_back({&tables.P1, TableRole::Reminders, "NAZON"});
  return sides;
}

std::vector<int> NumbersOf(TQhTable& table, std::string_view field) {
  const std::size_t index = table.FieldByName(field).Index();
  const TQhFieldType type = table.Descriptor(index).FieldType;
  // A number field's stored bytes are read as they are: the opening checks every row of the set.
  const bool stored_number = type == TQhFieldType::Integer || type == TQhFieldType::SmallInt ||
                             type == TQhFieldType::AutoInc;
  std::vector<int> numbers;
  numbers.reserve(static_cast<std::size_t>(table.RecordCount()));
  // One number per row in the current row order, so index i belongs to row i; text that does not
  // parse as an integer counts as 0.
  for (int row = 0; row < table.RecordCount(); ++row)
    numbers.push_back(stored_number ? static_cast<int>(IntegerOf(type, table.ValueAt(row, index)))
                                    : ParseInteger(table.TextAt(row, index)).value_or(0));
  return numbers;
}

// A number given at least once, and how many times.
struct CountedNumber {
  int number = 0;
  int count = 0;
  // Only the number is compared, so binary_search with CountedNumber{n} finds n whatever its
  // count.
  bool operator<(const CountedNumber& other) const { return number < other.number; }
};

// Each number once, in ascending order, with how many times it is given.
// Contacts get their numbers one after another as they are added, so a set's
// numbers mostly lie close together and are counted in a table of the range
// they span; spread wider, they are sorted. At the opening of a large set a
// hash set of them cost more than the whole check besides.
std::vector<CountedNumber> Counted(std::vector<int> numbers) {
  std::vector<CountedNumber> counted;
  if (numbers.empty()) return counted;
  const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
  const std::int64_t low = *lowest;
  // Computed in 64 bits, because highest minus lowest can exceed int, for example from a large
  // negative to a large positive number.
  const std::int64_t span = std::int64_t{*highest} - low + 1;
  // Example: {5, 7, 5, 6} spans 3, which is at most 4 × 4 = 16, so a 3-slot table counts them into
  // (5,2), (6,1), (7,1); {1, 1000} spans 1000, more than 8, and is sorted instead.
  if (span <= 4 * static_cast<std::int64_t>(numbers.size())) {
    std::vector<int> counts(static_cast<std::size_t>(span), 0);
    for (int number : numbers) ++counts[static_cast<std::size_t>(number - low)];
    for (std::size_t i = 0; i < counts.size(); ++i)
      if (counts[i] > 0) counted.push_back({static_cast<int>(low + static_cast<std::int64_t>(i)), counts[i]});
    return counted;
  }
  std::sort(numbers.begin(), numbers.end());
  for (int number : numbers) {
    // After sorting, equal numbers are neighbours, so a new entry starts only when the number
    // changes.
    if (counted.empty() || counted.back().number != number) counted.push_back({number, 0});
    ++counted.back().count;
  }
  return counted;
}

// The numbers of every row in the order the table holds them, for what does
// not need them in the order shown: rows read in the order they lie in memory.
std::vector<int> NumbersAsStored(TQhTable& table, std::string_view field) {
  TQhTable as_stored;
  as_stored.SetCloneDS(&table);
  as_stored.Open();
  return NumbersOf(as_stored, field);
}

std::vector<CountedNumber> ContactNumbers(DatabaseTables& tables) {
  return Counted(NumbersAsStored(tables.T1, "Azon"));
}

// A reminder of no contact (NAZON 0) is no orphan.
bool Owned(const std::vector<CountedNumber>& contacts, TableRole role, int number) {
  // binary_search needs contacts in ascending order, which Counted gives.
  return std::binary_search(contacts.begin(), contacts.end(), CountedNumber{number}) ||
         (role == TableRole::Reminders && number == 0);
}

void AddDuplicates(SetProblems& problems, TableRole role, std::string_view field,
                   const std::vector<CountedNumber>& counted) {
  for (const CountedNumber& each : counted)
    if (each.count > 1) problems.duplicates.push_back({role, std::string(field), each.number, each.count});
}

std::string PictureOf(TQhTable& photos, int row, std::size_t foto) { return Cp1250ToUtf8(photos.ValueAt(row, foto)); }

// Pictures are told apart by the file they are, not by how a path spells it.
std::pair<std::uint64_t, std::uint64_t> Identity(const FileStamp& stamp) { return {stamp.device, stamp.inode}; }

void CheckPictures(TQhTable& photos, const std::string& base, FileSystem& files, SetProblems& problems) {
  const std::size_t foto = photos.FieldByName("Foto").Index();
  // Read from the same table in the same order as the loop below, so azons[row] is that row's
  // contact.
  const std::vector<int> azons = NumbersOf(photos, "Azonosito");
  std::set<std::pair<std::uint64_t, std::uint64_t>> named;
  for (int row = 0; row < photos.RecordCount(); ++row) {
    const std::string picture = PictureOf(photos, row, foto);
    if (picture.empty()) continue;
    // A picture counts as named only if its file exists; its device and inode go into the set.
    if (const std::optional<FileStamp> stamp = files.FileExists(picture) ? files.Stamp(picture) : std::nullopt)
      named.insert(Identity(*stamp));
    else
      problems.rows_without_picture.push_back({azons[static_cast<std::size_t>(row)], picture});
  }
  std::error_code error;
  // A missing or unreadable photo folder sets error, and the loop then sees no entries.
  for (const auto& entry : std::filesystem::directory_iterator(PhotoFolder(base), error)) {
    const std::string picture = entry.path().string();
    const std::optional<FileStamp> stamp = files.FileExists(picture) ? files.Stamp(picture) : std::nullopt;
    // Any existing folder entry whose file no row names, even under another spelling of its path,
    // is reported as an extra picture.
    if (stamp && !named.contains(Identity(*stamp))) problems.pictures_without_row.push_back(picture);
  }
  // Sorted by path so that the report and the repair go in a fixed order.
  std::sort(problems.pictures_without_row.begin(), problems.pictures_without_row.end());
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string NumberList(const std::vector<int>& numbers) {
  constexpr std::size_t kShown = 10;
  std::string list;
  for (std::size_t i = 0; i < numbers.size() && i < kShown; ++i) list += (i ? ", " : "") + std::to_string(numbers[i]);
  // At most ten numbers are listed: twelve show the first ten, then an ellipsis.
  if (numbers.size() > kShown) list += ", …";
  return list;
}

std::string DuplicateLine(const SetProblems::Duplicate& duplicate) {
  const std::string number = std::to_string(duplicate.number);
  const std::string count = std::to_string(duplicate.count);
  switch (duplicate.role) {
    case TableRole::Photos:
      return "A(z) " + number + " azonosítójú névjegynek " + count + " fénykép sora van.";
    case TableRole::Reminders:
      return "A(z) " + number + " számú emlékeztető " + count + " sorban szerepel.";
    // Duplicates in the contacts table fall here; no duplicates are ever added for attachments.
    default:
      return "A(z) " + number + " azonosító " + count + " névjegynél szerepel.";
  }
}

// The rows of `side` that no contact owns, moved into a new table file beside it.
std::string SetRowsAside(const SideTable& side, const std::vector<CountedNumber>& contacts, FileSystem& files) {
  TQhTable& table = *side.table;
  const std::vector<int> numbers = NumbersOf(table, side.field);
  // The same orphan test is used on the copy and on the table, by row position.
  const auto orphan = [&](int row) { return !Owned(contacts, side.role, numbers[static_cast<std::size_t>(row)]); };
  const std::string path = SetAsideTablePath(table.FilePath(), files);
  TQhTable aside;
  aside.Files = &files;
  aside.CopyFromTable(table, TQhCopyMode::cmStructureAndAppend);
  aside.SetIndexFieldNames("");
  // Rows go from last to first so that deleting one does not shift those still to visit; SetRecNo
  // counts from 1. The copy keeps only the orphans.
  for (int row = aside.RecordCount() - 1; row >= 0; --row) {
    if (orphan(row)) continue;
    aside.SetRecNo(row + 1);
    aside.Delete();
  }
  const int moved = aside.RecordCount();
  // The copy is written before any row leaves the table, so a failure here leaves the table
  // untouched.
  aside.SaveToFile(path);
  for (int row = table.RecordCount() - 1; row >= 0; --row) {
    if (!orphan(row)) continue;
    table.SetRecNo(row + 1);
    table.Delete();
  }
  try {
    table.SaveToFile(table.FilePath());
  } catch (...) {
    table.CancelChanges();  // the rows stay where they were, and are in the new file as well
    throw;
  }
  table.First();
  // The message gives the number of rows moved and the new file.
  return "A(z) " + FileName(table.FilePath()) + " file " + std::to_string(moved) + " árva sora átkerült ide: " + path;
}

std::string FreeNameIn(const std::string& folder, const std::string& name, FileSystem& files) {
  std::string path = folder + name;
  // Example: if photo.jpg is taken, 2_photo.jpg is tried, then 3_photo.jpg, until one is free.
  for (int n = 2; files.FileExists(path); ++n) path = folder + std::to_string(n) + "_" + name;
  return path;
}

std::string SetPicturesAside(const std::vector<std::string>& pictures, const std::string& base, FileSystem& files) {
  const std::string folder = SetAsidePictureFolder(base);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Creating a folder that already exists is no error.
  if (error) throw std::runtime_error("Cannot create folder " + folder + ": " + error.message());
  // The folder's trailing separator is dropped before the folder is synced.
  FsStatus status = files.SyncFolder(folder.substr(0, folder.size() - 1));
  for (const std::string& picture : pictures) {
    // The first failure stops the moves; pictures not yet reached stay where they are, and the
    // failure is thrown below.
    if (!status.ok()) break;
    const std::string target = FreeNameIn(folder, FileName(picture), files);
    status = files.RenameFile(picture, target);
    if (status.ok()) status = files.SyncFolder(target);
    if (status.ok()) status = files.SyncFolder(picture);
  }
  if (!status.ok()) throw std::runtime_error(status.error);
  return std::to_string(pictures.size()) + " névjegy nélküli kép átkerült ide: " + folder;
}

}  // namespace

// The highest number over the contacts and every side table in use, each one taken through the
// cache.
int HighestNumbers::Of(DatabaseTables& tables) {
  int highest = HighestOf(tables.T1, "Azon");
  for (const SideTable& side : SideTablesInUse(tables))
    highest = std::max(highest, HighestOf(*side.table, side.field));
  return highest;
}

int HighestNumbers::HighestOf(TQhTable& table, const char* field) {
  const std::optional<TQhDataset::RecordsStamp> stamp = table.Stamp();
  Known* known = Find(table);
  // The cached value counts only when the table has a stamp and that stamp is the one noted;
  // otherwise the rows are scanned again.
  if (known && stamp && known->stamp == *stamp) return known->highest;
  int highest = 0;
  for (int number : NumbersAsStored(table, field)) highest = std::max(highest, number);
  Note(table, highest);
  return highest;
}

void HighestNumbers::Note(const TQhTable& table, int highest) {
  const std::optional<TQhDataset::RecordsStamp> stamp = table.Stamp();
  // A table without a stamp is not remembered, so it is scanned each time.
  if (!stamp) return;
  // An empty table scans to 0, and a negative highest value is stored as 0.
  highest = std::max(highest, 0);
  if (Known* known = Find(table))
    *known = {&table, *stamp, highest};
  else
    known_.push_back({&table, *stamp, highest});
}

void HighestNumbers::NotePosted(const TQhTable& contacts, const std::optional<TQhDataset::RecordsStamp>& before,
                                const std::optional<TQhDataset::RecordsStamp>& after, int azon) {
  Known* known = Find(contacts);
  // A post updates only an entry that was current just before it; otherwise the entry stays stale
  // and the next HighestOf rescans.
  if (!known || !before || !after || known->stamp != *before) return;
  known->stamp = *after;
  known->highest = std::max(known->highest, azon);
}

HighestNumbers::Known* HighestNumbers::Find(const TQhTable& table) {
  // Entries are keyed by the table's address.
  const auto found = std::find_if(known_.begin(), known_.end(), [&](const Known& k) { return k.table == &table; });
  return found == known_.end() ? nullptr : &*found;
}

// Each call uses a fresh cache, so every table is scanned.
int HighestAzonNamed(DatabaseTables& tables) { return HighestNumbers().Of(tables); }

SetProblems CheckSet(DatabaseTables& tables, const std::string& database_path, FileSystem& files,
                     HighestNumbers* numbers_read) {
  SetProblems problems;
  const std::vector<CountedNumber> contacts = ContactNumbers(tables);
  // Counted output is ascending, so its last entry is the highest contact number.
  if (numbers_read && !contacts.empty()) numbers_read->Note(tables.T1, contacts.back().number);
  AddDuplicates(problems, TableRole::Contacts, "Azon", contacts);
  for (const SideTable& side : SideTablesInUse(tables)) {
    const std::vector<int> numbers = NumbersOf(*side.table, side.field);
    if (numbers_read && !numbers.empty())
      numbers_read->Note(*side.table, *std::max_element(numbers.begin(), numbers.end()));
    SetProblems::Orphans orphans{side.role, side.table->FilePath(), {}};
    for (int number : numbers)
      if (!Owned(contacts, side.role, number)) orphans.numbers.push_back(number);
    if (!orphans.numbers.empty()) problems.orphans.push_back(std::move(orphans));
    if (side.role == TableRole::Photos) AddDuplicates(problems, side.role, side.field, Counted(numbers));
    // Reminders are checked for orphans by NAZON but for duplicates by AZON.
    if (side.role == TableRole::Reminders)
      AddDuplicates(problems, side.role, "AZON", Counted(NumbersOf(*side.table, "AZON")));
  }
  if (tables.PhotosInUse()) CheckPictures(tables.K1, BasePath(database_path), files, problems);
  return problems;
}

std::vector<std::string> DescribeSetProblems(const SetProblems& problems) {
  std::vector<std::string> lines;
  for (const SetProblems::Orphans& orphans : problems.orphans)
    lines.push_back("A(z) " + FileName(orphans.path) + " file " + std::to_string(orphans.numbers.size()) +
                    " sora nem létező névjegyhez tartozik (azonosító: " + NumberList(orphans.numbers) + ").");
  for (const std::string& picture : problems.pictures_without_row)
    lines.push_back("A(z) " + picture + " kép egyik névjegyhez sem tartozik.");
  for (const SetProblems::MissingPicture& missing : problems.rows_without_picture)
    lines.push_back("A(z) " + std::to_string(missing.azon) + " azonosítójú névjegy képe nem található: " +
                    missing.picture);
  for (const SetProblems::Duplicate& duplicate : problems.duplicates) lines.push_back(DuplicateLine(duplicate));
  return lines;
}

std::string SetProblemsNotice(const SetProblems& problems, const std::string& database_path) {
  constexpr std::size_t kShown = 8;
  const std::vector<std::string> lines = DescribeSetProblems(problems);
  std::string notice = "Az adatbázis fileai nem egyeznek egymással:";
  // Up to eight lines are joined by carriage returns; with eleven lines, eight are shown and "… és
  // még 3 eltérés." follows.
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) notice += "\r" + lines[i];
  if (lines.size() > kShown) notice += "\r… és még " + std::to_string(lines.size() - kShown) + " eltérés.";
  notice += "\rA program így is használható. A névjegy nélküli sorokat és képeket a „qhtable check-set " +
            database_path + " --repair” parancs félreteszi, törlés nélkül.";
  return notice;
}

std::string SetAsideTablePath(const std::string& side_table_path, FileSystem& files) {
  // The last three characters, taken as ".qh", are cut off: Kep.qh gives Kep_arva.qh, then
  // Kep_arva.2.qh and Kep_arva.3.qh while those names exist.
  const std::string stem = side_table_path.substr(0, side_table_path.size() - std::string_view(".qh").size());
  std::string path = stem + "_arva.qh";
  for (int n = 2; files.FileExists(path); ++n) path = stem + "_arva." + std::to_string(n) + ".qh";
  return path;
}

std::string SetAsidePictureFolder(std::string_view base_path) { return std::string(base_path) + "_Fotok_arva/"; }

std::vector<std::string> RepairSet(DatabaseTables& tables, const std::string& database_path, FileSystem& files) {
  // Any open table with damage stops the repair before anything moves.
  for (TQhTable* table : {&tables.T1, &tables.K1, &tables.C1, &tables.P1})
    if (table->Active() && table->Damage())
      throw std::runtime_error(table->FilePath() +
                               " sérült, csak részben olvasható: a fileok összevetése félretenne ép sorokat is.");
  // A picture that an orphan row names stays where that row, set aside, says it is.
  const std::vector<std::string> pictures = CheckSet(tables, database_path, files).pictures_without_row;
  std::vector<std::string> lines;
  const std::vector<CountedNumber> contacts = ContactNumbers(tables);
  for (const SideTable& side : SideTablesInUse(tables)) {
    const std::vector<int> numbers = NumbersOf(*side.table, side.field);
    // A set-aside file is made only for side tables that have at least one orphan.
    if (std::any_of(numbers.begin(), numbers.end(), [&](int n) { return !Owned(contacts, side.role, n); }))
      lines.push_back(SetRowsAside(side, contacts, files));
  }
  // Pictures are moved after the rows, from the list gathered before the rows moved.
  if (!pictures.empty()) lines.push_back(SetPicturesAside(pictures, BasePath(database_path), files));
  return lines;
}

}  // namespace qht
