/*
 * Implements the program's dialog service with Qt. Message boxes are built by the Make functions,
 * then shown modally, and their result is mapped to a bool, an Answer or nothing. The file, font,
 * colour and item pickers return an empty optional when cancelled. Every message box shows plain
 * text with carriage returns turned into line breaks, and has the active window as parent.
 */
#include "app/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include "app/accent_room.h"

namespace qht {
namespace {

const QString kPictureFilter =
    QStringLiteral("Képek (*.jpg *.jpeg *.bmp *.ico *.wmf *.emf *.png *.gif);;Minden file (*)");

// The active window, or null when none is active, in which case the dialog has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// A suffix written the old way ("*.jpg", ".jpg") is taken as "jpg"; "*.*" means none.
QString PlainSuffix(QString suffix) {
  while (suffix.startsWith(u'*') || suffix.startsWith(u'.')) suffix.remove(0, 1);
  // Example: "*.jpg" loses '*' and '.' to give "jpg"; "*.*" loses all three characters and comes
  // out empty.
  return suffix == u"*" ? QString() : suffix;
}

std::optional<QString> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode,
                                     const QString& fallback_filter) {
  QFileDialog dialog(DialogParent(), request.title, request.folder);
  dialog.setAcceptMode(mode);
  // An open dialog accepts only a file that exists; a save dialog accepts any name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Where a file would be replaced, the program asks itself, in its own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QString filter = request.filter.isEmpty() ? fallback_filter : request.filter;
  // Each ";;"-separated part becomes one filter, so the picture filter gives two entries.
  if (!filter.isEmpty()) dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(PlainSuffix(request.default_suffix));
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
  // A cancelled dialog, or one that returns no file, gives nothing; otherwise only the first
  // chosen file counts.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

// A message may begin with "Üres ...": its first line needs room for the
// accent. Selectable text is clipped to the text area, room or not, so the
// text is not selectable; Ctrl+C still copies the whole message.
void KeepAccentsInside(QMessageBox& box) {
  // The label is found by the object name Qt gives it; without it the box is left as built.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    qht::MakeRoomForAccents(label);
  }
}

}  // namespace

// 'H' gives an error box, 'I' an information box and 'K' a yes/no question; any other kind is a
// warning with only OK.
MessageLook MessageLookFor(char kind) {
  switch (kind) {
    case 'H':
      return {QMessageBox::Critical, QMessageBox::Ok};
    case 'I':
      return {QMessageBox::Information, QMessageBox::Ok};
    case 'K':
      return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No};
    default:
      return {QMessageBox::Warning, QMessageBox::Ok};
  }
}

bool AnsweredYes(char kind, int answer) { return kind == 'K' && answer == QMessageBox::Yes; }

QString MessageBoxText(const QString& text) {
  QString result = text;
  // "\r\n" is replaced first so that it yields one break, not two: "a\r\nb\rc" becomes "a\nb\nc".
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(u'\r', u'\n');
  return result;
}

std::unique_ptr<QMessageBox> MakeUzenetBox(const QString& title, const QString& text, char kind) {
  const MessageLook look = MessageLookFor(kind);
  auto box = std::make_unique<QMessageBox>(look.icon, title, MessageBoxText(text), look.buttons, DialogParent());
  // Plain text keeps a message that holds angle brackets from being read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  KeepAccentsInside(*box);
  return box;
}

std::unique_ptr<QMessageBox> MakeConfirmDeleteBox(const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Kérdés"), MessageBoxText(text),
                                           QMessageBox::NoButton, DialogParent());
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  // These are the box's own buttons rather than standard ones, so the answer is read from the
  // clicked button's role, not from exec.
  box->addButton(QStringLiteral("&Igen"), QMessageBox::YesRole);
  // A stray Enter after Del must not delete a contact.
  QPushButton* no = box->addButton(QStringLiteral("&Nem"), QMessageBox::NoRole);
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  KeepAccentsInside(*box);
  return box;
}

std::unique_ptr<QMessageBox> MakeYesNoCancelBox(const QString& title, const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, MessageBoxText(text),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  // Enter answers yes and Escape cancels.
  box->setDefaultButton(QMessageBox::Yes);
  box->setEscapeButton(QMessageBox::Cancel);
  KeepAccentsInside(*box);
  return box;
}

bool QtDialogs::Uzenet(const QString& title, const QString& text, char kind) {
  auto box = MakeUzenetBox(title, text, kind);
  // Boxes other than questions always give false.
  return AnsweredYes(kind, box->exec());
}

std::unique_ptr<QMessageBox> MakeMessageWithDetailsBox(const QString& title, const QString& text, const QString& details,
                                                      char kind) {
  auto box = MakeUzenetBox(title, text, kind);
  box->setDetailedText(MessageBoxText(details));
  return box;
}

void QtDialogs::MessageWithDetails(const QString& title, const QString& text, const QString& details, char kind) {
  MakeMessageWithDetailsBox(title, text, details, kind)->exec();
}

void QtDialogs::PlainMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), MessageBoxText(text), QMessageBox::Ok,
                  DialogParent());
  box.setTextFormat(Qt::PlainText);
  KeepAccentsInside(box);
  box.exec();
}

bool QtDialogs::ConfirmDelete(const QString& text) {
  auto box = MakeConfirmDeleteBox(text);
  box->exec();
  // Escape or closing the window counts as the no button, because it is the escape button.
  return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

Answer QtDialogs::AskYesNoCancel(const QString& title, const QString& text) {
  auto box = MakeYesNoCancelBox(title, text);
  // Cancel, Escape and closing the window all end in the default branch as Cancel.
  switch (box->exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

std::optional<QString> QtDialogs::OpenFileName(const FileDialogRequest& request) {
  // There is no fallback filter: without the request's own filter, every file is listed.
  return RunFileDialog(request, QFileDialog::AcceptOpen, QString());
}

std::optional<QString> QtDialogs::SaveFileName(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptSave, QString());
}

std::optional<QString> QtDialogs::OpenPictureName(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptOpen, kPictureFilter);
}

std::optional<QFont> QtDialogs::ChooseFont(const QFont& initial) {
  bool ok = false;
  // ok stays false when the user cancels, and no font is returned then.
  const QFont font = QFontDialog::getFont(&ok, initial, DialogParent());
  if (!ok) return std::nullopt;
  return font;
}

std::optional<QColor> QtDialogs::ChooseColor(const QColor& initial) {
  // A cancelled colour dialog returns an invalid colour.
  const QColor color = QColorDialog::getColor(initial, DialogParent());
  if (!color.isValid()) return std::nullopt;
  return color;
}

std::optional<int> QtDialogs::ChooseItem(const QString& title, const QString& label, const QStringList& items) {
  bool chosen = false;
  const QString item = QInputDialog::getItem(DialogParent(), title, label, items, 0, false, &chosen);
  if (!chosen) return std::nullopt;
  // The item cannot be edited, so it is one of items; when two items have the same text, the first
  // one's index is returned.
  return static_cast<int>(items.indexOf(item));
}

bool QtDialogs::Run(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

}  // namespace qht
