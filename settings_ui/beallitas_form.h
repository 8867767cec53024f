#pragma once
// The settings dialog.
#include <QDialog>

namespace qht {

class TBeallitasForm : public QDialog {
  Q_OBJECT
 public:
  explicit TBeallitasForm(QWidget* parent = nullptr);
};

}  // namespace qht
