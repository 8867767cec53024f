#include "app/icon_button.h"

#include <QToolButton>

namespace qht {

QToolButton* MakeIconButton(QWidget* parent, const char* object_name, const QString& hint, const QIcon& icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  button->setIcon(icon);
  button->setAutoRaise(true);
  return button;
}

QToolButton* MakeIconButton(QWidget* parent, const char* object_name, const QString& hint,
                            QStyle::StandardPixmap icon) {
  return MakeIconButton(parent, object_name, hint, parent->style()->standardIcon(icon));
}

}  // namespace qht
