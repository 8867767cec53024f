#pragma once
// The five lines of an address label: each joins up to two fields of a
// contact, picked by their numbers in the contacts table, with a separator.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "tables/qh_table.h"

namespace qht {

using LabelLines = std::array<std::string, kLabelRowCount>;

// The separators a line can put between its two fields, by index.
inline constexpr std::array<std::string_view, 4> kLabelSeparators = {"  ", ", ", "; ", "- "};
// The field lists' first item: no field.
inline constexpr std::string_view kEmptyFieldItem = "- \xDC" "RES -";  // "- ÜRES -" in Windows-1250

// The field a number names (1 … 15), or nothing for 0 and any number outside
// the table, which a hand-edited settings file may hold.
std::optional<std::string_view> ContactFieldName(int number);
// A separator index outside the list, from such a file, reads as the first one.
int SeparatorIndex(int index);
std::string_view SeparatorText(int index);

// A line of a contact, given its two field values. No first field: empty,
// whatever follows. With a second field the separator always stands between
// the values, so an empty value leaves the separator at the line's end or start.
std::string JoinLine(const LabelRow& row, std::string_view first_value, std::string_view second_value);

// What a line joins, worked out once for many contacts: whether it has a
// first field and a second one, and the separator between them.
struct LinePlan {
  bool first = false;
  bool second = false;
  std::string_view separator;
};
LinePlan PlanOf(const LabelRow& row);
// JoinLine written into `line`, whose room is used again.
void JoinLineInto(const LinePlan& plan, std::string_view first_value, std::string_view second_value,
                  std::string& line);

// What a line joins, as the settings dialog previews it: the field names
// (the empty item for no first field) and the separator.
std::string LinePreviewText(const LabelRow& row);

// Makes the lines of contacts read straight from a table's view, with the
// fields looked up once.
class LabelLineMaker {
 public:
  LabelLineMaker(const std::array<LabelRow, kLabelRowCount>& rows, TQhDataset& contacts);
  LabelLines LinesAt(int view_row) const;
  // The same as views, good until the next call or a change of the contacts:
  // a line of one text field is its value read in place; only lines that join
  // two fields or show a number are made, in `room`, whose room is used again.
  // A list of every contact then copies no line it need not.
  void LineViewsAt(int view_row, std::array<std::string_view, kLabelRowCount>& lines, LabelLines& room) const;

 private:
  // A field's value as a label shows it: texts as stored, the remark whole,
  // numbers in decimal (made in `number`), an empty field empty.
  std::string_view ValueText(int field_index, std::string& number) const;

  std::array<LinePlan, kLabelRowCount> plans_;
  const TQhDataset& contacts_;
  std::array<std::array<int, 2>, kLabelRowCount> field_indexes_{};  // -1: no field
  mutable std::vector<std::string_view> values_;  // of the row being made, read in one pass
};

}  // namespace qht
