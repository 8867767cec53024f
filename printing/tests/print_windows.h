#pragma once
// The main window with the settings dialog, the label window and the label
// report wired in as the program wires them, over a database of the test's
// contacts, with scripted dialogs and desktop.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "printing/nyomtat_form.h"
#include "printing/qr1_report.h"
#include "settings_ui/beallitas_form.h"
#include "frame/tests/main_window_test.h"

namespace qht {

class PrintWindowsTest : public MainWindowTest {
 protected:
  PrintWindowsTest() { form_.SetSecondaryWindows({.beallitas = settings_, .nyomtat = labels_, .qr1 = report_}); }

  // `open` brings up a modal window; `body` runs inside it with that window,
  // which is closed after.
  void WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& body) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ran = true;
      // Keys go where they would on a desktop: to the window just opened.
      if (modal != nullptr) QApplication::setActiveWindow(modal);
      body(modal);
      if (modal != nullptr) modal->close();
    });
    open();
    EXPECT_TRUE(ran);
  }

  TBeallitasForm* settings_ = new TBeallitasForm(state_, &form_);
  TNyomtat* labels_ = new TNyomtat(state_, &form_);
  TQR1* report_ = new TQR1(state_, &form_);
};

}  // namespace qht
