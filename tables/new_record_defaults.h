#pragma once
// The values a new record takes from its fields' default expressions.
namespace qht {

class TQhDataset;

// For each field in order with a default expression: "TODAY" on a date field
// gives today, "NOW" on a date, time or date-time field the clock's part for
// that type, "UNICOD" on a text field a generated code; any other expression
// is assigned as the field's text (a text that does not convert raises the
// field's conversion error). The dataset must be in insert state.
void ApplyDefaultExpressions(TQhDataset& dataset);

// Whether any field of the dataset has a default expression.
bool HasDefaultExpressions(TQhDataset& dataset);

}  // namespace qht
