#include "extras/email_gyujto_form.h"

namespace qht {

TEmailGyujtoForm::TEmailGyujtoForm(ProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint), state_(state) {
  setObjectName(QStringLiteral("EmailGyujtoForm"));
  setWindowTitle(QStringLiteral("Email gyűjtő"));
  setFixedWidth(kFixedWidth);
  setMinimumHeight(kMinimumHeight);
  resize(kFixedWidth, kInitialHeight);
}

}  // namespace qht
