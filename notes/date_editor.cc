/*
 * A line edit with a calendar button that shows and changes one named field of a dataset. Refresh
 * copies the field's text into the box, and it runs on every dataset event the editor observes.
 * Store runs when editing finishes and writes a parsed date into the field, or clears the field.
 * The calendar popup is built the first time it is needed; a date picked there is formatted into
 * the box and then goes through the same Store. The observer is added in the constructor and
 * removed in the destructor, so the dataset must outlive the editor.
 */
#include "notes/date_editor.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "app/cp1250_input.h"
#include "notes/qt_dates.h"
#include "tables/value_text.h"

namespace qht {
namespace {

// Formats through TDateTime with the current format settings, so a picked date reads back the same
// way ParseDate reads typed text.
QString DateText(QDate date) { return FromCp1250(FormatDate(ToDateTime(date), CurrentFormatSettings())); }

std::optional<TDateTime> TypedDate(const QString& text) {
  // Text that has no Windows-1250 form, or is blank after trimming, yields no date.
  const std::optional<std::string> bytes = ToCp1250(text.trimmed());
  if (!bytes || bytes->empty()) return std::nullopt;
  return ParseDate(*bytes, CurrentFormatSettings());
}

}  // namespace

DateEditor::DateEditor(TQhDataset& dataset, std::string field_name, std::function<QDate()> today, QWidget* parent)
    : QWidget(parent), dataset_(dataset), field_name_(std::move(field_name)), today_(std::move(today)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  Text = new QLineEdit(this);
  Text->setObjectName(QStringLiteral("EmlDatumText"));
  CalendarButton = new QToolButton(this);
  CalendarButton->setObjectName(QStringLiteral("EmlDatumNaptar"));
  CalendarButton->setToolTip(QStringLiteral("Naptár megjelenítése"));
  CalendarButton->setText(QStringLiteral("…"));
  layout->addWidget(Text, 1);
  layout->addWidget(CalendarButton);

  connect(Text, &QLineEdit::editingFinished, this, &DateEditor::Store);
  connect(CalendarButton, &QToolButton::clicked, this, &DateEditor::ShowCalendar);
  // The event kind and field are ignored: any change to the dataset re-reads the field. The id is
  // kept so the destructor can remove this observer.
  observer_id_ = dataset_.AddObserver([this](DataEvent, TField*) { Refresh(); });
  // Fills the box at once rather than waiting for the first dataset event.
  Refresh();
}

DateEditor::~DateEditor() { dataset_.RemoveObserver(observer_id_); }

// Null while the dataset is not active, so every caller checks for a field before using it.
TField* DateEditor::Field() const { return dataset_.Active() ? dataset_.FindField(field_name_) : nullptr; }

QDate DateEditor::DateOrToday() const {
  const std::optional<TDateTime> typed = TypedDate(Text->text());
  return typed ? ToQDate(*typed) : today_();
}

void DateEditor::Refresh() {
  const TField* field = Field();
  const QString text = field != nullptr ? FromCp1250(field->AsString()) : QString();
  // Sets the text only when it differs, because QLineEdit::setText also drops the cursor position
  // and undo history.
  if (Text->text() != text) Text->setText(text);
}

void DateEditor::Store() {
  TField* field = Field();
  const QString typed = Text->text().trimmed();
  // With no field, an empty dataset or an unchanged value, nothing is written; Refresh still
  // rewrites the box, so stray spaces around an unchanged date disappear.
  if (field == nullptr || dataset_.IsEmpty() || typed == FromCp1250(field->AsString())) {
    Refresh();
    return;
  }
  const std::optional<TDateTime> date = TypedDate(typed);
  // What is no date is taken back, so the box never shows what the row does not hold.
  if (!typed.isEmpty() && !date) {
    Refresh();
    return;
  }
  // An empty box gets here with no date and clears the field.
  dataset_.Edit();
  if (date) {
    field->SetAsDateTime(*date);
  } else {
    field->Clear();
  }
}

QCalendarWidget& DateEditor::Calendar() {
  if (calendar_ == nullptr) {
    // Parented to the editor so it is deleted with it; as a Qt::Popup it closes itself on a click
    // outside it.
    calendar_ = new QCalendarWidget(this);
    calendar_->setWindowFlags(Qt::Popup);
    calendar_->setWindowTitle(QStringLiteral("Dátum választás"));
    calendar_->setGridVisible(true);
    // Both a single click and activation (Enter or a double click) take the date.
    connect(calendar_, &QCalendarWidget::clicked, this, &DateEditor::TakeCalendarDate);
    connect(calendar_, &QCalendarWidget::activated, this, &DateEditor::TakeCalendarDate);
  }
  return *calendar_;
}

void DateEditor::ShowCalendar() {
  QCalendarWidget& calendar = Calendar();
  // Opens on the typed date, or on today when the box holds none.
  calendar.setSelectedDate(DateOrToday());
  calendar.adjustSize();
  // A popup is a top-level window, so the editor's lower-left corner is mapped to screen
  // coordinates.
  calendar.move(mapToGlobal(QPoint(0, height())));
  calendar.show();
  calendar.setFocus();
}

void DateEditor::TakeCalendarDate(QDate date) {
  Calendar().hide();
  // The picked date is written as text and goes through Store, so typed and picked dates share one
  // parsing and writing path.
  Text->setText(DateText(date));
  Store();
}

}  // namespace qht
