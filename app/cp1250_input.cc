/*
 * Converts text between Qt strings and Windows-1250 bytes, and makes edit boxes refuse characters
 * the code page lacks. Every conversion goes code point by code point through UnicodeToCp1250.
 * FirstNonCp1250Character finds the first offending character and RefusedCharacterMessage words
 * the warning. The line-box validator queues its message on the event loop. The multi-line box
 * checks typed keys, input-method commits and pasted or dropped data, and warns at once through
 * Dialogs.
 */
#include "app/cp1250_input.h"

#include <QStringDecoder>

#include <QKeyEvent>
#include <QMimeData>

#include "app/dialogs.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

// True when the text was refused (and the user told why).
bool RefuseNonCp1250(Dialogs& dialogs, QStringView text) {
  const auto character = FirstNonCp1250Character(text);
  if (!character) return false;
  dialogs.Uzenet(QStringLiteral("Figyelmeztetés"), RefusedCharacterMessage(*character), 'F');
  return true;
}

}  // namespace

QString FromCp1250(const std::string& bytes) { return QString::fromStdU16String(Cp1250ToUtf16(bytes)); }

QString MessageText(const std::string& text) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  // A Stateless decoder flags any malformed byte sequence, so text that is not wholly valid UTF-8
  // is decoded in full as Windows-1250 instead.
  return utf8.hasError() ? FromCp1250(text) : decoded;
}

std::optional<std::string> ToCp1250(const QString& text) {
  std::string bytes;
  bytes.reserve(text.size());
  // toUcs4 joins surrogate pairs, so a character outside the BMP is judged as one code point. The
  // first code point that has no byte makes the whole result empty rather than partial.
  for (const char32_t code_point : text.toUcs4()) {
    const auto byte = UnicodeToCp1250(code_point);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::optional<QString> FirstNonCp1250Character(QStringView text) {
  for (const char32_t code_point : text.toUcs4()) {
    // fromUcs4 rebuilds the whole character, so the message names a surrogate-pair character
    // entire and not half of it.
    if (!UnicodeToCp1250(code_point)) return QString::fromUcs4(&code_point, 1);
  }
  return std::nullopt;
}

QString RefusedCharacterMessage(const QString& character) {
  return QStringLiteral("A(z) „%1” karakter nem használható: a hívótár csak közép-európai (Windows-1250) "
                        "betűket tud tárolni.")
      .arg(character);
}

QValidator::State Cp1250Validator::validate(QString& input, int&) const {
  const auto character = FirstNonCp1250Character(input);
  if (!character) return Acceptable;
  ReportLater(*character);
  return Invalid;
}

void Cp1250Validator::ReportLater(const QString& character) const {
  // The line box is still in the middle of its edit; a message box opened
  // from here would run its event loop inside it.
  if (report_pending_) return;
  // While a message is queued, further refusals queue nothing, so repeated validate calls give one
  // warning; the flag clears when the queued call runs.
  report_pending_ = true;
  // validate is const, so a non-const pointer is needed as the QObject context of the queued call.
  auto* self = const_cast<Cp1250Validator*>(this);
  QMetaObject::invokeMethod(
      self,
      [self, character] {
        self->report_pending_ = false;
        self->dialogs_.Uzenet(QStringLiteral("Figyelmeztetés"), RefusedCharacterMessage(character), 'F');
      },
      Qt::QueuedConnection);
}

void RestrictToCp1250(QLineEdit* edit, Dialogs& dialogs) { edit->setValidator(new Cp1250Validator(dialogs, edit)); }

void Cp1250PlainTextEdit::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && RefuseNonCp1250(dialogs_, event->text())) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void Cp1250PlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly() || !RefuseNonCp1250(dialogs_, event->commitString())) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // Only the refused commit is dropped; the preedit string and attributes still pass through, so
  // the composition shown in the box stays in step.
  QInputMethodEvent without_commit(event->preeditString(), event->attributes());
  QPlainTextEdit::inputMethodEvent(&without_commit);
}

void Cp1250PlainTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source->hasText() && RefuseNonCp1250(dialogs_, source->text())) return;
  QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace qht
