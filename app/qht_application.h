#pragma once
// The application object. An error that escapes an event handler, or one the
// table engine cannot hand to any caller, is shown as the program's error
// message and the program goes on: no engine error ends the program.
#include <QApplication>
#include <exception>

namespace qht {

class Dialogs;

class QhtApplication : public QApplication {
 public:
  QhtApplication(int& argc, char** argv);
  ~QhtApplication() override;

  // The dialogs that show such an error; until they are given (or after
  // nullptr), it is written to the standard error.
  void ShowErrorsThrough(Dialogs* dialogs) { dialogs_ = dialogs; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ShowError(const std::exception& error);

  Dialogs* dialogs_ = nullptr;
};

// The program's error message for `error`: title "Hiba", the error's text
// (Windows-1250, as the engine words it), an error box.
void ShowApplicationError(Dialogs& dialogs, const std::exception& error);

}  // namespace qht
