// The program entry: the application, its translations and icon, the
// long-lived windows in their order, and the event loop.
#include <QApplication>
#include <QFile>
#include <QTranslator>

#include "app/frame_icons.h"
#include "app/logo_form.h"
#include "app/main_form.h"
#include "app/qt_dialogs.h"
#include "app/qt_translation.h"
#include "app/shell/qt_shell.h"
#include "extras/email_gyujto_form.h"
#include "extras/fenykep_form.h"
#include "printing/nyomtat_form.h"
#include "printing/qr1_report.h"
#include "settings_ui/beallitas_form.h"

namespace {

const QString kProgramIconResource = QStringLiteral(":/qht.svg");

QIcon ProgramIcon() {
  return QFile::exists(kProgramIconResource) ? QIcon(kProgramIconResource) : qht::FallbackProgramIcon();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The application's title: message boxes and the desktop show it.
  QApplication::setApplicationName(QStringLiteral("QHT-Hívótár"));
  QApplication::setWindowIcon(ProgramIcon());

  // Yes/No read "Igen"/"Nem".
  QTranslator qt_hungarian;
  qht::InstallQtHungarian(qt_hungarian);

  qht::QtDialogs dialogs;
  qht::SetDialogs(&dialogs);
  qht::QtShell shell;

  qht::TMainForm main_form(shell);
  qht::SecondaryWindows windows;
  windows.logo = new qht::TLogoForm(shell, &main_form);
  windows.beallitas = new qht::TBeallitasForm(&main_form);
  windows.nyomtat = new qht::TNyomtat(&main_form);
  windows.qr1 = new qht::TQR1(&main_form);
  windows.fenykep = new qht::TFenykepForm(&main_form);
  windows.email_gyujto = new qht::TEmailGyujtoForm(&main_form);
  main_form.SetSecondaryWindows(windows);

  main_form.show();
  const int result = QApplication::exec();
  qht::SetDialogs(nullptr);
  return result;
}
