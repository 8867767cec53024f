#pragma once
// The windows speak Unicode, the tables Windows-1250. Conversions happen here,
// and the input boxes refuse what the code page cannot hold, saying so, so
// that nothing is ever stored as a silent "?".
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <optional>
#include <string>

namespace qht {

class Dialogs;

QString FromCp1250(const std::string& bytes);
// An engine message: the paths in it are the file system's UTF-8, the field
// names Windows-1250; valid UTF-8 is taken as such, anything else as Windows-1250.
QString MessageText(const std::string& text);
// Nothing when `text` holds a character Windows-1250 cannot hold.
std::optional<std::string> ToCp1250(const QString& text);

// The first character (a whole code point) of `text` outside Windows-1250.
std::optional<QString> FirstNonCp1250Character(QStringView text);
QString RefusedCharacterMessage(const QString& character);

// Refuses any edit of a line box that would bring in such a character; the
// message, through `dialogs`, comes right after the refused edit.
class Cp1250Validator : public QValidator {
  Q_OBJECT
 public:
  Cp1250Validator(Dialogs& dialogs, QObject* parent) : QValidator(parent), dialogs_(dialogs) {}
  State validate(QString& input, int& pos) const override;

 private:
  void ReportLater(const QString& character) const;
  Dialogs& dialogs_;
  mutable bool report_pending_ = false;
};

void RestrictToCp1250(QLineEdit* edit, Dialogs& dialogs);

// A multi-line box that refuses such characters when typed, composed or
// pasted/dropped, saying so through `dialogs`.
class Cp1250PlainTextEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit Cp1250PlainTextEdit(Dialogs& dialogs, QWidget* parent = nullptr)
      : QPlainTextEdit(parent), dialogs_(dialogs) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  Dialogs& dialogs_;
};

}  // namespace qht
