// The program entry: the application, its translations, icon and the
// desktop's number and date forms, the folders of its files, the long-lived
// windows in their order, and the event loop.
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include "app/focus_frame.h"
#include "app/frame_icons.h"
#include "app/program_places.h"
#include "app/qht_application.h"
#include "app/qt_dialogs.h"
#include "app/qt_translation.h"
#include "app/shell/qt_shell.h"
#include "app/system_locale.h"
#include "extras/email_gyujto_form.h"
#include "extras/fenykep_form.h"
#include "frame/logo_form.h"
#include "frame/main_form.h"
#include "printing/nyomtat_form.h"
#include "printing/qr1_report.h"
#include "settings_ui/beallitas_form.h"
#include "tables/file_system.h"

namespace {

const QString kProgramIconResource = QStringLiteral(":/qht.svg");

QIcon ProgramIcon() {
  return QFile::exists(kProgramIconResource) ? QIcon(kProgramIconResource) : qht::FallbackProgramIcon();
}

// Beside the program, or for an installed one the user's folders, filled from
// the installed data where they lack it.
qht::ProgramPlaces PreparePlaces(qht::Dialogs& dialogs) {
  const std::string program_folder = QCoreApplication::applicationDirPath().toStdString() + "/";
  const qht::ProgramPlaces places = qht::ChoosePlaces(qht::FactsOf(program_folder));
  for (const qht::PlaceProblem& problem : qht::PrepareUserFolders(places, *qht::FileSystem::Default()))
    dialogs.MessageWithDetails(
        QStringLiteral("Hiba"),
        QStringLiteral("A program adatai nem másolhatók ide: %1").arg(QString::fromStdString(problem.path)),
        QString::fromStdString(problem.error), 'H');
  return places;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Outlives the application: an error met while the windows or the application are freed is still shown.
  qht::QtDialogs dialogs;
  qht::QhtApplication app(argc, argv);
  app.ShowErrorsThrough(&dialogs);
  // The application's title: message boxes and the desktop show it.
  QApplication::setApplicationName(QStringLiteral("QHT-Hívótár"));
  QApplication::setWindowIcon(ProgramIcon());
  // The desktop finds the menu entry and its icon by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("hu.qht.Hivotar"));
  qht::UseLocaleFormats(QLocale::system());

  // Yes/No read "Igen"/"Nem".
  QTranslator qt_hungarian;
  qht::InstallQtHungarian(qt_hungarian);
  const qht::FocusFrameFollower focus_frame(app);

  qht::QtShell shell;

  qht::ProgramState state(shell, dialogs, PreparePlaces(dialogs));

  qht::TMainForm main_form(state);
  qht::SecondaryWindows windows;
  windows.logo = new qht::TLogoForm(shell, &main_form);
  windows.beallitas = new qht::TBeallitasForm(state, &main_form);
  windows.nyomtat = new qht::TNyomtat(state, &main_form);
  windows.qr1 = new qht::TQR1(state, &main_form);
  windows.fenykep = new qht::TFenykepForm(state, &main_form);
  windows.email_gyujto = new qht::TEmailGyujtoForm(state, &main_form);
  main_form.SetSecondaryWindows(windows);

  main_form.show();
  return QApplication::exec();
}
