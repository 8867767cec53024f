#pragma once
// The attachment list `LView`: one list of files seen either as details (name,
// extension and folder in columns, with grid lines) or as large icons. Both
// views show the same rows and the same selection.
#include <QIcon>
#include <QStackedWidget>

class QListView;
class QStandardItemModel;
class QTableView;

namespace qht {

class AttachmentList : public QStackedWidget {
  Q_OBJECT
 public:
  enum Column { kName = 0, kExtension = 1, kFolder = 2 };
  static constexpr int kIconSize = 32;

  explicit AttachmentList(QWidget* parent = nullptr);

  void Clear();
  void AddRow(const QString& name, const QString& extension, const QString& folder, const QIcon& icon);
  int RowCount() const;
  QString Cell(int row, int column) const;
  QString ColumnCaption(int column) const;
  // The selected row, or -1 when none is.
  int SelectedRow() const;
  void SelectRow(int row);
  // Puts the rows in the order of the column's texts, case ignored.
  void SortByColumn(int column, bool ascending);

  void ShowIcons(bool icons);
  bool ShowingIcons() const;

  QTableView* Details;
  QListView* Icons;

 signals:
  void DoubleClicked();
  void ColumnClicked(int column);
  // The mouse came over a cell of the details view.
  void CellEntered(int row, int column);

 private:
  QStandardItemModel* model_;
};

}  // namespace qht
