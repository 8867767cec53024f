#pragma once
// The program's message boxes and common dialogs, behind one interface so that
// windows can be driven in tests with scripted answers.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;

namespace qht {

// Question the file dialogs are opened with. `filter` uses Qt's form,
// e.g. "Hívótár adatbázis (*.qh);;Minden file (*)".
struct FileDialogRequest {
  QString title;
  QString folder;
  QString file_name;
  QString filter;
  QString default_suffix;
};

enum class Answer { Yes, No, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // kind 'H' error/OK, 'I' information/OK, 'K' question Yes/No, any other a
  // warning/OK. True only when a 'K' question was answered Yes. A CR in the
  // text is a line break.
  virtual bool Uzenet(const QString& title, const QString& text, char kind) = 0;
  // An OK box of `kind` ('H', 'I' or a warning, as Uzenet) whose `details`
  // (an engine's own words) show only behind the box's "Részletek" button.
  virtual void MessageWithDetails(const QString& title, const QString& text, const QString& details, char kind) = 0;
  // A simple box captioned with the application's title.
  virtual void PlainMessage(const QString& text) = 0;
  // The delete confirmation: title "Kérdés", buttons "&Igen" and "&Nem".
  virtual bool ConfirmDelete(const QString& text) = 0;
  // A question that may also be called off: buttons "Igen", "Nem" and "Mégse";
  // Esc and closing the box answer Cancel.
  virtual Answer AskYesNoCancel(const QString& title, const QString& text) = 0;

  virtual std::optional<QString> OpenFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> OpenPictureName(const FileDialogRequest& request) = 0;
  virtual std::optional<QFont> ChooseFont(const QFont& initial) = 0;
  virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;
  // One of `items`, by its position, chosen under `label`; nothing when called off.
  virtual std::optional<int> ChooseItem(const QString& title, const QString& label, const QStringList& items) = 0;
  // A dialog of the program's own, made and filled by its feature, shown
  // modally; true when the user accepted it.
  virtual bool Run(QDialog& dialog) = 0;
};

}  // namespace qht
