/*
 * Shows the selection table as a six-column list through DatasetModel: a count column and five
 * line columns whose field names match their column numbers. Only the count column can be edited.
 * setData moves the dataset to the edited row's record and writes the count in edit state without
 * posting it. headerData supplies the titles and colours every line title except the one
 * MarkedColumn names. CountDelegate gives the count an integer line edit, checks its range before
 * it reaches the model, and on Enter commits, closes the editor and emits CountEntered.
 */
#include "printing/selection_model.h"

#include <QApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <array>

namespace qht {
namespace {

// Indexed by column number: kCountColumn (0) is "DARAB", kFifthLineColumn (5) is "MEZO5".
constexpr std::array<const char*, 6> kFields = {"DARAB", "MEZO1", "MEZO2", "MEZO3", "MEZO4", "MEZO5"};
// Titles by the same column number as kFields.
constexpr std::array<const char*, 6> kTitles = {"Db.",           "Sor 1 (MEZO1)", "Sor 2 (MEZO2)",
                                                "Sor 3 (MEZO3)", "Sor 4 (MEZO4)", "MEZO5"};
const QColor kPlainTitleText(0x00, 0x00, 0x80);  // navy

// True only for columns 1 to 5: 0 is the count, 6 and beyond are outside the list.
bool IsLineColumn(int column) {
  return column > SelectionModel::kCountColumn && column <= SelectionModel::kFifthLineColumn;
}

}  // namespace

SelectionModel::SelectionModel(TQhDataset& selection, QObject* parent)
    : DatasetModel(selection, parent), selection_(selection) {
  // The column order set here is what lets every column number index kFields and kTitles.
  SetColumns({std::begin(kFields), std::end(kFields)});
}

std::string SelectionModel::OrderingField(int column) {
  // Column 3 gives "MEZO3"; the count column, the fifth line and any column out of range give "".
  return IsLineColumn(column) && column != kFifthLineColumn ? kFields[static_cast<std::size_t>(column)] : "";
}

Qt::ItemFlags SelectionModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = DatasetModel::flags(index);
  // Line columns keep the base flags, so they stay read-only.
  return index.column() == kCountColumn ? flags | Qt::ItemIsEditable : flags;
}

QVariant SelectionModel::data(const QModelIndex& index, int role) const {
  // The count's editor starts from the same value the cell displays.
  if (role == Qt::EditRole && index.column() == kCountColumn) return DatasetModel::data(index, Qt::DisplayRole);
  return DatasetModel::data(index, role);
}

bool SelectionModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Returning false leaves the cell showing its old value.
  if (role != Qt::EditRole || index.column() != kCountColumn || !selection_.Active()) return false;
  bool whole = false;
  // A value that is not a whole number, such as text, is refused.
  const int count = value.toInt(&whole);
  if (!whole) return false;
  // RecNo counts from 1 and view rows from 0: row 2 is record 3. The record is moved only when it
  // is not already current.
  if (selection_.RecNo() != index.row() + 1) selection_.SetRecNo(index.row() + 1);
  TField& field = selection_.FieldByName(kFields[kCountColumn]);
  // A matching value that is already stored starts no edit. A null field is always written.
  if (field.AsInteger() == count && !field.IsNull()) return true;
  // Edit starts only from browse, so a count typed again before posting continues the same edit.
  if (selection_.State() == TDataSetState::dsBrowse) selection_.Edit();
  field.SetAsInteger(count);
  return true;
}

QVariant SelectionModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and sections outside the six titles fall back to the base model.
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(kTitles.size()))
    return DatasetModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) return QString::fromLatin1(kTitles[static_cast<std::size_t>(section)]);
  // The count title and the marked line's title keep the base model's colours.
  if (IsLineColumn(section) && section != MarkedColumn()) {
    if (role == Qt::BackgroundRole) return QApplication::palette().color(QPalette::Button);
    if (role == Qt::ForegroundRole) return kPlainTitleText;
  }
  return DatasetModel::headerData(section, orientation, role);
}

QWidget* CountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  // Negative counts can be typed. The validator belongs to the editor and goes with it.
  editor->setValidator(new QIntValidator(SelectionModel::kLeastCount, SelectionModel::kMostCount, editor));
  return editor;
}

void CountDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
  // An emptied box counts as whole with a count of 0. Text that toInt rejects writes nothing.
  bool whole = text.isEmpty();
  const int count = whole ? 0 : text.toInt(&whole);
  // The range is checked again because the validator lets unfinished input stay in the box.
  if (whole && count >= SelectionModel::kLeastCount && count <= SelectionModel::kMostCount)
    model->setData(index, count, Qt::EditRole);
}

void CountDelegate::Commit(QWidget* editor) {
  // commitData comes first so the count reaches the model before closeEditor tears the editor
  // down.
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool CountDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both the main Return and the keypad Enter commit. The key is consumed so the view does not
    // act on it too, and CountEntered follows the commit, so the count is already in the model.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Commit(static_cast<QWidget*>(object));
      emit CountEntered();
      return true;
    }
  }
  // Other keys, Escape and Tab among them, keep the base delegate's handling.
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace qht
