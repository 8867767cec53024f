/*
 * Places its items in rows from left to right at their preferred sizes, wrapping when the next one
 * would pass the right edge. Arrange does both the placing (from setGeometry) and the measuring
 * (for heightForWidth), so the two agree. The layout owns its items: the destructor deletes each
 * one it still holds.
 */
#include "app/flow_layout.h"

#include <QWidget>

namespace qht {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

QSize FlowLayout::sizeHint() const {
  // Preferred: everything on one row.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    // Spacing goes only between items: with widths 40 and 30 and spacing 4, the total is 40, then
    // 30 + 4, giving 74.
    width += item->sizeHint().width() + (width > 0 ? spacing_ : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x();
  int y = area.y();
  int row_height = 0;
  for (QLayoutItem* item : items_) {
    const QSize size = item->sizeHint();
    // A row breaks only when it already holds something, so an item wider than the area sits alone
    // on its own row instead of leaving an empty row above it.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += row_height + spacing_;
      row_height = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + spacing_;
    row_height = std::max(row_height, size.height());
  }
  const QMargins m = contentsMargins();
  // area.y() already includes the top margin, so subtracting rect.y() keeps it and only the bottom
  // margin is added.
  return y + row_height - rect.y() + m.bottom();
}

}  // namespace qht
