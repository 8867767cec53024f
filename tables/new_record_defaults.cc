/*
 * Fills a new record's fields from their default expressions. Each field with a non-empty
 * expression goes through ApplyDefault, which chooses the clock, a generated code or the
 * expression's own text by the exact expression and the field's engine type.
 */
#include "tables/new_record_defaults.h"

#include "tables/clock.h"
#include "tables/qh_table.h"
#include "tables/unique_code.h"

namespace qht {
namespace {

bool IsDateOrTimeType(TQhFieldType type) {
  return type == TQhFieldType::Date || type == TQhFieldType::Time || type == TQhFieldType::DateTime;
}

void ApplyDefault(TField& field, const std::string& expression) {
  const TQhFieldType type = field.EngineType();
  // A date field keeps only the date of the clock, a time field only the time.
  if ((expression == "TODAY" && type == TQhFieldType::Date) || (expression == "NOW" && IsDateOrTimeType(type))) {
    field.SetAsDateTime(DateTimeOf(ReadClock()));
  } else if (expression == "UNICOD" && IsTextType(type)) {
    field.SetAsString(ProcessCodeGenerator().Next(ReadClock()));
  } else {
    field.SetAsString(expression);
  }
}

}  // namespace

void ApplyDefaultExpressions(TQhDataset& dataset) {
  for (int i = 0; i < dataset.FieldCount(); ++i) {
    TField& field = dataset.Fields(i);
    // A field with an empty expression is left untouched.
    if (!field.DefaultExpression.empty()) ApplyDefault(field, field.DefaultExpression);
  }
}

bool HasDefaultExpressions(TQhDataset& dataset) {
  for (int i = 0; i < dataset.FieldCount(); ++i)
    if (!dataset.Fields(i).DefaultExpression.empty()) return true;
  return false;
}

}  // namespace qht
