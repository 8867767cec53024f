#pragma once
// The label window's two work tables: the selection list, one record per
// contact with the number of its labels to print ("DARAB") and its five
// lines, and the print table, one record per label position of a print run.
#include <array>
#include <vector>

#include "app/database_set.h"
#include "app/settings.h"
#include "printing/label_text.h"
#include "tables/qh_table.h"

namespace qht {

// Opens a work table on `path`, first making the file with `fields` when it
// is missing or cannot be read. Raises the engine's error when it cannot be made.
void OpenWorkTable(TQhTable& table, const std::string& path, const std::vector<SchemaField>& fields);

// Empties `selection` and appends a record for every contact of `contacts`
// in its view's order, numbered from 1, with the count 1 for the contact
// whose Azon is `print_mark` and 0 for every other.
void FillSelectionTable(TQhTable& selection, TQhDataset& contacts, const std::array<LabelRow, kLabelRowCount>& rows,
                        int print_mark);

// The selection list made anew as the label window opens: `selection` opened
// on `path` (unless open on it already, when its records are replaced all the
// same and need not be read again), filled from `contacts`, left on its first
// record and written to its file without waiting for the disk.
void BuildSelectionList(TQhTable& selection, const std::string& path, TQhDataset& contacts,
                        const std::array<LabelRow, kLabelRowCount>& rows, int print_mark);

// Every count of 0 becomes 1; other counts stay.
void SelectAllLabels(TQhDataset& selection);
// Every count becomes 0.
void ClearLabelSelection(TQhDataset& selection);

// How many labels the counts ask for; a count of 0 or less asks for none.
long long MarkedLabelCount(TQhDataset& selection);

// Labels left blank, to skip the used positions of a sheet.
void AppendBlankLabels(TQhDataset& labels, int count);
// The lines of every selected contact, in the selection's order, as many
// times as its count asks, one after another.
void AppendMarkedLabels(TQhDataset& selection, TQhDataset& labels);

// The lines of every label of a print table, in its view's order.
std::vector<LabelLines> LabelsOf(TQhDataset& labels);

}  // namespace qht
