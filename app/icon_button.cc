#include "app/icon_button.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QToolButton>

namespace qht {
namespace {

// One of the style's own pictures, asked of the style only when it is first
// drawn or measured. The style reads a picture's image files whole as it is
// asked for it, and most picture buttons of the main window lie on pages not
// shown at the start. A style gives a picture for each of its own, so the
// icon is no null icon before it is read either.
class StandardIconEngine : public QIconEngine {
 public:
  StandardIconEngine(QStyle* style, QStyle::StandardPixmap picture) : style_(style), picture_(picture) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Read().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Read().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Read().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Read().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Read().availableSizes(mode, state);
  }
  bool isNull() override { return read_ && icon_.isNull(); }
  QString key() const override { return QStringLiteral("qht.StandardIconEngine"); }
  QIconEngine* clone() const override { return new StandardIconEngine(*this); }

 private:
  const QIcon& Read() {
    if (!read_) {
      icon_ = (style_ ? style_.data() : QApplication::style())->standardIcon(picture_);
      read_ = true;
    }
    return icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap picture_;
  bool read_ = false;
  QIcon icon_;
};

}  // namespace

QIcon StandardIconWhenDrawn(const QWidget* widget, QStyle::StandardPixmap picture) {
  return QIcon(new StandardIconEngine(widget->style(), picture));
}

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
  return MakeIconButton(parent, object_name, hint, StandardIconWhenDrawn(parent, icon));
}

}  // namespace qht
