#include "printing/label_text.h"

#include "app/database_set.h"

namespace qht {

std::optional<std::string_view> ContactFieldName(int number) {
  const auto& fields = ContactFields();
  if (number < 1 || number > static_cast<int>(fields.size())) return std::nullopt;
  return fields[static_cast<std::size_t>(number - 1)].schema.name;
}

int SeparatorIndex(int index) { return index >= 0 && index < static_cast<int>(kLabelSeparators.size()) ? index : 0; }

std::string_view SeparatorText(int index) { return kLabelSeparators[static_cast<std::size_t>(SeparatorIndex(index))]; }

std::string JoinLine(const LabelRow& row, std::string_view first_value, std::string_view second_value) {
  if (!ContactFieldName(row.field1)) return {};
  std::string line(first_value);
  if (ContactFieldName(row.field2)) line.append(SeparatorText(row.separator)).append(second_value);
  return line;
}

std::string LinePreviewText(const LabelRow& row) {
  std::string text(ContactFieldName(row.field1).value_or(kEmptyFieldItem));
  if (const auto second = ContactFieldName(row.field2)) text.append(SeparatorText(row.separator)).append(*second);
  return text;
}

LabelLineMaker::LabelLineMaker(const std::array<LabelRow, kLabelRowCount>& rows, TQhDataset& contacts)
    : rows_(rows), contacts_(contacts) {
  const auto index_of = [&](int number) {
    const auto name = ContactFieldName(number);
    const TField* field = name ? contacts.FindField(*name) : nullptr;
    return field != nullptr ? static_cast<int>(field->Index()) : -1;
  };
  for (int n = 0; n < kLabelRowCount; ++n)
    field_indexes_[n] = {index_of(rows_[n].field1), index_of(rows_[n].field2)};
}

std::string LabelLineMaker::ValueAt(int view_row, int field_index) const {
  if (field_index < 0) return {};
  const auto field = static_cast<std::size_t>(field_index);
  if (contacts_.ValueAt(view_row, field).empty()) return {};
  return contacts_.TextAt(view_row, field);
}

LabelLines LabelLineMaker::LinesAt(int view_row) const {
  LabelLines lines;
  for (int n = 0; n < kLabelRowCount; ++n) {
    const auto& [first, second] = field_indexes_[n];
    lines[n] = JoinLine(rows_[n], ValueAt(view_row, first), ValueAt(view_row, second));
  }
  return lines;
}

}  // namespace qht
