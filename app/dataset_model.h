#pragma once
// A grid model over a table's view. It copies nothing: the row count and each
// cell on screen are read from the view when the grid asks for them.
#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "tables/qh_table.h"

namespace qht {

class DatasetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DatasetModel(TQhDataset& dataset, QObject* parent = nullptr);
  ~DatasetModel() override;

  // The fields shown, one per column, by name.
  void SetColumns(const std::vector<std::string>& field_names);
  const std::vector<std::string>& Columns() const { return columns_; }
  void MoveColumn(int from, int to);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The column whose title shows that it orders the rows; -1 for none.
  void SetMarkedColumn(int column);
  int MarkedColumn() const { return marked_column_; }

  // The view row of the table's current record, -1 when there is none.
  int CurrentRow() const;

 signals:
  void CurrentRowChanged(int row);

 private:
  void OnNotice(DataEvent event);
  void ResolveColumns();

  TQhDataset& dataset_;
  int observer_id_ = 0;
  std::vector<std::string> columns_;
  std::vector<int> field_indexes_;  // -1 for a name the table does not have
  int row_count_ = 0;
  int current_row_ = -1;
  int marked_column_ = -1;
};

}  // namespace qht
