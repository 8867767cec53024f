// Copying the records, and optionally the structure, of another dataset into a table.
#include <algorithm>
#include <utility>

#include "tables/cp1250.h"
#include "tables/field_names.h"
#include "tables/qh_table.h"
#include "tables/record_batch.h"
#include "tables/record_codec.h"
#include "tables/record_copy.h"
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

// The copy of every source record from the current one on, each appended, or
// with `keys` edited where found, then set field by field and posted.
int CopyRecordsOneByOne(TQhTable& table, TQhDataset& source, const FieldPairs& keys, const std::string& key_names,
                        const FieldPairs& copied) {
  int count = 0;
  std::vector<std::string_view> values;
  for (; !source.Eof(); source.Next()) {
    std::string key_text;
    for (const auto& [source_field, target] : keys) key_text += source_field->AsString() + '\t';
    if (!keys.empty() && table.FindKeyText(key_names, key_text, true)) {
      table.Edit();
    } else {
      table.Append();
      for (const auto& [source_field, target] : keys) target->SetAsString(source_field->AsString());
    }
    source.ActiveValues(values);
    for (const auto& [source_field, target] : copied) {
      const std::size_t from = source_field->Index(), to = target->Index();
      std::optional<std::string> value = ValueToPut(source.Descriptor(from), table.Descriptor(to), values[from]);
      if (!value) continue;  // A value this table cannot hold is left out; the rest of the record still comes over.
      try {
        table.SetActiveValue(to, std::move(*value));
      } catch (const EDatabaseError&) {
        // So is one for a field that takes no values.
      }
    }
    table.Post();
    ++count;
  }
  return count;
}

// The table's records for source records, made as setting each copied value
// through the table and posting would store them. A table field that one
// source field alone goes into, as bytes a record copy carries over, is made
// in one pass with the record; the others value by value.
class RecordBuilder {
 public:
  RecordBuilder(TQhDataset& source, TQhTable& table, const FieldPairs& copied)
      : batch(table),
        source_(source),
        fields_(table.Descriptors()),
        copy_(source.Descriptors(), fields_),
        source_values_(source.Descriptors().size()),
        values_(fields_.size()) {
    std::vector<Route> routes;
    std::vector<int> routes_into(fields_.size());
    for (const auto& [source_field, target] : copied) {
      // A field that refuses every value, or numbers its records itself, is never set.
      if (target->ReadOnly || target->EngineType() == TQhFieldType::AutoInc) continue;
      const std::size_t from = source_field->Index(), to = target->Index();
      routes.push_back({WayOf(source.Descriptor(from), fields_[to]), from, to, routes_into[to]++ == 0});
    }
    for (Route& route : routes) {
      if (routes_into[route.to] == 1 && copy_.Carry(route.from, route.to)) {
        carried_.push_back(std::move(route));
      } else {
        copy_.Give(route.to);
        made_.push_back(std::move(route));
      }
    }
  }

  // Adds the record for the source's current record.
  void Add() {
    const std::optional<std::string_view> record = source_.ActiveRecord();
    if (record && (made_.empty() || copy_.Split(*record))) {
      for (Route& route : made_) {
        source_values_[route.from] = ShownValue(source_.Descriptor(route.from), copy_.Stored(route.from));
        Put(route);
      }
      if (batch.AddCopied(copy_, *record, values_)) return;
    }
    source_.ActiveValues(source_values_);
    for (Route& route : carried_) Put(route);
    for (Route& route : made_) Put(route);
    batch.Add(values_);
  }

  TQhRecordBatch batch;

 private:
  // How a source value becomes the table field's value bytes. A text or a
  // blob goes over as its bytes, which the batch cuts to what a text field
  // keeps; the source reads a text only up to its first zero byte already,
  // a blob going into a text is cut there.
  enum class Way { kBytes, kVisible, kConverted };
  struct Route {
    Way way;
    std::size_t from, to;
    // Only the routes' fields are ever set. The first route into a field
    // clears what the last record left there; a later one's null leaves the
    // value an earlier one set.
    bool first_into_field;
    std::string converted = {};  // the last value made anew
  };

  static Way WayOf(const TQhField& source, const TQhField& target) {
    if (!IsTextType(source.FieldType) && !IsBlobType(source.FieldType)) return Way::kConverted;
    if (IsTextType(target.FieldType)) return IsBlobType(source.FieldType) ? Way::kVisible : Way::kBytes;
    return IsBlobType(target.FieldType) ? Way::kBytes : Way::kConverted;
  }

  // Sets the route's table field to the value it takes, unless the value is
  // left out: null, or refused by the field.
  void Put(Route& route) {
    const std::string_view value = source_values_[route.from];
    std::string_view& slot = values_[route.to];
    if (route.first_into_field) slot = {};
    if (route.way == Way::kConverted) {
      std::optional<std::string> put = ValueToPut(source_.Descriptor(route.from), fields_[route.to], value);
      if (!put) return;
      route.converted = CanonicalValue(fields_[route.to], std::move(*put));
      slot = route.converted;
      return;
    }
    if (!value.empty()) slot = route.way == Way::kVisible ? VisibleText(value) : value;
  }

  TQhDataset& source_;
  const FieldList& fields_;
  RecordCopy copy_;
  std::vector<Route> carried_;  // in the one pass
  std::vector<Route> made_;     // value by value, in the order the fields were matched
  std::vector<std::string_view> source_values_;
  std::vector<std::string_view> values_;  // one per table field
};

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
    if (keys.empty() && AppendsQuietly() && !source.BeforeScroll && !source.AfterScroll) {
      // Nothing is told of each record as it comes: all are built first and added at once.
      RecordBuilder built(source, *this, copied);
      for (; !source.Eof(); source.Next()) built.Add();
      count = AppendBatch(std::move(built.batch));
    } else {
      count = CopyRecordsOneByOne(*this, source, keys, key_names, copied);
    }
  } catch (...) {
    Cancel();
    throw;
  }
  First();
  return count;
}

}  // namespace qht
