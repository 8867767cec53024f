// Copying the records, and optionally the structure, of another dataset into a table.
#include <utility>

#include "tables/cp1250.h"
#include "tables/field_names.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

using FieldPairs = std::vector<std::pair<TField*, TField*>>;  // source field, table field

// Runs a clean-up step however the copy ends.
template <typename F>
class AtExit {
 public:
  explicit AtExit(F f) : f_(std::move(f)) {}
  ~AtExit() { f_(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F f_;
};

// The source field whose name, as a file stores it, is `name`.
TField* SourceFieldNamed(TQhDataset& source, std::string_view name) {
  const std::string upper = Cp1250ToUpper(name);
  for (int i = 0; i < source.FieldCount(); ++i)
    if (Cp1250ToUpper(StoredFieldName(source.Fields(i).FieldName())) == upper) return &source.Fields(i);
  return nullptr;
}

bool IsKeySource(const FieldPairs& keys, const TField* field) {
  for (const auto& [source, target] : keys)
    if (source == field) return true;
  return false;
}

// Blobs are bytes; every other value goes over as text, converted by the target field.
void CopyValue(const TField& source, TField& target) {
  if (IsBlobType(source.EngineType()) && IsBlobType(target.EngineType())) {
    target.SetAsBytes(source.AsBytes());
  } else {
    target.SetAsString(source.AsString());
  }
}

}  // namespace

void TQhTable::TakeStructureOf(TQhDataset& source) {
  std::vector<FieldDefinition> definitions;
  for (const FieldDefinition& def : source.FieldDefs)
    definitions.push_back({StoredFieldName(def.name), def.type, def.size});
  FieldDefs = std::move(definitions);
  SetIndexFieldNames(source.IndexFieldNames());
  if (auto* table = dynamic_cast<TQhTable*>(&source)) {
    SetDatabase(table->Database());
    UniqueFieldNames = table->UniqueFieldNames;
    SetRangeFieldNames(table->RangeFieldNames());
    Notes = table->Notes;
  }
}

int TQhTable::CopyFromTable(TQhDataset& source, TQhCopyMode mode) {
  if (&source == this) Raise("Source for copying is not assigned or same as destination");
  const bool opened_source = !source.Active();
  if (opened_source) {
    try {
      source.Open();
    } catch (const std::exception&) {
      Raise("Error opening source table for copying");
    }
  }
  AtExit close_source([&] {
    if (opened_source) source.Close();
  });
  source.DisableControls();
  AtExit resume_source([&] { source.EnableControls(); });
  source.CheckBrowseMode();
  source.First();

  if (mode == TQhCopyMode::cmStructureAndAppend || mode == TQhCopyMode::cmStructureOnly) {
    Close();
    TakeStructureOf(source);
  }
  Open();
  DisableControls();
  AtExit resume_table([&] { EnableControls(); });
  if (mode == TQhCopyMode::cmStructureOnly) return 0;

  FieldPairs keys;
  std::string key_names;
  if (mode == TQhCopyMode::cmMerge) {
    for (std::string_view name : SplitFieldNames(UniqueFieldNames)) {
      TField* source_field = SourceFieldNamed(source, name);
      TField* target = FindField(name);
      if (!source_field || !target) continue;
      keys.emplace_back(source_field, target);
      key_names += (key_names.empty() ? "" : ";") + target->FieldName();
    }
  }
  FieldPairs copied;
  for (int i = 0; i < source.FieldCount(); ++i) {
    TField* target = FindField(StoredFieldName(source.Fields(i).FieldName()));
    if (target && !IsKeySource(keys, &source.Fields(i))) copied.emplace_back(&source.Fields(i), target);
  }

  int count = 0;
  try {
    for (; !source.Eof(); source.Next()) {
      std::string key_text;
      for (const auto& [source_field, target] : keys) key_text += source_field->AsString() + '\t';
      if (!keys.empty() && FindKeyText(key_names, key_text, true)) {
        Edit();
      } else {
        Append();
        for (const auto& [source_field, target] : keys) target->SetAsString(source_field->AsString());
      }
      for (const auto& [source_field, target] : copied) {
        if (source_field->IsNull()) continue;
        try {
          CopyValue(*source_field, *target);
        } catch (const EDatabaseError&) {
          // A value this table cannot hold is left out; the rest of the record still comes over.
        }
      }
      Post();
      ++count;
    }
  } catch (...) {
    Cancel();
    throw;
  }
  First();
  return count;
}

}  // namespace qht
