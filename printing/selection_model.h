#pragma once
// The label window's list over the selection table: a count column that
// takes typing and five read-only line columns whose titles show which of
// them orders the list.
#include <QStyledItemDelegate>

#include "app/dataset_model.h"

namespace qht {

class SelectionModel : public DatasetModel {
  Q_OBJECT
 public:
  static constexpr int kCountColumn = 0;
  static constexpr int kFifthLineColumn = 5;
  // The least and most labels a contact's count may ask for; a count of 0 or less prints none.
  static constexpr int kLeastCount = -9999;
  static constexpr int kMostCount = 9999;

  explicit SelectionModel(TQhDataset& selection, QObject* parent = nullptr);

  // The field a column's title orders the list by; empty for the count and the fifth line.
  static std::string OrderingField(int column);

  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A count typed into a row starts editing that record and leaves it
  // unposted: Enter or a move to another row posts it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TQhDataset& selection_;
};

// Counts are typed as whole numbers. Enter in the box hands the count over
// and says so, for the window to post it.
class CountDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // The count typed into `editor` goes into the list, and the editor closes.
  void Commit(QWidget* editor);

 signals:
  void CountEntered();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace qht
