/*
 * Presents a TQhDataset to Qt views as a table, reading every cell from the dataset when asked.
 * The constructor registers an observer, and OnNotice turns each dataset event into either a full
 * model reset or a repaint of the current row, then reports the current row. Columns are chosen by
 * field name; ResolveColumns maps them to field indexes and is rerun after every change of columns
 * or reset, as fields may differ. A view row is the dataset's RecNo minus one.
 */
#include "app/dataset_model.h"

#include <QColor>

#include "app/cp1250_input.h"

namespace qht {
namespace {

// A remark in a grid cell reads as one line.
constexpr int kLongestCellText = 200;

// Cuts to 200 bytes before conversion (Windows-1250 is one byte per character, so no character is
// split), then turns CR, LF and tab into spaces, e.g. "a\r\nb" becomes "a  b".
QString CellText(std::string text) {
  if (text.size() > kLongestCellText) text.resize(kLongestCellText);
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return FromCp1250(text);
}

}  // namespace

DatasetModel::DatasetModel(TQhDataset& dataset, QObject* parent) : QAbstractTableModel(parent), dataset_(dataset) {
  // The lambda holds `this`; the destructor removes it by observer_id_, so no notice reaches a
  // destroyed model.
  observer_id_ = dataset_.AddObserver([this](DataEvent event, TField*) { OnNotice(event); });
  // An inactive dataset shows no rows.
  row_count_ = dataset_.Active() ? dataset_.RecordCount() : 0;
}

DatasetModel::~DatasetModel() { dataset_.RemoveObserver(observer_id_); }

void DatasetModel::SetColumns(const std::vector<std::string>& field_names) {
  // A reset, because the column list and field_indexes_ change together.
  beginResetModel();
  columns_ = field_names;
  ResolveColumns();
  endResetModel();
}

void DatasetModel::MoveColumn(int from, int to) {
  // Out-of-range or no-op moves are ignored. Example: columns A,B,C and MoveColumn(0,2): erasing A
  // leaves B,C; inserting at 2 gives B,C,A.
  if (from == to || from < 0 || to < 0 || from >= static_cast<int>(columns_.size()) ||
      to >= static_cast<int>(columns_.size()))
    return;
  beginResetModel();
  const std::string name = columns_[from];
  columns_.erase(columns_.begin() + from);
  columns_.insert(columns_.begin() + to, name);
  ResolveColumns();
  endResetModel();
}

void DatasetModel::ResolveColumns() {
  field_indexes_.clear();
  for (const std::string& name : columns_) {
    // A name the table lacks, or any name while the dataset is closed, resolves to -1, which
    // data() shows as an empty cell.
    TField* field = dataset_.Active() ? dataset_.FindField(name) : nullptr;
    field_indexes_.push_back(field ? static_cast<int>(field->Index()) : -1);
  }
}

void DatasetModel::OnNotice(DataEvent event) {
  const int rows = dataset_.Active() ? dataset_.RecordCount() : 0;
  // A dataset change or a changed row count resets the whole model and re-resolves columns; a
  // field or state change only repaints the current row.
  if (event == DataEvent::kDataSetChange || rows != row_count_) {
    beginResetModel();
    row_count_ = rows;
    ResolveColumns();
    endResetModel();
  } else if (event == DataEvent::kFieldChange || event == DataEvent::kStateChange) {
    const int row = CurrentRow();
    if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  }
  // Emitted when the row moved, and always after a dataset change, so views re-sync after a reset
  // even when the row number stayed the same.
  const int current = CurrentRow();
  if (current != current_row_ || event == DataEvent::kDataSetChange) {
    current_row_ = current;
    emit CurrentRowChanged(current);
  }
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : row_count_; }

int DatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the count taken at the last notice, the count the view was told.
  if (!index.isValid() || index.row() >= row_count_ || !dataset_.Active()) return {};
  // field_indexes_ always has one entry per column, as ResolveColumns rebuilds it from columns_.
  const int field = field_indexes_[static_cast<std::size_t>(index.column())];
  if (field < 0) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return CellText(dataset_.TextAt(index.row(), static_cast<std::size_t>(field)));
  if (role == Qt::TextAlignmentRole) {
    const ValueKind kind = KindOf(dataset_.Descriptor(static_cast<std::size_t>(field)).FieldType);
    // Whole and fractional numbers align right; everything else aligns left.
    const bool number = kind == ValueKind::WholeNumber || kind == ValueKind::FractionalNumber;
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

void DatasetModel::SetMarkedColumn(int column) {
  marked_column_ = column;
  // Every section is refreshed, since both the old and the new marked column change colours.
  if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
    return QAbstractTableModel::headerData(section, orientation, role);
  const bool marked = section == marked_column_;
  switch (role) {
    case Qt::DisplayRole: return FromCp1250(columns_[static_cast<std::size_t>(section)]);
    case Qt::BackgroundRole: return marked ? QVariant(QColor(Qt::yellow)) : QVariant();
    case Qt::ForegroundRole: return marked ? QVariant(QColor(Qt::red)) : QVariant();
    default: return QAbstractTableModel::headerData(section, orientation, role);
  }
}

int DatasetModel::CurrentRow() const {
  // There is no view row when the table is closed, empty or inserting, because a record being
  // added has no row yet; RecNo counts from 1.
  if (!dataset_.Active() || dataset_.IsEmpty() || dataset_.State() == TDataSetState::dsInsert) return -1;
  return dataset_.RecNo() - 1;
}

}  // namespace qht
