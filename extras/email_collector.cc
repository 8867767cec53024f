/*
 * Passes the address in the main window's e-mail field to the collector window with the type C, M
 * or T. Warns when the address is already there, and shows the collector window on request.
 */
#include "extras/email_collector.h"

#include <QLineEdit>
#include <QToolButton>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "extras/email_gyujto_form.h"

namespace qht {

EmailCollector::EmailCollector(ProgramState& state, const CollectorControls& controls, QObject* parent)
    : QObject(parent), state_(state), controls_(controls) {
  connect(controls.C_Gomb, &QToolButton::clicked, this, &EmailCollector::C_GombClick);
  connect(controls.M_Gomb, &QToolButton::clicked, this, &EmailCollector::M_GombClick);
  connect(controls.T_Gomb, &QToolButton::clicked, this, &EmailCollector::T_GombClick);
  connect(controls.GyujtoGomb, &QToolButton::clicked, this, &EmailCollector::GyujtoGombClick);
}

void EmailCollector::Collect(char type) {
  if (window_ == nullptr) return;
  // The box takes only what Windows-1250 holds.
  const std::string address = ToCp1250(controls_.address->text()).value_or(std::string());
  // On a duplicate, only the warning appears and the collector window is not brought forward.
  if (!window_->Collect(type, address)) {
    state_.dialogs.Uzenet(QStringLiteral("Figyelmeztetés"), QStringLiteral("Ez a cím már a gyűjtőben van!"), 'F');
    return;
  }
  window_->ShowInFront();
}

void EmailCollector::GyujtoGombClick() {
  // An empty collection leaves the window hidden.
  if (window_ != nullptr && !state_.email_collection.Empty()) window_->ShowInFront();
}

}  // namespace qht
