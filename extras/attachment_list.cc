/*
 * Builds both views of AttachmentList on one QStandardItemModel. The details page is a table with
 * a fixed caption and width per column. The icon page is a list that shares the table's selection
 * model. Both views are pages of the stacked widget, and ShowIcons switches between them. Each row
 * is three items: the name with its icon, the extension and the folder. Sorting takes every row
 * out and puts the rows back in the order SortedPositions gives for the chosen column's texts.
 */
#include "extras/attachment_list.h"

#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

#include "app/cp1250_input.h"
#include "extras/column_order.h"

namespace qht {
namespace {

struct ColumnLook {
  const char* caption;
  int width;
};
// Indexed by column number, so the order must match the Column enum: name, extension, folder.
constexpr ColumnLook kColumns[] = {{"Filenév", 220}, {"Tip.", 35}, {"Elérési út", 290}};

}  // namespace

AttachmentList::AttachmentList(QWidget* parent) : QStackedWidget(parent), model_(new QStandardItemModel(this)) {
  // One model column per kColumns entry: 3.
  model_->setColumnCount(std::size(kColumns));
  for (int column = 0; column < model_->columnCount(); ++column)
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(kColumns[column].caption));

  Details = new QTableView(this);
  Details->setObjectName(QStringLiteral("LViewDetails"));
  Details->setAccessibleName(QStringLiteral("Csatolt fájlok"));
  Details->setModel(model_);
  Details->setShowGrid(true);
  Details->setWordWrap(false);
  Details->verticalHeader()->hide();
  // Each row is the font's height plus 6 pixels.
  Details->verticalHeader()->setDefaultSectionSize(Details->fontMetrics().height() + 6);
  Details->horizontalHeader()->setHighlightSections(false);
  Details->horizontalHeader()->setSectionsClickable(true);
  for (int column = 0; column < model_->columnCount(); ++column)
    Details->setColumnWidth(column, kColumns[column].width);
  // 35 pixels cut a common extension short under today's fonts.
  Details->setColumnWidth(kExtension, std::max(kColumns[kExtension].width,
                                               Details->fontMetrics().horizontalAdvance(QStringLiteral(".xlsx")) + 16));
  // The table emits `entered` only while mouse tracking is on, and CellEntered depends on it.
  Details->setMouseTracking(true);

  Icons = new QListView(this);
  Icons->setObjectName(QStringLiteral("LViewIcons"));
  Icons->setAccessibleName(QStringLiteral("Csatolt fájlok"));
  Icons->setModel(model_);
  // Must follow Icons->setModel, which would otherwise install a selection model of its own.
  // Sharing the table's selection model is what keeps the selection common to both views.
  Icons->setSelectionModel(Details->selectionModel());
  Icons->setViewMode(QListView::IconMode);
  Icons->setIconSize(QSize(kIconSize, kIconSize));
  Icons->setMovement(QListView::Static);
  Icons->setResizeMode(QListView::Adjust);
  Icons->setWordWrap(true);

  // Pages are added in this order, so Details is page 0 and Icons is page 1.
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(Details), static_cast<QAbstractItemView*>(Icons)}) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The signal carries no index. Listeners read the row through SelectedRow.
    connect(view, &QAbstractItemView::doubleClicked, this, &AttachmentList::DoubleClicked);
    addWidget(view);
  }
  connect(Details->horizontalHeader(), &QHeaderView::sectionClicked, this, &AttachmentList::ColumnClicked);
  connect(Details, &QAbstractItemView::entered, this,
          [this](const QModelIndex& index) { emit CellEntered(index.row(), index.column()); });
  setCurrentWidget(Details);
}

// Removes only rows, so the column count and captions stay.
void AttachmentList::Clear() { model_->removeRows(0, model_->rowCount()); }

void AttachmentList::AddRow(const QString& name, const QString& extension, const QString& folder, const QIcon& icon) {
  model_->appendRow({new QStandardItem(icon, name), new QStandardItem(extension), new QStandardItem(folder)});
}

int AttachmentList::RowCount() const { return model_->rowCount(); }

QString AttachmentList::Cell(int row, int column) const { return model_->item(row, column)->text(); }

QString AttachmentList::ColumnCaption(int column) const {
  return model_->headerData(column, Qt::Horizontal).toString();
}

int AttachmentList::SelectedRow() const {
  // Icons shares this selection model, so the answer is the same in either view.
  const QModelIndexList rows = Details->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void AttachmentList::SelectRow(int row) { Details->selectRow(row); }

void AttachmentList::SortByColumn(int column, bool ascending) {
  std::vector<std::string> texts;
  for (int row = 0; row < model_->rowCount(); ++row)
    texts.push_back(ToCp1250(Cell(row, column)).value_or(std::string()));
  std::vector<QList<QStandardItem*>> rows;
  while (model_->rowCount() > 0) rows.push_back(model_->takeRow(0));
  for (std::size_t position : SortedPositions(texts, ascending)) model_->appendRow(rows[position]);
}

// The cast gives both branches of the conditional the same type.
void AttachmentList::ShowIcons(bool icons) { setCurrentWidget(icons ? static_cast<QWidget*>(Icons) : Details); }

bool AttachmentList::ShowingIcons() const { return currentWidget() == Icons; }

}  // namespace qht
