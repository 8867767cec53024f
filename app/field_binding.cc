/*
 * Ties a QLineEdit or QPlainTextEdit to one field of a dataset. Attach registers an observer that
 * calls Refresh on dataset notices. Refresh copies the field's value into the box and sets it
 * read-only unless the table is being edited or inserted. Typing reaches Store, which converts to
 * Windows-1250 and writes the field; storing_ stops that write's own notice from refreshing the
 * box. Memo boxes also translate line breaks between the stored CR LF and the box's LF.
 */
#include "app/field_binding.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include "app/cp1250_input.h"

namespace qht {

// CR LF and a lone CR both become LF: "a\r\nb\rc" gives "a\nb\nc".
QString MemoToBox(const std::string& stored) {
  std::string text;
  text.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') continue;
    text += stored[i] == '\r' ? '\n' : stored[i];
  }
  return FromCp1250(text);
}

// Each LF gets a CR in front of it; the reserve leaves a margin of one break per 16 characters.
std::string BoxToMemo(const std::string& cp1250_text) {
  std::string stored;
  stored.reserve(cp1250_text.size() + cp1250_text.size() / 16);
  for (char c : cp1250_text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

FieldBinding::FieldBinding(TQhDataset& dataset, std::string field_name, QLineEdit* edit, Option option)
    : QObject(edit), dataset_(dataset), field_name_(std::move(field_name)), line_(edit), option_(option) {
  // textEdited fires only for the user's typing, not for setText in Refresh, so refreshing never
  // writes back.
  connect(edit, &QLineEdit::textEdited, this, &FieldBinding::Store);
  Attach();
}

FieldBinding::FieldBinding(TQhDataset& dataset, std::string field_name, QPlainTextEdit* edit)
    : QObject(edit), dataset_(dataset), field_name_(std::move(field_name)), memo_(edit) {
  connect(edit, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged also fires for programmatic changes; Editing() and the signal blocker in Refresh
    // keep those from being stored.
    if (memo_ && Editing()) Store(memo_->toPlainText());
  });
  Attach();
}

FieldBinding::~FieldBinding() { dataset_.RemoveObserver(observer_id_); }

void FieldBinding::Attach() {
  observer_id_ = dataset_.AddObserver([this](DataEvent, TField* field) {
    // The box that is storing its own field skips the refresh, so its text and cursor are not
    // reset while typing; every other notice refreshes.
    if (storing_ && field && field == Field()) return;
    Refresh();
  });
  Refresh();
}

TField* FieldBinding::Field() const { return dataset_.Active() ? dataset_.FindField(field_name_) : nullptr; }

bool FieldBinding::Editing() const {
  return option_ == kEditable &&
         (dataset_.State() == TDataSetState::dsEdit || dataset_.State() == TDataSetState::dsInsert);
}

void FieldBinding::Refresh() {
  TField* field = Field();
  const std::string value = field ? field->AsString() : std::string();
  if (line_) {
    line_->setReadOnly(!Editing());
    // A size of 0 leaves the box's length limit unchanged.
    if (field && field->Size() > 0) line_->setMaxLength(field->Size());
    const QString text = FromCp1250(value);
    // Set only when different, so the cursor is not moved for an unchanged value.
    if (line_->text() != text) line_->setText(text);
  }
  if (memo_) {
    memo_->setReadOnly(!Editing());
    const QString text = MemoToBox(value);
    if (memo_->toPlainText() != text) {
      const QSignalBlocker block(memo_);
      memo_->setPlainText(text);
    }
  }
}

void FieldBinding::Store(const QString& text) {
  TField* field = Field();
  if (!field || !Editing()) return;
  const auto bytes = ToCp1250(text);
  if (!bytes) return;  // the box has refused the character already
  // storing_ is true only during SetAsString and is restored even if it throws.
  const QScopedValueRollback<bool> storing(storing_, true);
  field->SetAsString(memo_ ? BoxToMemo(*bytes) : *bytes);
}

}  // namespace qht
