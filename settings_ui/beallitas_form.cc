/*
 * Runs the settings dialog, whose controls are refilled from `state_.settings` each time it is
 * shown (`OpeningSteps`) and by the two check boxes that change the main window's look. The
 * decimal and column spin boxes write their settings member on every change and are brought within
 * an A4 sheet once editing finishes. The label-line editor edits one of the `kLabelRowCount`
 * previews at a time, chosen through `gSzovegItems` or by clicking a preview, and the previews'
 * fonts are what `LineLooks` hands to printing. While the dialog is visible, an application-wide
 * event filter turns Enter into moving to the next control, checks the sound file name when the
 * user leaves its box, and selects a line when its preview is clicked.
 */
#include "settings_ui/beallitas_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>

#include "app/cp1250_input.h"
#include "app/database_set.h"
#include "app/dialogs.h"
#include "app/reminder_sound.h"
#include "app/shell/shell.h"
#include "printing/label_text.h"

namespace qht {
namespace {

// The decimal page values and the edits that show them.
using PageValue = double Settings::*;

// The dialog's captions of the page values whose settings keys are `keys`, joined.
std::string PageValueNames(const std::vector<std::string>& keys) {
  // Pairs each settings key with its caption in the dialog. The result follows the order of `keys`
  // and skips unknown keys, so {"Oldal - Bal m. mm", "Oldal - Jobb m. mm"} gives "Bal margó, Jobb
  // margó".
  const std::pair<const char*, const char*> captions[] = {
      {"Oldal - Felso m. mm", "Felső margó"}, {"Oldal - Bal m. mm", "Bal margó"},
      {"Oldal - Jobb m. mm", "Jobb margó"},   {"Oldal - Also m. mm", "Alsó margó"},
      {"Magassag mm", "Cimke magassága"},     {"Oszlopok", "Cimke oszlopok száma"},
      {"Terkoz mm", "Címke oszlopok közötti távolság"}, {"Sor m. mm", "Sormagasság"}};
  std::string names;
  for (const std::string& key : keys)
    for (const auto& [settings_key, caption] : captions)
      if (key == settings_key) names += (names.empty() ? "" : ", ") + std::string(caption);
  return names;
}

// The check ignores case, so "Csengo.Wav" passes.
bool IsWaveName(const QString& file_name) { return file_name.toUpper().contains(QStringLiteral(".WAV")); }

// The settings keep their text as Windows-1250 bytes, so this converts them for display.
QString Text(std::string_view cp1250) { return FromCp1250(std::string(cp1250)); }

// An edit's text in the settings' Windows-1250; the edits take no other character.
std::string Cp1250Text(const QLineEdit* edit) { return ToCp1250(edit->text()).value_or(std::string()); }

// The flags are tested in order, so left wins if both are set, and anything without left or right,
// including no flag at all, counts as centred.
LineAlignment AlignmentOf(Qt::Alignment alignment) {
  if (alignment & Qt::AlignLeft) return LineAlignment::Left;
  if (alignment & Qt::AlignRight) return LineAlignment::Right;
  return LineAlignment::Centre;
}

// Leaving a box by the keyboard or the mouse, not by another window coming up.
bool LeftByTheUser(const QFocusEvent* event) {
  // Focus lost to a message box or another window returns false. Without that, the error box
  // raised on leaving the sound box would itself set off the check again.
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Each decimal box writes its own `Settings` member through a pointer to member as its value
// changes, but correction waits for `editingFinished`, so half-typed values are not clamped.
void TBeallitasForm::ConnectPageValues() {
  const std::pair<QDoubleSpinBox*, PageValue> values[] = {
      {Felsom, &Settings::margin_top_mm},         {Balm, &Settings::margin_left_mm},
      {Jobbm, &Settings::margin_right_mm},        {Alsom, &Settings::margin_bottom_mm},
      {CMagassag, &Settings::label_height_mm},    {CTerkoz, &Settings::label_gap_mm},
      {CSormagassag, &Settings::label_row_height_mm}};
  for (const auto& [edit, value] : values) {
    connect(edit, &QDoubleSpinBox::valueChanged, this,
            [this, value = value](double mm) { state_.settings.*value = mm; });
    connect(edit, &QDoubleSpinBox::editingFinished, this, &TBeallitasForm::KeepPageOnSheet);
  }
  connect(COszlopok, &QSpinBox::valueChanged, this, [this](int columns) { state_.settings.label_columns = columns; });
  connect(COszlopok, &QSpinBox::editingFinished, this, &TBeallitasForm::KeepPageOnSheet);
}

void TBeallitasForm::KeepPageOnSheet() {
  // Clamps the values in place and returns the keys it changed; an empty list means everything
  // fit, so no warning is shown.
  const std::vector<std::string> changed = KeepLabelPageOnSheet(state_.settings);
  if (changed.empty()) return;
  // The edits are refreshed before the warning so the user sees the corrected values behind it.
  ShowPageValues();
  state_.dialogs.Uzenet(QStringLiteral("Figyelmeztetés"),
                        QStringLiteral("A megadott értékekkel a cimkék nem férnek el egy A4-es lapon.\r"
                                       "A legközelebbi még elférő értéket kapta: %1.")
                            .arg(QString::fromStdString(PageValueNames(changed))),
                        'F');
}

void TBeallitasForm::ShowPageValues() {
  const Settings& s = state_.settings;
  const std::pair<QDoubleSpinBox*, double> values[] = {
      {Felsom, s.margin_top_mm}, {Balm, s.margin_left_mm},   {Jobbm, s.margin_right_mm},
      {Alsom, s.margin_bottom_mm}, {CMagassag, s.label_height_mm}, {CTerkoz, s.label_gap_mm},
      {CSormagassag, s.label_row_height_mm}};
  // Shown, not stored: the settings keep every digit of what they hold.
  for (const auto& [edit, mm] : values) {
    // Without the blocker, `setValue` would fire `valueChanged` and store the box's rounded value
    // back into the settings.
    const QSignalBlocker quiet(edit);
    edit->setValue(mm);
  }
  const QSignalBlocker quiet(COszlopok);
  COszlopok->setValue(s.label_columns);
}

void TBeallitasForm::FillFieldLists() {
  // Index 0 is the empty item, so field number n sits at index n. `SelectLine` and
  // `AlkalmazGombClick` rely on that when they treat indexes as field numbers.
  for (QComboBox* list : {Cmezok1, Cmezok2}) {
    list->clear();
    list->addItem(Text(kEmptyFieldItem));
    for (const ContactField& field : ContactFields()) list->addItem(Text(field.schema.name));
    list->setCurrentIndex(0);
  }
}

void TBeallitasForm::ShowLinePreviews() {
  const auto& rows = state_.settings.label_rows;
  // The alignments are worked out for all rows together and then read per row.
  const auto alignments = LineAlignments(rows);
  for (int n = 0; n < kLabelRowCount; ++n) {
    Sor[n]->setText(Text(LinePreviewText(rows[n])));
    // Only the horizontal part comes from the row, and the text is always centred vertically.
    Sor[n]->setAlignment(QtAlignment(alignments[n]) | Qt::AlignVCenter);
    QFont font = Sor[n]->font();
    ApplyFontSettings(font, rows[n]);
    ApplyStyleCode(font, rows[n].font_style);
    Sor[n]->setFont(font);
  }
}

void TBeallitasForm::FillSettingsDialog() {
  const Settings& s = state_.settings;
  Tnev_edit->setText(Text(s.owner_name));
  Tadoszam_edit->setText(Text(s.owner_tax_number));
  TCim_edit->setText(Text(s.owner_address));
  // A box set here acts as if clicked whenever its state changes.
  cb_Alahuz->setChecked(s.underline_links);
  // Emitted on every fill, so the main window follows the setting even when the box did not change
  // and so did not fire.
  emit LinkLookChanged();
  ShowPageValues();
  FillFieldLists();
  ShowLinePreviews();
  gTajolItems->button(AlignmentCode(LineAlignments(s.label_rows)[0]))->setChecked(true);
  cb_Ariaszt->setChecked(s.alarm);
  Em_hangf->setText(Text(s.alarm_sound));
  cb_AutoStart->setChecked(s.autostart);
  cb_Telszamok->setChecked(s.highlight_phones);
}

void TBeallitasForm::OpeningSteps() {
  gSzovegItems->button(1)->setChecked(true);
  // `SelectLine` must run after the fill, because `FillFieldLists` clears the two field lists and
  // resets them to index 0.
  FillSettingsDialog();
  SelectLine(1);
}

void TBeallitasForm::OpenOnLabelTab() {
  // The tab is chosen before `exec`, and `showEvent` still refills everything.
  PC1->setCurrentWidget(TS4);
  exec();
}

// Reads from the previews rather than the settings, because the colour picked for a line is kept
// only in its preview's palette.
LabelLineLooks TBeallitasForm::LineLooks() const {
  LabelLineLooks looks;
  for (int n = 0; n < kLabelRowCount; ++n) {
    looks[n].font = Sor[n]->font();
    looks[n].colour = Sor[n]->palette().color(QPalette::WindowText);
    looks[n].alignment = AlignmentOf(Sor[n]->alignment());
  }
  return looks;
}

// `checkedId` gives -1 when no button is checked, which becomes 0.
int TBeallitasForm::SelectedLine() const { return std::max(gSzovegItems->checkedId(), 0); }

void TBeallitasForm::SelectLine(int line) {
  gSzovegItems->button(line)->setChecked(true);
  // Lines are numbered from 1, so row n is at index n - 1.
  const LabelRow& row = state_.settings.label_rows[line - 1];
  // A field number with no name falls back to 0, the empty item.
  const auto number_or_none = [](int number) { return ContactFieldName(number) ? number : 0; };
  Cmezok1->setCurrentIndex(number_or_none(row.field1));
  CSorElvalaszto->setCurrentIndex(SeparatorIndex(row.separator));
  Cmezok2->setCurrentIndex(number_or_none(row.field2));
  gTajolItems->button(AlignmentCode(LineAlignments(state_.settings.label_rows)[line - 1]))->setChecked(true);
}

void TBeallitasForm::AlkalmazGombClick() {
  const int line = SelectedLine();
  if (line == 0) return;
  // Button ids 0 and 2 mean left and right, and any other id, including -1 for none, means centre.
  const LineAlignment alignment = gTajolItems->checkedId() == 0   ? LineAlignment::Left
                                  : gTajolItems->checkedId() == 2 ? LineAlignment::Right
                                                                  : LineAlignment::Centre;
  // The separator's text and the second field's name are added only when a second field is chosen.
  // When the first field is empty, the preview stays blank even if a second field is set.
  const QString second =
      Cmezok2->currentIndex() != 0 ? CSorElvalaszto->currentText() + Cmezok2->currentText() : QString();
  QLabel* preview = Sor[line - 1];
  preview->setText(Cmezok1->currentIndex() == 0 ? QString() : Cmezok1->currentText() + second);
  preview->setAlignment(QtAlignment(alignment) | Qt::AlignVCenter);
  LabelRow& row = state_.settings.label_rows[line - 1];
  // The list indexes are stored as the field numbers, by the order `FillFieldLists` builds.
  row.field1 = Cmezok1->currentIndex();
  row.field2 = Cmezok2->currentIndex();
  row.alignment = AlignmentCode(alignment);
  row.separator = CSorElvalaszto->currentIndex();
  const QFont font = preview->font();
  // The style code comes from the preview's current font, so bold or italic chosen through
  // `BetutipGombClick` is kept.
  row.font_style = StyleCode(font.bold(), font.italic(), font.underline(), font.strikeOut());
}

void TBeallitasForm::BetutipGombClick() {
  const int line = SelectedLine();
  if (line == 0) return;
  QLabel* preview = Sor[line - 1];
  const std::optional<QFont> chosen = state_.dialogs.ChooseFont(preview->font());
  // Cancelling the font dialog changes nothing and skips the colour dialog.
  if (!chosen) return;
  preview->setFont(*chosen);
  // The font dialog offers no colour: the colour dialog follows it, and calling it off keeps the colour.
  QPalette look = preview->palette();
  if (const std::optional<QColor> color = state_.dialogs.ChooseColor(look.color(QPalette::WindowText))) {
    look.setColor(QPalette::WindowText, *color);
    preview->setPalette(look);
  }
  LabelRow& row = state_.settings.label_rows[line - 1];
  // A family name with no Windows-1250 form keeps the old name, and a font sized in pixels (point
  // size -1) keeps the old size.
  row.font_name = ToCp1250(chosen->family()).value_or(row.font_name);
  if (chosen->pointSize() > 0) row.font_size = chosen->pointSize();
}

void TBeallitasForm::cb_AutoStartClick(bool checked) {
  Shell& shell = state_.shell;
  const QString name = QString::fromUtf8(kAutostartName);
  // Ticking rewrites the entry with the running program's path, while unticking deletes it only if
  // it exists.
  if (checked) {
    shell.WriteAutostart(name, QCoreApplication::applicationFilePath());
  } else if (shell.AutostartExists(name)) {
    shell.DeleteAutostart(name);
  }
  const QString former = QString::fromUtf8(kFormerAutostartName);
  // The entry under the former name is removed whichever way the box was set.
  if (shell.AutostartExists(former)) shell.DeleteAutostart(former);
  state_.settings.autostart = checked;
}

void TBeallitasForm::cb_AlahuzClick(bool checked) {
  state_.settings.underline_links = checked;
  OpeningSteps();
}

void TBeallitasForm::cb_TelszamokClick(bool checked) {
  state_.settings.highlight_phones = checked;
  OpeningSteps();
}

void TBeallitasForm::Em_hangfTallozClick() {
  const QFileInfo present(Em_hangf->text());
  // The browser starts in the folder of the name already typed and suggests that file.
  const std::optional<QString> chosen = state_.dialogs.OpenFileName(
      {QStringLiteral("Tallóz"), present.absolutePath(), present.fileName(), QStringLiteral("Hang (*.wav)"), {}});
  if (!chosen) return;
  // A name containing a character that Windows-1250 cannot hold is refused with a message, and the
  // box keeps its old text.
  if (const auto refused = FirstNonCp1250Character(*chosen)) {
    state_.dialogs.Uzenet(QStringLiteral("Hiba"), RefusedCharacterMessage(*refused), 'H');
    return;
  }
  Em_hangf->setText(*chosen);
}

// Returns true when it has warned, so callers stop, and focus goes back to the box for correcting.
bool TBeallitasForm::WarnUnlessWaveName() {
  if (IsWaveName(Em_hangf->text())) return false;
  state_.dialogs.Uzenet(QStringLiteral("Hiba"), QStringLiteral("Ez nem WAV file!"), 'H');
  Em_hangf->setFocus();
  return true;
}

void TBeallitasForm::Em_hangfExit() {
  if (WarnUnlessWaveName()) return;
  // The name is resolved through `ReminderSoundPath` against the data folder, so a bare file name
  // can name a file kept there.
  if (QFileInfo(ReminderSoundPath(state_.places.data_folder, Em_hangf->text())).isFile()) return;
  state_.dialogs.Uzenet(QStringLiteral("Hiba"), QStringLiteral("Nem létező file!\r") + Em_hangf->text(), 'H');
  Em_hangf->setFocus();
}

void TBeallitasForm::Lejatszas_GombClick() {
  if (WarnUnlessWaveName()) return;
  // The text is passed in Windows-1250 form, as the settings store it.
  PlayReminderSound(state_.shell, state_.places.data_folder, Cp1250Text(Em_hangf));
}

void TBeallitasForm::RendbenGombClick() {
  Settings& s = state_.settings;
  // Only these fields are copied here, because the page values, label rows, font choices and
  // autostart flag are already in the settings.
  s.owner_name = Cp1250Text(Tnev_edit);
  s.owner_address = Cp1250Text(TCim_edit);
  s.owner_tax_number = Cp1250Text(Tadoszam_edit);
  s.alarm = cb_Ariaszt->isChecked();
  s.highlight_phones = cb_Telszamok->isChecked();
  s.alarm_sound = Cp1250Text(Em_hangf);
  // The write is requested before `accept` closes the dialog.
  emit SettingsFileWriteRequested();
  accept();
}

void TBeallitasForm::VisszaGombClick() {
  if (!state_.dialogs.Uzenet(QStringLiteral("Megerősítés"),
                             QStringLiteral("Valóban visszaállítja az alapbeállításokat?"), 'K'))
    return;
  std::error_code error;
  // `remove` returns false when there is no file, and then no reload is asked for, but the dialog
  // is still refilled.
  if (std::filesystem::remove(state_.SettingsFilePath(), error)) emit SettingsReloadRequested();
  OpeningSteps();
}

void TBeallitasForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OpeningSteps();
  // Enter moves to the next control wherever it is pressed in the dialog.
  qApp->installEventFilter(this);
}

void TBeallitasForm::hideEvent(QHideEvent* event) {
  // Removed before the base handler, so no key reaches the filter after the dialog is hidden.
  qApp->removeEventFilter(this);
  QDialog::hideEvent(event);
}

bool TBeallitasForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the focused widget inside this dialog are taken, so other windows are left
  // alone while this one is open.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched == QApplication::focusWidget() &&
      static_cast<QWidget*>(watched)->window() == this) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      // The key is consumed, so no default button is pressed by Enter.
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut && watched == Em_hangf && LeftByTheUser(static_cast<QFocusEvent*>(event)))
    Em_hangfExit();
  // A click on a preview label selects its line, numbered from 1.
  if (event->type() == QEvent::MouseButtonPress)
    for (int n = 0; n < kLabelRowCount; ++n)
      if (watched == Sor[n]) SelectLine(n + 1);
  // Every event, including those handled above except Enter, is passed on.
  return QDialog::eventFilter(watched, event);
}

}  // namespace qht
