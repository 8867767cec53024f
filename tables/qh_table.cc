/*
 * Keeps a table's records in memory, in a store that is loaded from a file, a stream, an empty
 * image built from FieldDefs, or shared with a clone source, and writes them back to a file whole.
 * LoadData picks the source by load mode and LoadImageBytes parses the bytes, reading a file in
 * pieces as the parser asks for them. TakeLoadedStore then installs the result in place, so clones
 * sharing the store see it. A save keeps a damaged original, makes a backup, gathers the live
 * records with one pending change, sorts them and writes them in pieces. TakeFileOrder and
 * NoteSaved then bring the store's order and its file stamp in line with what was written.
 * file_held_ pairs the file's stamp with the store's change count, so Refresh can skip a reload
 * when neither side has changed.
 */
#include "tables/qh_table.h"

#include <algorithm>
#include <iterator>

#include "tables/field_names.h"
#include "tables/master_link.h"
#include "tables/qh_database.h"
#include "tables/record_order.h"

namespace qht {
namespace {

// The name with its extension replaced, as the ".~d" backup is named.
std::string ChangeExtension(const std::string& path, const std::string& extension) {
  // The extension is replaced only when the last dot comes after the last slash: "dir/a.tbl" gives
  // "dir/a.~d", while "dir.x/a" gives "dir.x/a.~d".
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
  return path.substr(0, dot) + extension;
}

// Once this many bytes (1 MiB) have built up in WriteRecords, they are appended to the file.
constexpr std::size_t kWrittenPiece = 1 << 20;

}  // namespace

// The master link is owned by the table, and FollowMaster runs when the link calls back.
TQhTable::TQhTable(std::string name)
    : TQhDataset(std::move(name)), master_link_(std::make_unique<TQhMasterLink>([this] { FollowMaster(); })) {}

TQhTable::~TQhTable() {
  // Iterates over a copy: SetCloneDS closes each clone, and its OnClosing erases it from this very
  // clones_ list.
  for (TQhDataset* clone : std::vector<TQhDataset*>(clones_)) static_cast<TQhTable*>(clone)->SetCloneDS(nullptr);
  clones_.clear();
  // A destructor must not throw, so a database error from closing is swallowed.
  try {
    Close();
  } catch (const EDatabaseError&) {
  }
  // Unregisters from the source so that the source, if destroyed later, does not reach this table
  // through its clones_.
  if (clone_source_) std::erase(clone_source_->clones_, this);
  if (database_) database_->Detach(this);
}

void TQhTable::SetTableName(const std::string& name) {
  if (Active()) Close();
  table_name_ = name;
  // Setting a name always switches to file or clear mode, even from clone or stream mode.
  load_mode_ = name.empty() ? TQhLoadMode::lmClear : TQhLoadMode::lmFile;
}

void TQhTable::SetLoadMode(TQhLoadMode mode) {
  if (mode == load_mode_) return;
  if (Active()) Close();
  load_mode_ = mode;
}

void TQhTable::SetCloneDS(TQhTable* source) {
  if (source == clone_source_) return;
  if (Active()) Close();
  clone_source_ = source;
  // The source's clones_ list is not touched here; LoadData adds this table to it when a clone
  // opens.
  load_mode_ = source ? TQhLoadMode::lmClone : TQhLoadMode::lmClear;
}

void TQhTable::SetLoadStream(std::istream* stream) { load_stream_ = stream; }

void TQhTable::SetDatabase(TQhDatabase* database) {
  if (database == database_) return;
  if (Active()) Close();
  if (database_) database_->Detach(this);
  database_ = database;
  if (!database_) return;
  database_->Attach(this);
  // With a database folder, only the bare name is kept: "old/t.qh" becomes "t.qh", and FilePath
  // joins it to the folder.
  if (!database_->DatabasePath().empty() && !table_name_.empty())
    table_name_ = table_name_.substr(table_name_.rfind('/') + 1);
}

std::string TQhTable::FilePath() const {
  // A name that holds a '/' is used as given, whatever the database folder.
  const bool bare = table_name_.find('/') == std::string::npos;
  if (database_ && bare && !database_->DatabasePath().empty()) return database_->DatabasePath() + table_name_;
  return table_name_;
}

// ---- loading ----

void TQhTable::LoadImageBytes(std::string_view bytes, std::size_t size, SequentialFile* file) {
  TQhCursor loaded;
  // Reading a file, the image is sized to the file's size and the empty bytes copy nothing;
  // otherwise the bytes fill it.
  loaded.MakeImage(file ? size : bytes.size());
  bytes.copy(loaded.image.get(), bytes.size());
  const ProgressFn progress = [this](int percent) {
    if (OnCallback) OnCallback(*this, percent);
  };
  // A file is read in pieces into the image while its records are parsed.
  FsStatus read_status;
  std::size_t arrived = 0;
  // The parser calls this with the offset it needs. Pieces of at most 1 MiB are read until that
  // offset is covered or a read fails, and the bytes arrived so far are returned. For example, a 3
  // MiB file asked for 1.5 MiB reads twice, reaching 2 MiB.
  const ArrivalFn arrive = [&](std::size_t end) {
    constexpr std::size_t kPiece = 1 << 20;
    while (arrived < end && read_status.ok()) {
      std::size_t got = 0;
      read_status = file->Read(loaded.image.get() + arrived, std::min(kPiece, loaded.image_size - arrived), &got);
      // A read of zero bytes before the image is full means the file shrank after its size was
      // taken.
      if (read_status.ok() && got == 0)
        read_status = FsStatus::Failure("Cannot read file", FilePath(), "it became shorter while it was read");
      arrived += read_status.ok() ? got : 0;
    }
    return arrived;
  };
  LoadOutcome outcome =
      LoadImage(loaded.Image(), PartialOpen, OnCallback ? progress : ProgressFn(), file ? arrive : ArrivalFn());
  // A read error is checked before the parse result, so a failed read is reported rather than the
  // parse error it caused.
  if (!read_status.ok()) {
    FreeData();
    Raise("Error opening table: " + read_status.error);
  }
  if (!outcome.image) {
    FreeData();
    Raise("Error opening table: " + outcome.message);
  }
  LoadedImage& image = *outcome.image;
  loaded.fields = std::move(image.fields);
  loaded.field_section = std::move(image.field_section);
  loaded.notes = std::move(image.notes);
  loaded.normalised = std::move(image.normalised);
  // Counts the records actually parsed, which the damage record keeps.
  const auto records_read = static_cast<int>(image.records.size());
  loaded.entries.reserve(image.records.size());
  loaded.TakeEntries(std::move(image.records).TakeEntries());
  loaded.all_live = true;
  load_warning_ = image.warning;
  loaded.damage = DamageFound(records_read);
  TakeLoadedStore(std::move(loaded));
}

// The damage of the file just loaded. Found again by a reload, it is the
// damage known already, with where its original went.
std::optional<TQhDamage> TQhTable::DamageFound(int records_read) {
  // Cleared first, so that an undamaged load never counts as a repeat.
  repeated_damage_ = false;
  if (load_warning_.empty()) return std::nullopt;
  // Stream and clear loads have no file, so they get no copy of an original.
  TQhDamage found{load_mode_ == TQhLoadMode::lmFile ? FilePath() : std::string(), records_read, load_warning_};
  const std::optional<TQhDamage> known = Damage();
  repeated_damage_ = known && known->SameAs(found);
  // When the reload finds the same damage, the known record is returned, with its copy name and
  // whether the original was kept.
  if (repeated_damage_) return known;
  if (!found.file.empty()) found.original_copy = FreeOriginalCopyName(*Files, found.file);
  return found;
}

void TQhTable::TakeLoadedStore(TQhCursor loaded) {
  ResetView();
  // On a first load the store is new. On a reload it is overwritten in place, so that every clone
  // holding the same pointer sees the new records.
  if (!HasStore()) {
    AdoptStore(std::make_shared<TQhCursor>(std::move(loaded)));
    return;
  }
  // Clones share the store and see the new records; an edit of theirs points
  // into the old ones.
  for (TQhDataset* clone : clones_) clone->Cancel();
  // One past the old count, so that stamps, view bases and file_held_ checks all see that the
  // records have changed.
  loaded.data_changes = Store()->data_changes + 1;
  *Store() = std::move(loaded);
}

void TQhTable::ReportLoadWarning(bool reloaded) {
  // A refresh that finds the damage it already knew stays silent.
  if (load_warning_.empty() || (reloaded && repeated_damage_) || !OnLoadWarning) return;
  OnLoadWarning(*this, load_warning_);
}

void TQhTable::LoadData() {
  load_warning_.clear();
  // Both are cleared before loading, so that a failed load leaves no stale warning and no claim on
  // the file.
  file_held_.reset();
  switch (load_mode_) {
    case TQhLoadMode::lmFile: {
      const std::string path = FilePath();
      if (!Files->FileExists(path)) {
        FreeData();
        Raise("Error opening file " + path);
      }
      // Taken before reading: a file that changes while it is read shows another stamp later.
      const std::optional<FileStamp> stamp = Files->Stamp(path);
      std::uint64_t size = 0;
      std::unique_ptr<SequentialFile> file;
      const FsStatus status = Files->OpenSequential(path, &size, &file);
      if (!status.ok()) {
        FreeData();
        Raise("Error opening table: " + status.error);
      }
      LoadImageBytes({}, size, file.get());
      // Records the store's change count at load; StoreHoldsFile needs that count to be unchanged.
      if (stamp) file_held_ = FileHeld{*stamp, Store()->data_changes};
      break;
    }
    case TQhLoadMode::lmClear: {
      // Null when there are no field definitions.
      auto image = NewTableImage(FieldDefs);
      if (!image) {
        FreeData();
        Raise("Error creating table (no field descriptions)");
      }
      LoadImageBytes(*image);
      break;
    }
    case TQhLoadMode::lmClone:
      if (!clone_source_ || !clone_source_->Active()) Raise("Cloned table is not active!");
      ResetView();
      // The clone shares the source's store itself, then registers with the source so that a
      // reload of the source can cancel the clone's edits.
      AdoptStore(clone_source_->Store());
      clone_source_->clones_.push_back(this);
      break;
    case TQhLoadMode::lmStream: {
      if (!load_stream_) Raise("Loading stream is not assigned");
      // The whole stream is read into memory before parsing.
      std::string bytes(std::istreambuf_iterator<char>(*load_stream_), {});
      LoadImageBytes(std::move(bytes));
      break;
    }
  }
  InvalidateDependents();
}

void TQhTable::FreeData() {
  ResetView();
  // Only a clone unregisters from its source; resetting drops this table's share of the store.
  if (load_mode_ == TQhLoadMode::lmClone && clone_source_) std::erase(clone_source_->clones_, this);
  Store().reset();
}

void TQhTable::OnOpened() {
  // Range keys are built afresh (no earlier values kept), then any master range is applied.
  MakeRangeKeys(false);
  TakeMasterRange();
  if (database_) database_->NoteOpened(this);
}

void TQhTable::AfterLoad() { ReportLoadWarning(false); }

void TQhTable::OnClosing() {
  range_fields_.clear();
  range_low_.clear();
  range_high_.clear();
  if (database_) database_->NoteClosed(this);
  // Only a clone gives up the shared store on closing.
  if (load_mode_ == TQhLoadMode::lmClone && clone_source_) {
    std::erase(clone_source_->clones_, this);
    Store().reset();
  }
}

void TQhTable::NoteChangeCountChanged(int before) {
  if (!database_) return;
  // The database hears of a change only on the step from zero. It hears "unchanged" each time the
  // count is zero.
  if (ChangeCount() > 0 && before == 0) database_->NoteChanged(this);
  if (ChangeCount() == 0) database_->NoteUnchanged(this);
  // A clone's changes are saved to its source's file, so the source is marked unchanged as well.
  if (ChangeCount() == 0 && clone_source_ && clone_source_->database_)
    clone_source_->database_->NoteUnchanged(clone_source_);
}

// ---- saving ----

void TQhTable::SaveToFile(const std::string& file_name) {
  // With no store there is nothing to write, and the call does nothing.
  if (!HasStore()) return;
  TakeFileOrder(Save(file_name, {}));
  NoteSaved(file_name);
}

void TQhTable::PostAndSave(const std::string& file_name) {
  // With no edit pending, this is a plain save.
  if (State() != TDataSetState::dsEdit && State() != TDataSetState::dsInsert) {
    SaveToFile(file_name);
    return;
  }
  TQhRecordEntry* edited = EditedEntry();
  if (edited && !edited->IsLive()) Raise("Error saving record: Record has been deleted");
  TQhRecordEntry posted;
  posted.Data = RecordBytes::Owned(PendingRecord());
  // The file is written before Post, so that when Save raises, the edit or insert is still
  // pending.
  std::vector<TQhRecordEntry*> written = Save(file_name, {edited, &posted});
  Post();
  // The temporary entry is swapped for the real one. An edit posts into the edited entry, and an
  // insert adds the store's last entry: [a, posted, c] becomes [a, new, c].
  std::replace(written.begin(), written.end(), &posted, edited ? edited : Store()->entries.back());
  TakeFileOrder(std::move(written));
  NoteSaved(file_name);
}

void TQhTable::DeleteAndSave(const std::string& file_name) {
  // An unposted insert exists only in memory, so it is dropped and the table is saved as it is.
  if (State() == TDataSetState::dsInsert) {
    Delete();
    SaveToFile(file_name);
    return;
  }
  // An entry with no replacement is left out of the written records.
  std::vector<TQhRecordEntry*> written = Save(file_name, {EntryToDelete(), nullptr});
  Delete();
  TakeFileOrder(std::move(written));
  NoteSaved(file_name);
}

std::vector<TQhRecordEntry*> TQhTable::Save(const std::string& file_name, const SaveChange& change) {
  // Before anything writes the file, a damaged original is copied away, then the backup is made.
  KeepDamagedOriginal(file_name);
  if (SaveOptions & savAutoBackup) BackUp(file_name);
  std::vector<TQhRecordEntry*> records = LiveRecords(change);
  if (SortsOnSave())
    SortRecords(*Store(), StoreKeyFields(IndexFieldNames()), (SortOptions() & vsoCaseInsensitive) != 0, false,
                records);
  WriteRecords(file_name, records);
  return records;
}

void TQhTable::NoteSaved(const std::string& file_name) {
  // A save to any other file leaves the held stamp alone.
  if (load_mode_ != TQhLoadMode::lmFile || !Files->SameFile(file_name, FilePath())) return;
  const std::optional<FileStamp> stamp = Files->Stamp(FilePath());
  file_held_ = stamp ? std::optional(FileHeld{*stamp, Store()->data_changes}) : std::nullopt;
}

bool TQhTable::HoldsEmptyFile() const {
  if (!HasStore()) return false;
  const auto& entries = Store()->entries;
  return std::none_of(entries.begin(), entries.end(), [](const TQhRecordEntry* e) { return e->IsLive(); }) &&
         StoreHoldsFile();
}

bool TQhTable::StoreHoldsFile() const {
  // Not held if nothing was stamped, if the table is not file-based, if it is damaged, or if the
  // records have changed since the stamp.
  if (!file_held_ || load_mode_ != TQhLoadMode::lmFile || Store()->damage ||
      file_held_->data_changes != Store()->data_changes)
    return false;
  // A different stamp means the file changed outside this table.
  return Files->Stamp(FilePath()) == file_held_->stamp;
}

void TQhTable::KeepDamagedOriginal(const std::string& file_name) {
  std::optional<TQhDamage>& damage = Store()->damage;
  // Only the first write over the damaged file itself copies the original.
  if (!damage || damage->original_kept || damage->file.empty() || !Files->SameFile(file_name, damage->file)) return;
  const FsStatus status = KeepOriginal(*Files, *damage);
  // A failed copy aborts the save before anything is written.
  if (!status.ok()) Raise("Cannot save file " + file_name + ": its damaged original cannot be kept: " + status.error);
}

void TQhTable::BackUp(const std::string& file_name) {
  // A missing file needs no backup; the old bytes go to the ".~d" name atomically.
  if (!Files->FileExists(file_name)) return;
  std::string previous;
  FsStatus status = Files->ReadFile(file_name, &previous);
  if (status.ok()) status = WriteFileAtomically(*Files, ChangeExtension(file_name, ".~d"), previous);
  if (!status.ok()) Raise("Cannot save file " + file_name + ": " + status.error);
}

std::vector<TQhRecordEntry*> TQhTable::LiveRecords(const SaveChange& change) const {
  std::vector<TQhRecordEntry*> records;
  // One extra slot for a new record appended at the end.
  records.reserve(Store()->entries.size() + 1);
  for (TQhRecordEntry* entry : Store()->entries) {
    if (!entry->IsLive()) continue;
    // A matched entry is either replaced or, with no replacement, dropped.
    if (entry != change.entry) {
      records.push_back(entry);
    } else if (change.replacement) {
      records.push_back(change.replacement);
    }
  }
  // A change with no entry is a new record and goes last.
  if (!change.entry && change.replacement) records.push_back(change.replacement);
  return records;
}

bool TQhTable::SortsOnSave() const { return (SaveOptions & savSortOnIndex) && !IndexFieldNames().empty(); }

// A save sorted on the index sorts the records themselves: the store takes
// the order of the file, its live records as written and then the others.
void TQhTable::TakeFileOrder(std::vector<TQhRecordEntry*> written) {
  if (!SortsOnSave()) return;
  // Entries that are not live follow the written ones, so nothing is lost from the store.
  for (TQhRecordEntry* entry : Store()->entries)
    if (!entry->IsLive()) written.push_back(entry);
  Store()->entries = std::move(written);
}

// The key fields of a save sorted on the index, found among the store's own
// fields so that a closed table still saves; blob fields are left out.
std::vector<std::size_t> TQhTable::StoreKeyFields(const std::string& names) const {
  const FieldList& fields = Store()->fields;
  std::vector<std::size_t> keys;
  for (std::string_view name : SplitFieldNames(names)) {
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const TQhField& f) { return SameFieldName(f.Name, name); });
    // An unknown name raises rather than being skipped.
    if (found == fields.end()) Raise("Field '" + std::string(name) + "' not found");
    if (!IsBlobType(found->FieldType)) keys.push_back(static_cast<std::size_t>(found - fields.begin()));
  }
  return keys;
}

// The image goes to the file a piece at a time, its head counted first: a
// table of many megabytes needs no second copy of itself in memory, nor the
// fresh pages for one, which cost a virtual machine more than the copy.
void TQhTable::WriteRecords(const std::string& path, const std::vector<TQhRecordEntry*>& records) {
  const TQhCursor& store = *Store();
  std::string piece = ImageHead(store.field_section, static_cast<std::uint32_t>(store.fields.size()), store.notes,
                                records.empty() ? std::string_view() : records.front()->Data.view());
  const ProgressFn progress = [this](int percent) {
    if (OnCallback) OnCallback(*this, percent);
  };
  ProgressReporter reporter(progress);
  const auto held = static_cast<long long>(store.entries.size());
  // Head plus every record's bytes; the total and the record count are filled into the head before
  // anything is written.
  std::uint64_t total = piece.size();
  for (const TQhRecordEntry* entry : records) total += entry->Data.view().size();
  FinishImageHead(piece.data(), static_cast<std::uint32_t>(records.size()), static_cast<std::uint32_t>(total));
  // Room for a full piece plus an eighth, so that a record added just before a flush rarely
  // reallocates.
  piece.reserve(std::max<std::size_t>(piece.size(), kWrittenPiece) + kWrittenPiece / 8);

  AtomicFileWriter writer(*Files, path);
  FsStatus status = writer.Open();
  // The loop stops at the first failed append.
  for (std::size_t i = 0; i < records.size() && status.ok(); ++i) {
    piece += records[i]->Data.view();
    if (piece.size() >= kWrittenPiece) {
      status = writer.Append(piece);
      piece.clear();
    }
    reporter.Update(static_cast<long long>(i) + 1, held);
  }
  if (status.ok()) status = writer.Append(piece);
  // Commit replaces the file; SavesWaitForDisk chooses whether to wait for the disk.
  if (status.ok()) status = writer.Commit(SavesWaitForDisk);
  if (!status.ok()) Raise("Cannot save file " + path + ": " + status.error);
}

void TQhTable::SaveData() {
  if (!HasChanges()) return;
  if (load_mode_ == TQhLoadMode::lmFile) {
    SaveToFile(FilePath());
  } else if (load_mode_ == TQhLoadMode::lmClone && clone_source_) {
    SaveToFile(clone_source_->FilePath());
    clone_source_->RebuildView(true);
  }
}

void TQhTable::FlushData() {
  // A pending edit is posted first, so that SaveData sees it in the change count.
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) Post();
  SaveData();
}

void TQhTable::Refresh() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  CheckBrowseMode();
  std::string unique_text;
  // The current record's unique key values are kept as tab-separated text, to find it again after
  // the reload.
  if (!UniqueFieldNames.empty() && !IsEmpty()) {
    for (std::size_t key : KeyFieldList(UniqueFieldNames)) unique_text += Fields(static_cast<int>(key)).AsString() + "\t";
  }
  DoBeforeScroll();
  if (HasChanges() && !StoreHoldsFile()) FlushData();
  try {
    // When the store still holds the file, the records only take the state a load gives; nothing
    // is read.
    if (StoreHoldsFile()) {
      CommitRecords();
    } else {
      LoadData();
      RemakeFieldsAndKeys();
    }
    MakeRangeKeys(true);
    TakeMasterRange();
  } catch (...) {
    // Any failure leaves the table closed and without a store, and the error is passed on.
    CloseAfterFailedOpen();
    throw;
  }
  RebuildView(false);
  // When the record is no longer there, the view goes to its first record.
  if (!unique_text.empty() && !FindKeyText(UniqueFieldNames, unique_text, true)) First();
  ReportLoadWarning(true);
}

void TQhTable::EmptyTable() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) Cancel();
  TQhCursor& store = *Store();
  ResetView();
  store.Clear();
  // The count goes up so that stamps and views see the records as changed.
  ++store.data_changes;
  InvalidateDependents();
  First();
  Notify(DataEvent::kDataSetChange);
}


}  // namespace qht
