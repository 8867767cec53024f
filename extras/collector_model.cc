/*
 * Presents an EmailCollection, held by reference, as a two-column Qt table model. Each change to
 * the collection is wrapped in the matching begin/end call or dataChanged signal, so attached
 * views stay in step.
 */
#include "extras/collector_model.h"

#include "app/cp1250_input.h"

namespace qht {

CollectorModel::CollectorModel(EmailCollection& collection, QObject* parent)
    : QAbstractTableModel(parent), collection_(collection) {}

// A flat table: no index has children.
int CollectorModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(collection_.Entries().size());
}

int CollectorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant CollectorModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  // at() throws for a row past the entries.
  const CollectedAddress& entry = collection_.Entries().at(index.row());
  // The type is shown as one Latin-1 character. The address is converted from Windows-1250.
  return index.column() == kTipus ? QVariant(QString(QChar::fromLatin1(entry.type)))
                                  : QVariant(FromCp1250(entry.email));
}

QVariant CollectorModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == kTipus ? QStringLiteral("Tipus") : QStringLiteral("email");
}

bool CollectorModel::Add(char type, const std::string& email) {
  // A duplicate is refused before any insert is announced, so views see no change.
  if (collection_.Contains(email)) return false;
  // The new row's index is the old count, announced before collection_.Add appends it.
  const int row = rowCount();
  beginInsertRows({}, row, row);
  collection_.Add(type, email);
  endInsertRows();
  return true;
}

void CollectorModel::RemoveAt(int row) {
  beginRemoveRows({}, row, row);
  collection_.RemoveAt(row);
  endRemoveRows();
}

void CollectorModel::Clear() {
  beginResetModel();
  collection_.Clear();
  endResetModel();
}

void CollectorModel::SetTypeAt(int row, char type) {
  collection_.SetTypeAt(row, type);
  // Only the type cell of that row changes.
  emit dataChanged(index(row, kTipus), index(row, kTipus));
}

void CollectorModel::SortByType() {
  // Sorting can move every row, so views are reset instead of told of single moves.
  beginResetModel();
  collection_.SortByType();
  endResetModel();
}

}  // namespace qht
