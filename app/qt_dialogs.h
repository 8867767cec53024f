#pragma once
// The dialogs of the desktop: Qt message boxes and common dialogs.
#include <QMessageBox>
#include <memory>

#include "app/dialogs.h"

namespace qht {

struct MessageLook {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

MessageLook MessageLookFor(char kind);
// Only a question box can say yes.
bool AnsweredYes(char kind, int answer);
// Carriage returns (alone or before a line feed) become line breaks.
QString MessageBoxText(const QString& text);

// The boxes are built apart from showing them so that their look can be checked.
std::unique_ptr<QMessageBox> MakeUzenetBox(const QString& title, const QString& text, char kind);
std::unique_ptr<QMessageBox> MakeConfirmDeleteBox(const QString& text);
std::unique_ptr<QMessageBox> MakeYesNoCancelBox(const QString& title, const QString& text);
std::unique_ptr<QMessageBox> MakeMessageWithDetailsBox(const QString& title, const QString& text, const QString& details,
                                                      char kind);

class QtDialogs : public Dialogs {
 public:
  bool Uzenet(const QString& title, const QString& text, char kind) override;
  void MessageWithDetails(const QString& title, const QString& text, const QString& details, char kind) override;
  void PlainMessage(const QString& text) override;
  bool ConfirmDelete(const QString& text) override;
  Answer AskYesNoCancel(const QString& title, const QString& text) override;
  std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
  std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
  std::optional<QString> OpenPictureName(const FileDialogRequest& request) override;
  std::optional<QFont> ChooseFont(const QFont& initial) override;
  std::optional<QColor> ChooseColor(const QColor& initial) override;
  std::optional<int> ChooseItem(const QString& title, const QString& label, const QStringList& items) override;
  bool Run(QDialog& dialog) override;
};

}  // namespace qht
