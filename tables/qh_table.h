#pragma once
// A table held wholly in memory: the dataset layer (states, fields, events,
// bookmarks, display notices) over the store, and the file it lives in.
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/date_time.h"
#include "tables/db_error.h"
#include "tables/file_system.h"
#include "tables/record_entry.h"
#include "tables/table_image.h"
#include "tables/view_texts.h"

namespace qht {

class TQhDataset;
class TQhTable;
class TQhDatabase;
class TQhMasterLink;
class TQhRecordBatch;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsOldValue };
enum class TQhLoadMode { lmClear, lmFile, lmClone, lmStream };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum class TQhCopyMode { cmAppend = 0, cmMerge = 1, cmStructureAndAppend = 2, cmStructureOnly = 3 };

enum TQhSortOption : unsigned { vsoCaseInsensitive = 1, vsoDescendSort = 2 };
enum TQhSaveOption : unsigned { savAutoBackup = 1, savSlowMode = 2, savSortOnIndex = 4 };
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };

// What a display notice tells the controls bound to a table.
enum class DataEvent {
  kDataSetChange,  // opened, closed, reordered, refreshed: show everything again
  kRecordChange,   // another record became current
  kFieldChange,    // one field of the edited record changed
  kStateChange,    // browse, edit or insert began
};

class TField {
 public:
  TField(TQhDataset& dataset, std::size_t index);

  const std::string& FieldName() const;
  TFieldType DataType() const;
  TQhFieldType EngineType() const;
  int Size() const;
  int FieldNo() const { return static_cast<int>(index_) + 1; }
  std::size_t Index() const { return index_; }
  TQhDataset& DataSet() const { return dataset_; }

  std::string DisplayName;  // empty: the field name
  bool ReadOnly = false;
  bool Required = false;
  int Alignment = 0;  // 0 left, 1 right, 2 centre
  std::string DefaultExpression;
  std::string DisplayFormat;

  const std::string& ShownName() const { return DisplayName.empty() ? FieldName() : DisplayName; }

  bool IsNull() const;
  std::string AsString() const;
  std::int32_t AsInteger() const;
  bool AsBoolean() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  std::string_view AsBytes() const;  // the raw value (texts and blobs as stored)

  void SetAsString(std::string_view text);
  void SetAsInteger(std::int32_t value);
  void SetAsBoolean(bool value);
  void SetAsFloat(double value);
  void SetAsDateTime(TDateTime value);
  void SetAsBytes(std::string_view bytes);
  void Clear();

 private:
  TQhDataset& dataset_;
  std::size_t index_;
};

using TBookmark = const TQhRecordEntry*;
using DataObserver = std::function<void(DataEvent, TField*)>;

class TQhDataset {
 public:
  explicit TQhDataset(std::string name = {});
  virtual ~TQhDataset();
  TQhDataset(const TQhDataset&) = delete;
  TQhDataset& operator=(const TQhDataset&) = delete;

  const std::string& Name() const { return name_; }

  // Opening and closing.
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return state_; }
  bool HasStore() const { return store_ != nullptr; }

  // Fields, in file order; names are matched without regard to case.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int index);
  TField* FindField(std::string_view name);
  TField& FieldByName(std::string_view name);
  std::vector<FieldDefinition> FieldDefs;

  // Navigation over the view.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return view_.empty(); }
  int RecordCount() const { return static_cast<int>(view_.size()); }
  int RecNo() const;
  void SetRecNo(int rec_no);
  TBookmark GetBookmark() const;
  bool BookmarkValid(TBookmark bookmark) const;
  void GotoBookmark(TBookmark bookmark);
  TUpdateStatus UpdateStatus() const;

  // Values of a view row without moving to it (for grids over the view).
  std::string_view ValueAt(int row, std::size_t field) const;
  std::string TextAt(int row, std::size_t field) const;
  // Every field's ValueAt of a row, read in one pass.
  void ValuesAt(int row, std::vector<std::string_view>& values) const;

  // Editing.
  bool ReadOnly = false;
  void SetReadOnly(bool read_only);
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();  // posts a changed pending edit, cancels an unchanged one
  bool Modified() const { return modified_; }
  void AppendRecord(const std::vector<std::optional<std::string>>& texts);
  // Appends the batch's records after the last one, as Append, SetActiveBytes
  // of each value and Post would, and leaves the last one current; bound
  // controls hear of them once, at the end. Where no event hears of each
  // record, they are added at once; else one by one, and an error leaves the
  // records before the failing one appended. The number of records appended.
  int AppendBatch(TQhRecordBatch batch);

  // The records as they are now: equal stamps, the same records with the same
  // values. Any record added, removed or changed, a reload and a reopening
  // give another stamp; moving, ordering and narrowing the view do not. None while closed.
  struct RecordsStamp {
    std::uint64_t store = 0;
    std::uint64_t changes = 0;
    bool operator==(const RecordsStamp&) const = default;
  };
  std::optional<RecordsStamp> Stamp() const {
    if (!Active() || !store_) return std::nullopt;
    return RecordsStamp{store_->serial, store_->data_changes};
  }

  // Change counter.
  int ChangeCount() const { return change_count_; }
  bool HasChanges() const { return change_count_ > 0; }
  virtual void CancelChanges();
  virtual void CommitChanges();

  // Ordering, searching and filtering over the view.
  const std::string& IndexFieldNames() const { return index_field_names_; }
  void SetIndexFieldNames(const std::string& names);
  unsigned SortOptions() const { return sort_options_; }
  void SetSortOptions(unsigned options);
  bool Sorted() const { return sorted_; }
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered);
  std::string Filter;
  std::function<void(TQhDataset&, bool& accept)> OnFilterRecord;
  bool Locate(const std::string& key_fields, const std::vector<std::string>& values, unsigned options);
  bool Locate(const std::string& key_fields, const std::string& value, unsigned options) {
    return Locate(key_fields, std::vector<std::string>{value}, options);
  }
  // Takes {"3", "15"} as two values, never as one text made from a pair of pointers.
  bool Locate(const std::string& key_fields, std::initializer_list<std::string> values, unsigned options) {
    return Locate(key_fields, std::vector<std::string>(values), options);
  }
  std::optional<std::vector<std::string>> Lookup(const std::string& key_fields,
                                                 const std::vector<std::string>& values,
                                                 const std::string& result_fields);
  bool FindKeyText(const std::string& key_fields, std::string_view values_text, bool from_start);
  // Fills and orders the view anew. Where it already holds what that would
  // give, it is kept as it is, and a single record posted since it was last in
  // order is moved to its place instead of the whole view being sorted again.
  void RebuildView(bool keep_position = true);
  // Whether a range narrows the view; only tables have ranges.
  virtual bool RangeApplied() const { return false; }

  // Display notices to bound controls.
  int AddObserver(DataObserver observer);
  void RemoveObserver(int id);
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disable_count_ > 0; }

  // Master/detail links of tables that follow this dataset; cut when it is destroyed.
  void AddDetailLink(TQhMasterLink* link);
  void RemoveDetailLink(TQhMasterLink* link);

  // Events.
  std::function<void(TQhDataset&)> BeforeScroll, AfterScroll, OnNewRecord, AfterPost, AfterCancel, AfterDelete,
      AfterOpen, OnNeedToSaveChange;
  std::function<void(TQhDataset&, int percent)> OnCallback;

  // Engine internals used by fields. A value as a field read gives it (texts cut to their field's size).
  std::string_view ActiveValue(std::size_t field) const;
  // Every field's ActiveValue, a browsed record read in one pass.
  void ActiveValues(std::vector<std::string_view>& values) const;
  // The browsed record as its store keeps it (see record_codec.h); nothing while no record is browsed.
  std::optional<std::string_view> ActiveRecord() const;
  void SetActiveValue(std::size_t field, std::string value);
  // The same for a text or blob field, its bytes copied into the room the
  // edit buffer already has: no allocation per value when many records are made.
  void SetActiveBytes(std::size_t field, std::string_view bytes);
  const TQhField& Descriptor(std::size_t field) const { return store_->fields[field]; }
  const FieldList& Descriptors() const { return store_->fields; }
  [[noreturn]] void Raise(const std::string& message) const;

 protected:
  virtual void LoadData() = 0;
  virtual void FreeData() = 0;
  void AdoptStore(std::shared_ptr<TQhCursor> store);
  void ResetView();
  std::shared_ptr<TQhCursor>& Store() { return store_; }
  const std::shared_ptr<TQhCursor>& Store() const { return store_; }
  virtual void SaveData() = 0;
  virtual void OnOpened() {}
  virtual void AfterLoad() {}  // the open is complete and the view built
  virtual void OnClosing() {}
  virtual bool RecordInRange(const TQhRecordEntry&) const { return true; }
  virtual void SetDefaultValues() {}
  // Whether SetDefaultValues would set any value.
  virtual bool SetsDefaultValues() { return false; }
  virtual void NoteChangeCountChanged(int before) { (void)before; }
  void ChangeCounterUp();
  void ChangeCounterDown();
  void ResetChangeCounter();
  void Notify(DataEvent event, TField* field = nullptr);
  void SetState(TDataSetState state);
  void DoBeforeScroll();
  void DoAfterScroll();
  int FindInView(const TQhRecordEntry* entry) const;
  // The first position of the view that holds one of `entries`; -1 for none.
  int FirstInView(std::vector<const TQhRecordEntry*> entries) const;
  int SearchByKeyTexts(const std::vector<std::size_t>& key_fields, const std::vector<std::string>& key_values,
                       int start);
  // Whether `key_fields` lead the view's sorted order as it compares them, so that it can be bisected.
  bool BisectsBy(const std::vector<std::size_t>& key_fields) const;
  // The first key field's values in view order, or null while the view has not stayed the same since the last bisect.
  const ViewTexts* SortedKeyTexts(std::size_t field);
  std::vector<std::size_t> KeyFieldList(const std::string& names);
  // The key values of a tab-separated text, one per key field; fewer values, fewer fields in use.
  std::vector<std::string> KeyValuesOfText(const std::vector<std::size_t>& key_fields,
                                           std::string_view values_text) const;
  const TQhRecordEntry* CurrentEntry() const;
  // Every change kept: statuses and old values as a load of the saved file
  // would give them. The view and the change counter are left alone.
  void CommitRecords();
  void InvalidateDependents();
  void RemakeFieldsAndKeys();
  // After a failed open or reload: closed and without a store.
  void CloseAfterFailedOpen();
  // The record that Delete would delete, or the error it would raise.
  TQhRecordEntry* EntryToDelete();
  // Whether appending a record calls out to nothing: no event handler, default
  // value or display notice, and no refusal of a read-only dataset.
  bool AppendsQuietly();
  // The record being edited (null while inserting) and its bytes as Post would store them.
  TQhRecordEntry* EditedEntry() const { return edit_entry_; }
  std::string PendingRecord() const;

  std::vector<TQhDataset*> clones_;

 private:
  // Adds the entries of the encoded records held one after another in
  // `records`, of `sizes` bytes each, to the store and the view end, with the
  // statuses and changes Append and Post of each would leave; for AppendBatch.
  void AddRecords(std::string records, const std::vector<std::size_t>& sizes);
  void MakeFields();
  std::string_view StoredActiveValue(std::size_t field) const;
  void SortView();
  void FillView();
  void FillViewOneByOne(bool ranged, bool filtered);
  // What the view was last filled from; a rebuild from the same needs no new fill.
  struct ViewBasis {
    std::uint64_t data_changes = 0;
    std::vector<std::size_t> index_fields;
    unsigned sort_options = 0;
    bool narrowed = false;  // by a range or a filter, which a posted record may fall outside of
    bool operator==(const ViewBasis&) const = default;
  };
  ViewBasis CurrentViewBasis() const;
  bool ViewHoldsStore() const;
  // After a post (`posted`) or a delete (null) made through this view, which `view_held` the store before.
  void FollowRecordChange(bool view_held, const TQhRecordEntry* posted);
  void PlaceMisplacedRecord();
  void PrefetchAhead(std::size_t i, bool whole_records) const;
  void FillEditBuffer(const TQhRecordEntry* entry);
  // The field a value may be written into now, or the error why not; null for an auto-number, which takes none.
  TField* FieldToSet(std::size_t field);
  bool MatchesWithOptions(const TQhRecordEntry& entry, const std::vector<std::size_t>& fields,
                          const std::vector<std::string>& values, const std::vector<std::string>& upper_values,
                          unsigned options) const;

  std::string name_;
  TDataSetState state_ = TDataSetState::dsInactive;
  std::shared_ptr<TQhCursor> store_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<std::pair<std::string, TQhFieldType>> fields_structure_;
  std::vector<TQhRecordEntry*> view_;
  std::uint64_t view_changes_ = 0;  // goes up whenever the view changes
  ViewTexts view_texts_;
  ViewTexts sorted_key_texts_;
  // The store and view changes at the last bisect: one repeated on the same view makes sorted_key_texts_.
  std::pair<std::uint64_t, std::uint64_t> last_bisect_{~0ULL, ~0ULL};
  int pos_ = -1;
  bool bof_ = true, eof_ = true;
  std::vector<std::string> edit_values_;  // read only while editing or inserting; kept between edits for their room
  std::vector<std::string_view> stored_values_;  // of the record an edit begins with
  TQhRecordEntry* edit_entry_ = nullptr;
  bool modified_ = false;
  const TQhRecordEntry* record_under_test_ = nullptr;
  int change_count_ = 0;
  std::string index_field_names_;
  std::vector<std::size_t> index_fields_;
  unsigned sort_options_ = 0;
  bool sorted_ = false;
  // While the view is not sorted: the one record whose post left it out of place, or null.
  const TQhRecordEntry* misplaced_ = nullptr;
  std::optional<ViewBasis> view_basis_;
  bool filtered_ = false;
  std::vector<std::pair<int, DataObserver>> observers_;
  int next_observer_id_ = 1;
  int disable_count_ = 0;
  bool pending_dataset_change_ = false;
  std::vector<TQhMasterLink*> detail_links_;
};

class TQhTable : public TQhDataset {
 public:
  explicit TQhTable(std::string name = {});
  ~TQhTable() override;

  const std::string& TableName() const { return table_name_; }
  void SetTableName(const std::string& name);
  TQhLoadMode LoadMode() const { return load_mode_; }
  void SetLoadMode(TQhLoadMode mode);
  bool PartialOpen = false;
  unsigned SaveOptions = 0;
  // False for a work table made anew at every use: its saves still replace
  // the file whole, but do not wait until it is on the disk.
  bool SavesWaitForDisk = true;
  std::string UniqueFieldNames;
  std::string Notes;
  static constexpr const char* kVersion = "DedezUV Engine v4.5";
  std::string Version() const { return kVersion; }

  TQhTable* CloneDS() const { return clone_source_; }
  void SetCloneDS(TQhTable* source);
  void SetLoadStream(std::istream* stream);

  TQhDatabase* Database() const { return database_; }
  void SetDatabase(TQhDatabase* database);

  // The file the table reads and writes, as the database folder makes it.
  std::string FilePath() const;
  // A message of a partial load, for the caller to show.
  const std::string& LoadWarning() const { return load_warning_; }
  // The file the table was loaded from in part, if it was: how many records
  // could be read and where the file's original bytes are kept (they are
  // copied there before the table first writes over the file).
  std::optional<TQhDamage> Damage() const { return HasStore() ? Store()->damage : std::nullopt; }
  // The notes text carried by the loaded file (unlike `Notes`, which is never stored).
  std::string_view StoredNotes() const { return HasStore() ? std::string_view(Store()->notes) : std::string_view(); }
  // Called once the table has opened in part; a refresh that finds the same
  // damage again does not call it again.
  std::function<void(TQhTable&, const std::string& warning)> OnLoadWarning;

  void SaveToFile(const std::string& file_name);
  // Whether the table's own file holds no record and the table holds that
  // file as it is: the table emptied and saved would write the same.
  bool HoldsEmptyFile() const;
  // Post and Delete that take effect only with the file: the table is written
  // with the change first, and when that fails, the error is raised with the
  // table as it was (still editing or inserting the typed values, or still
  // holding the record).
  void PostAndSave(const std::string& file_name);
  void DeleteAndSave(const std::string& file_name);
  void SaveData() override;
  void FlushData();
  // Writes pending changes and reads the file again. Where the store already
  // holds what the file does (loaded or saved whole, unchanged on both sides
  // since), neither happens: the records only take the state a load gives.
  void Refresh();
  void EmptyTable();

  // Ranges: the view keeps the records whose RangeFieldNames fields lie
  // between a low and a high key (both inclusive), each key given as a text
  // of tab-separated values like FindKeyText.
  const std::string& RangeFieldNames() const { return range_field_names_; }
  void SetRangeFieldNames(const std::string& names);
  void SetRange(std::string_view low_text, std::string_view high_text);
  void ApplyRange();
  void CancelRange();
  bool RangeApplied() const override { return range_applied_; }

  // Master/detail: while the master is open, this table's range holds the
  // records whose range fields equal the master's MasterFields (";"-separated).
  TQhDataset* MasterSource() const;
  void SetMasterSource(TQhDataset* master);
  const std::string& MasterFields() const;
  void SetMasterFields(const std::string& names);

  // Copies the records (and in the structure modes the fields) of another
  // dataset; the number of records appended or updated.
  int CopyFromTable(TQhDataset& source, TQhCopyMode mode);

  // The file system the table reads and writes through (tests replace it).
  FileSystem* Files = FileSystem::Default();

 protected:
  void LoadData() override;
  void FreeData() override;
  void OnOpened() override;
  void AfterLoad() override;
  void OnClosing() override;
  void NoteChangeCountChanged(int before) override;
  bool RecordInRange(const TQhRecordEntry& entry) const override;
  void SetDefaultValues() final;
  bool SetsDefaultValues() final;

 private:
  // Loads `bytes`, or with `file` the `size` bytes read from it.
  void LoadImageBytes(std::string_view bytes, std::size_t size = 0, SequentialFile* file = nullptr);
  std::optional<TQhDamage> DamageFound(int records_read);
  void TakeLoadedStore(TQhCursor loaded);
  void ReportLoadWarning(bool reloaded);

  // A change written before it is made in memory: `entry` replaced by
  // `replacement`, removed (no replacement), or a new record (no entry).
  struct SaveChange {
    const TQhRecordEntry* entry = nullptr;
    TQhRecordEntry* replacement = nullptr;
  };
  // Writes the table with `change` made; the live records in the order written.
  std::vector<TQhRecordEntry*> Save(const std::string& file_name, const SaveChange& change);
  void KeepDamagedOriginal(const std::string& file_name);
  // After a save to `file_name`: when that is the table's own file, the store holds it.
  void NoteSaved(const std::string& file_name);
  bool StoreHoldsFile() const;
  void BackUp(const std::string& file_name);
  std::vector<TQhRecordEntry*> LiveRecords(const SaveChange& change) const;
  bool SortsOnSave() const;
  void TakeFileOrder(std::vector<TQhRecordEntry*> written);
  std::vector<std::size_t> StoreKeyFields(const std::string& names) const;
  void WriteRecords(const std::string& path, const std::vector<TQhRecordEntry*>& records);
  void MakeRangeKeys(bool keep_values);
  void FillRangeKeys(std::string_view low_text, std::string_view high_text);
  void TakeMasterRange();
  void FollowMaster();
  void TakeStructureOf(TQhDataset& source);

  std::string table_name_;
  TQhLoadMode load_mode_ = TQhLoadMode::lmClear;
  TQhTable* clone_source_ = nullptr;
  std::istream* load_stream_ = nullptr;
  TQhDatabase* database_ = nullptr;
  std::string load_warning_;
  // The table's own file as the store last held it whole, and the store's changes at that moment.
  struct FileHeld {
    FileStamp stamp;
    std::uint64_t data_changes = 0;
  };
  std::optional<FileHeld> file_held_;
  bool repeated_damage_ = false;  // the last load found the damage its store already knew
  std::string range_field_names_;
  std::vector<std::size_t> range_fields_;  // key lists 2 and 3
  std::vector<std::string> range_low_, range_high_;  // one value per field in use
  bool range_applied_ = false;
  std::unique_ptr<TQhMasterLink> master_link_;
};

}  // namespace qht
