#include "tables/qh_table.h"

#include <algorithm>
#include <iterator>

#include "tables/compare.h"
#include "tables/master_link.h"
#include "tables/qh_database.h"

namespace qht {
namespace {

// The name with its extension replaced, as the ".~d" backup is named.
std::string ChangeExtension(const std::string& path, const std::string& extension) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
  return path.substr(0, dot) + extension;
}

constexpr std::size_t kSlowModeChunk = 1 << 20;

}  // namespace

TQhTable::TQhTable(std::string name)
    : TQhDataset(std::move(name)), master_link_(std::make_unique<TQhMasterLink>([this] { FollowMaster(); })) {}

TQhTable::~TQhTable() {
  for (TQhDataset* clone : std::vector<TQhDataset*>(clones_)) static_cast<TQhTable*>(clone)->SetCloneDS(nullptr);
  clones_.clear();
  try {
    Close();
  } catch (const EDatabaseError&) {
  }
  if (clone_source_) std::erase(clone_source_->clones_, this);
  if (database_) database_->Detach(this);
}

void TQhTable::SetTableName(const std::string& name) {
  if (Active()) Close();
  table_name_ = name;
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
  if (!database_->DatabasePath().empty() && !table_name_.empty())
    table_name_ = table_name_.substr(table_name_.rfind('/') + 1);
}

std::string TQhTable::FilePath() const {
  const bool bare = table_name_.find('/') == std::string::npos;
  if (database_ && bare && !database_->DatabasePath().empty()) return database_->DatabasePath() + table_name_;
  return table_name_;
}

// ---- loading ----

void TQhTable::LoadImageBytes(std::string_view bytes, std::size_t size, SequentialFile* file) {
  auto store = std::make_shared<TQhCursor>();
  store->MakeImage(file ? size : bytes.size());
  bytes.copy(store->image.get(), bytes.size());
  const ProgressFn progress = [this](int percent) {
    if (OnCallback) OnCallback(*this, percent);
  };
  // A file is read in pieces into the image while its records are parsed.
  FsStatus read_status;
  std::size_t arrived = 0;
  const ArrivalFn arrive = [&](std::size_t end) {
    constexpr std::size_t kPiece = 1 << 20;
    while (arrived < end && read_status.ok()) {
      std::size_t got = 0;
      read_status = file->Read(store->image.get() + arrived, std::min(kPiece, store->image_size - arrived), &got);
      if (read_status.ok() && got == 0) read_status.error = "Cannot read file " + FilePath() + ": it became shorter";
      arrived += got;
    }
    return arrived;
  };
  LoadOutcome outcome =
      LoadImage(store->Image(), PartialOpen, OnCallback ? progress : ProgressFn(), file ? arrive : ArrivalFn());
  if (!read_status.ok()) {
    FreeData();
    Raise("Error opening table: " + read_status.error);
  }
  if (!outcome.image) {
    FreeData();
    Raise("Error opening table: " + outcome.message);
  }
  LoadedImage& image = *outcome.image;
  store->fields = std::move(image.fields);
  store->field_section = std::move(image.field_section);
  store->notes = std::move(image.notes);
  store->normalised = std::move(image.normalised);
  store->entries.reserve(image.records.size());
  TQhRecordEntry* entry = store->MakeEntries(image.records.size());
  for (std::string_view record : image.records) (entry++)->Data = RecordBytes::Borrowed(record);
  ResetView();
  AdoptStore(std::move(store));
  load_warning_ = image.warning;
  if (!load_warning_.empty() && OnLoadWarning) OnLoadWarning(*this, load_warning_);
}

void TQhTable::LoadData() {
  load_warning_.clear();
  switch (load_mode_) {
    case TQhLoadMode::lmFile: {
      const std::string path = FilePath();
      if (!Files->FileExists(path)) {
        FreeData();
        Raise("Error opening file " + path);
      }
      std::uint64_t size = 0;
      std::unique_ptr<SequentialFile> file;
      const FsStatus status = Files->OpenSequential(path, &size, &file);
      if (!status.ok()) {
        FreeData();
        Raise("Error opening table: " + status.error);
      }
      LoadImageBytes({}, size, file.get());
      break;
    }
    case TQhLoadMode::lmClear: {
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
      AdoptStore(clone_source_->Store());
      clone_source_->clones_.push_back(this);
      break;
    case TQhLoadMode::lmStream: {
      if (!load_stream_) Raise("Loading stream is not assigned");
      std::string bytes(std::istreambuf_iterator<char>(*load_stream_), {});
      LoadImageBytes(std::move(bytes));
      break;
    }
  }
  InvalidateDependents();
}

void TQhTable::FreeData() {
  ResetView();
  Store().reset();
}

void TQhTable::OnOpened() {
  try {
    MakeRangeKeys(false);
    TakeMasterRange();
  } catch (...) {
    CloseAfterFailedLoad();
    throw;
  }
  if (database_) database_->NoteOpened(this);
}

void TQhTable::OnClosing() {
  range_fields_.clear();
  range_low_.clear();
  range_high_.clear();
  if (database_) database_->NoteClosed(this);
  if (load_mode_ == TQhLoadMode::lmClone && clone_source_) {
    std::erase(clone_source_->clones_, this);
    Store().reset();
  }
}

void TQhTable::NoteChangeCountChanged(int before) {
  if (!database_) return;
  if (ChangeCount() > 0 && before == 0) database_->NoteChanged(this);
  if (ChangeCount() == 0) database_->NoteUnchanged(this);
  if (ChangeCount() == 0 && clone_source_ && clone_source_->database_)
    clone_source_->database_->NoteUnchanged(clone_source_);
}

// ---- saving ----

void TQhTable::SaveToFile(const std::string& file_name) {
  if (!HasStore()) return;
  if (SaveOptions & savAutoBackup && Files->FileExists(file_name)) {
    std::string previous;
    FsStatus status = Files->ReadFile(file_name, &previous);
    if (status.ok()) status = WriteFileAtomically(*Files, ChangeExtension(file_name, ".~d"), previous);
    if (!status.ok()) Raise("Cannot save file " + file_name + ": " + status.error);
  }
  if (SaveOptions & savSortOnIndex && !IndexFieldNames().empty()) {
    const std::vector<std::size_t> keys = KeyFieldList(IndexFieldNames());
    TQhCursor& store = *Store();
    const bool ci = (SortOptions() & vsoCaseInsensitive) != 0;
    std::stable_sort(store.entries.begin(), store.entries.end(), [&](const auto& a, const auto& b) {
      if (!a->IsLive() || !b->IsLive()) return false;
      for (std::size_t key : keys) {
        const int r = CompareValues(store.fields[key], store.Value(*a, key), store.Value(*b, key), ci);
        if (r != 0) return r < 0;
      }
      return false;
    });
  }
  WriteStore(file_name);
}

void TQhTable::WriteStore(const std::string& path) {
  const TQhCursor& store = *Store();
  std::string_view first_record;
  for (const auto& entry : store.entries) {
    if (entry->IsLive()) {
      first_record = entry->Data.view();
      break;
    }
  }
  const std::string head =
      ImageHead(store.field_section, static_cast<std::uint32_t>(store.fields.size()), store.notes, first_record);
  const ProgressFn progress = [this](int percent) {
    if (OnCallback) OnCallback(*this, percent);
  };
  ProgressReporter reporter(progress);
  const auto held = static_cast<long long>(store.entries.size());
  std::uint32_t written = 0;
  const bool slow = (SaveOptions & savSlowMode) != 0;

  std::string image;
  AtomicFileWriter writer(*Files, path);
  FsStatus status = slow ? writer.Open() : FsStatus::Ok();
  if (!slow) {
    std::size_t total = head.size();
    for (const auto& entry : store.entries)
      if (entry->IsLive()) total += entry->Data.view().size();
    image.reserve(total);
  }
  image = head;
  for (long long i = 0; i < held && status.ok(); ++i) {
    const TQhRecordEntry& entry = *store.entries[static_cast<std::size_t>(i)];
    if (!entry.IsLive()) continue;
    image += entry.Data.view();
    ++written;
    if (slow && image.size() >= kSlowModeChunk) {
      status = writer.Append(image);
      image.clear();
    }
    reporter.Update(i + 1, held);
  }
  if (slow) {
    const std::uint64_t total = head.size() + [&] {
      std::uint64_t sum = 0;
      for (const auto& entry : store.entries)
        if (entry->IsLive()) sum += entry->Data.view().size();
      return sum;
    }();
    char counts[9];
    FinishImageHead(counts, written, static_cast<std::uint32_t>(total));
    if (status.ok()) status = writer.Append(image);
    if (status.ok()) status = writer.WriteAt(0, std::string_view(counts, 4));
    if (status.ok()) status = writer.WriteAt(5, std::string_view(counts + 5, 4));
    if (status.ok()) status = writer.Commit();
  } else {
    FinishImageHead(image.data(), written, static_cast<std::uint32_t>(image.size()));
    status = WriteFileAtomically(*Files, path, image);
  }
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
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) Post();
  SaveData();
}

void TQhTable::Refresh() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  CheckBrowseMode();
  std::string unique_text;
  if (!UniqueFieldNames.empty() && !IsEmpty()) {
    for (std::size_t key : KeyFieldList(UniqueFieldNames)) unique_text += Fields(static_cast<int>(key)).AsString() + "\t";
  }
  DoBeforeScroll();
  if (HasChanges()) FlushData();
  try {
    LoadData();
    RemakeFieldsAndKeys();
    MakeRangeKeys(true);
    TakeMasterRange();
  } catch (...) {
    CloseAfterFailedLoad();
    throw;
  }
  RebuildView(false);
  if (!unique_text.empty() && !FindKeyText(UniqueFieldNames, unique_text, true)) First();
}

void TQhTable::EmptyTable() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) Cancel();
  TQhCursor& store = *Store();
  ResetView();
  store.Clear();
  InvalidateDependents();
  First();
  Notify(DataEvent::kDataSetChange);
}


}  // namespace qht
