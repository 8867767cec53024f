// Copying the records, and optionally the structure, of another dataset into a table.
#include <utility>

#include "tables/cp1250.h"
#include "tables/field_names.h"
#include "tables/qh_table.h"
#include "tables/record_codec.h"
#include "tables/value_text.h"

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

// The value bytes a target field takes for a source value (as a field read gives
// it) put as text; nothing when the value is left out: null in the source, or
// refused by the target.
std::optional<std::string> ValueToPut(const TQhField& source, const TQhField& target, std::string_view value) {
  if (value.empty() && EmptyIsNull(source.FieldType)) return std::nullopt;
  // A text or a blob reads as its own bytes; no text needs making from them.
  if (IsTextType(source.FieldType) || IsBlobType(source.FieldType)) return TextAsValue(target, value);
  return TextAsValue(target, ValueAsText(source, value));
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
  std::vector<std::string_view> values;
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
      source.ActiveValues(values);
      for (const auto& [source_field, target] : copied) {
        const std::size_t from = source_field->Index(), to = target->Index();
        std::optional<std::string> value = ValueToPut(source.Descriptor(from), Descriptor(to), values[from]);
        if (!value) continue;  // A value this table cannot hold is left out; the rest of the record still comes over.
        try {
          SetActiveValue(to, std::move(*value));
        } catch (const EDatabaseError&) {
          // So is one for a field that takes no values.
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
