/*
 * Turns the label line settings into text. Field numbers become names through ContactFieldName.
 * PlanOf reduces a row to whether it has each field and which separator it uses, and JoinLineInto
 * joins two values by that plan. LabelLineMaker resolves the field indexes once, in its
 * constructor. For each view row it then reads the row's values into values_ and builds the lines
 * as views into those values or into the caller's room.
 */
#include "printing/label_text.h"

#include "app/database_set.h"
#include "tables/value_text.h"

namespace qht {

std::optional<std::string_view> ContactFieldName(int number) {
  const auto& fields = ContactFields();
  // Numbers count from 1, so 1 names fields[0]. 0, negative numbers and numbers past the table's
  // size give nothing.
  if (number < 1 || number > static_cast<int>(fields.size())) return std::nullopt;
  return fields[static_cast<std::size_t>(number - 1)].schema.name;
}

// An index such as −1 or 4 becomes 0, the two-space separator.
int SeparatorIndex(int index) { return index >= 0 && index < static_cast<int>(kLabelSeparators.size()) ? index : 0; }

std::string_view SeparatorText(int index) { return kLabelSeparators[static_cast<std::size_t>(SeparatorIndex(index))]; }

std::string JoinLine(const LabelRow& row, std::string_view first_value, std::string_view second_value) {
  std::string line;
  JoinLineInto(PlanOf(row), first_value, second_value, line);
  return line;
}

LinePlan PlanOf(const LabelRow& row) {
  return {ContactFieldName(row.field1).has_value(), ContactFieldName(row.field2).has_value(),
          SeparatorText(row.separator)};
}

void JoinLineInto(const LinePlan& plan, std::string_view first_value, std::string_view second_value,
                  std::string& line) {
  line.clear();
  // Without a first field the line stays empty, even when a second field is set.
  if (!plan.first) return;
  line.append(first_value);
  // The separator is added even when a value is empty: an empty first value with ", " and "x"
  // gives ", x".
  if (plan.second) line.append(plan.separator).append(second_value);
}

std::string LinePreviewText(const LabelRow& row) {
  // A second field is still added after the empty item.
  std::string text(ContactFieldName(row.field1).value_or(kEmptyFieldItem));
  if (const auto second = ContactFieldName(row.field2)) text.append(SeparatorText(row.separator)).append(*second);
  return text;
}

LabelLineMaker::LabelLineMaker(const std::array<LabelRow, kLabelRowCount>& rows, TQhDataset& contacts)
    : contacts_(contacts) {
  const auto index_of = [&](int number) {
    const auto name = ContactFieldName(number);
    const TField* field = name ? contacts.FindField(*name) : nullptr;
    // −1 when the number names no field or the dataset has no field of that name; ValueText then
    // gives an empty value.
    return field != nullptr ? static_cast<int>(field->Index()) : -1;
  };
  for (int n = 0; n < kLabelRowCount; ++n) {
    plans_[n] = PlanOf(rows[n]);
    field_indexes_[n] = {index_of(rows[n].field1), index_of(rows[n].field2)};
  }
}

std::string_view LabelLineMaker::ValueText(int field_index, std::string& number) const {
  if (field_index < 0) return {};
  const auto field = static_cast<std::size_t>(field_index);
  const std::string_view value = values_[field];
  if (value.empty()) return {};
  const TQhField& descriptor = contacts_.Descriptor(field);
  // Texts and blobs go through ShownValue. Only other types are written into `number`, and the
  // returned view points into it.
  if (IsTextType(descriptor.FieldType) || IsBlobType(descriptor.FieldType)) return ShownValue(descriptor, value);
  number = ValueAsText(descriptor, value);
  return number;
}

LabelLines LabelLineMaker::LinesAt(int view_row) const {
  LabelLines room, lines;
  std::array<std::string_view, kLabelRowCount> views;
  // Views may point into `room` or values_, so each line is copied before `room` goes out of
  // scope.
  LineViewsAt(view_row, views, room);
  for (int n = 0; n < kLabelRowCount; ++n) lines[n].assign(views[n]);
  return lines;
}

void LabelLineMaker::LineViewsAt(int view_row, std::array<std::string_view, kLabelRowCount>& lines,
                                 LabelLines& room) const {
  // Refilling values_ for this row invalidates the views handed out by the previous call.
  contacts_.ValuesAt(view_row, values_);
  // Two separate buffers keep both number texts alive until JoinLineInto has copied them.
  std::string first_number, second_number;
  for (int n = 0; n < kLabelRowCount; ++n) {
    const LinePlan& plan = plans_[n];
    const auto& [first, second] = field_indexes_[n];
    if (!plan.second) {
      // A single-field line is the value itself. A number is written into room[n] and the view
      // points there; with no first field the line is empty.
      lines[n] = plan.first ? ValueText(first, room[n]) : std::string_view();
      continue;
    }
    JoinLineInto(plan, ValueText(first, first_number), ValueText(second, second_number), room[n]);
    // This view points into the caller's room[n] and is valid only as long as the caller keeps it
    // unchanged.
    lines[n] = room[n];
  }
}

}  // namespace qht
