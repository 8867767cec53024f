#pragma once
// The e-mail collector as the grid of its window sees it: the type and the
// address of each entry. Every change of the collector goes through here, so
// that the grid always shows what it holds.
#include <QAbstractTableModel>

#include "app/email_collection.h"

namespace qht {

class CollectorModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kTipus = 0, kEmail = 1 };

  CollectorModel(EmailCollection& collection, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Adds at the end; false, and nothing added, when the address is collected already.
  bool Add(char type, const std::string& email);
  void RemoveAt(int row);
  void Clear();
  void SetTypeAt(int row, char type);
  void SortByType();
  bool Empty() const { return collection_.Empty(); }

 private:
  EmailCollection& collection_;
};

}  // namespace qht
