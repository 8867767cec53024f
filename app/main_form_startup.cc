// The main window's start-up, its showing and closing: the settings file, the
// database set opened at the first activation, and the looks that follow the settings.
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <filesystem>

#include "app/count_format.h"
#include "app/dataset_model.h"
#include "app/dialogs.h"
#include "app/field_binding.h"
#include "app/logo_form.h"
#include "app/main_form.h"
#include "app/system_locale.h"
#include "tables/file_system.h"

namespace qht {
namespace {

// The fixed default width of the first grid column. Each other column defaults to its field's
// display width times the grid font's average character width plus 8: a display width of 30 with
// 7-pixel characters gives 218.
constexpr int kFirstColumnWidth = 200;
// The light green behind highlighted phone numbers.
const QColor kPhoneHighlight(192, 220, 192);

// Handed to both LoadSettings and SaveSettings, so the settings file is read and written with the
// system locale's decimal separator.
char LocaleDecimalSeparator() { return DecimalSeparatorOf(QLocale::system()); }

// Paths live in memory as the file system names them (UTF-8); the settings file holds Windows-1250 text.
std::string PathFromSettings(const std::string& stored) { return FromCp1250(stored).toStdString(); }
// Empty whenever ToCp1250 yields nothing. At 120 the previously stored path is then kept, and at
// 125 the database is then saved as not existing.
std::optional<std::string> PathToSettings(const std::string& path) {
  return ToCp1250(QString::fromStdString(path));
}

// An empty path is false without touching the file system. A folder or any other non-regular file
// also counts as missing.
bool FileExists(const std::string& path) { return !path.empty() && std::filesystem::is_regular_file(path); }

QString FileNameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

// A damaged name-day table costs the name-day panel, not the rest of the start.
bool OpenNameDays(DatabaseTables& tables, const std::string& program_folder) {
  // Only EDatabaseError is caught. It is shown to the user and turned into false, which hides the
  // name-day panel at 155.
  try {
    return tables.OpenNameDays(program_folder);
  } catch (const EDatabaseError& error) {
    Uzenet(QStringLiteral("Hiba"), MessageText(error.what()), 'H');
    return false;
  }
}

}  // namespace

// The name is appended directly, so program_folder_ must already end with its separator.
std::string TMainForm::SettingsFilePath() const { return program_folder_ + std::string(kSettingsFileName); }

// The browsing mode is read back from the text of status panel 0, which FirstActivation sets at
// 144.
bool TMainForm::Browsing() const { return LablecPanel(0)->text() == QString::fromUtf8(kBrowsingText); }

void TMainForm::BindContactFields() {
  // The model reads the contacts table T1. The two connections below keep the table's current
  // record and the view's current row in step.
  RacsModel = new DatasetModel(tables_.T1, this);
  Racs->setModel(RacsModel);
  Racs->horizontalHeader()->setSectionsMovable(true);
  connect(RacsModel, &DatasetModel::CurrentRowChanged, this, [this](int row) {
    // The table moved, so the view follows. It keeps the current column, or uses column 0 when
    // there is none. The inequality stops an echo through the connection at 70.
    if (row >= 0 && Racs->currentIndex().row() != row)
      Racs->setCurrentIndex(RacsModel->index(row, std::max(Racs->currentIndex().column(), 0)));
  });
  connect(Racs->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    // The view moved, so the table follows. RecNo counts from 1 and rows from 0, so row 4 selects
    // record 5. Skipping an inactive table or an unchanged record avoids a loop back through 67.
    if (current.isValid() && tables_.T1.Active() && tables_.T1.RecNo() != current.row() + 1)
      tables_.T1.SetRecNo(current.row() + 1);
  });

  const std::pair<QLineEdit*, const char*> boxes[] = {
      {Nev_edit, "Nev"},       {Titulus_edit, "Titulus"}, {Ceg_edit, "Ceg"},         {Telefon_edit, "Telefon"},
      {Mobil1_edit, "Mobil1"}, {Mobil2_edit, "Mobil2"},   {Fax_edit, "Fax"},         {Email_edit, "Email"},
      {Orszag_edit, "Orszag"}, {Irsz_edit, "Irsz"},       {Helyseg_edit, "Helyseg"}, {Utca_edit, "Utca"},
      {Web_edit, "Web"}};
  // Each line edit is bound to the T1 field of the same name. The remark box and the identifier
  // are bound separately below, and the identifier is never editable.
  for (const auto& [box, field] : boxes) bindings_.push_back(new FieldBinding(tables_.T1, field, box));
  bindings_.push_back(new FieldBinding(tables_.T1, "Megjegyzes", Megjegyzes));
  bindings_.push_back(new FieldBinding(tables_.T1, "Azon", Azon, FieldBinding::kAlwaysReadOnly));
}

// ---- the settings file ----

void TMainForm::LoadSettingsFile() {
  // Defaults come first, so any value the file lacks keeps its default. Column widths depend on
  // the grid font, so they are computed here rather than in DefaultSettings.
  settings_ = DefaultSettings(program_folder_);
  const auto& fields = ContactFields();
  const int char_width = Racs->fontMetrics().averageCharWidth();
  for (int i = 0; i < kGridColumnCount; ++i)
    settings_.columns[i].width = i == 0 ? kFirstColumnWidth : fields[i].display_width * char_width + 8;
  std::string bytes;
  // A missing or unreadable file leaves an empty IniFile. The parsed file is kept because
  // SaveSettings at 126 writes the settings back into it.
  settings_file_ = IniFile();
  if (FileSystem::Default()->ReadFile(SettingsFilePath(), &bytes).ok()) settings_file_ = IniFile::Parse(bytes);
  LoadSettings(settings_file_, settings_, LocaleDecimalSeparator());
  ApplySettingsToWindow();
}

void TMainForm::ApplySettingsToWindow() {
  std::vector<std::string> names;
  for (const GridColumn& column : settings_.columns) names.push_back(column.field_name);
  // The columns are set in the model before their widths are applied, since the widths are given
  // by position.
  RacsModel->SetColumns(names);
  for (int i = 0; i < kGridColumnCount; ++i) Racs->setColumnWidth(i, settings_.columns[i].width);
  // The saved size is never allowed below the window's minimum size.
  resize(std::max(settings_.window_width, minimumWidth()), std::max(settings_.window_height, minimumHeight()));
  UpDown1->setValue(settings_.remark_font_size);
}

void TMainForm::CollectWindowIntoSettings() {
  const QHeaderView* header = Racs->horizontalHeader();
  const auto& names = RacsModel->Columns();
  for (int position = 0; position < kGridColumnCount && position < static_cast<int>(names.size()); ++position) {
    // Columns are saved in their visual order. If the user dragged column C in front of A and B,
    // positions 0 to 2 map to logical columns 2, 0 and 1, and C, A, B are stored. The next load
    // then shows that order directly.
    const int logical = header->logicalIndex(position);
    settings_.columns[position] = {names[logical], header->sectionSize(logical)};
  }
  // The ordering column is stored as a visual position. MarkOrderingColumn maps it back through
  // logicalIndex at 240.
  settings_.ordering_column = header->visualIndex(RacsModel->MarkedColumn());
  settings_.window_height = height();
  settings_.window_width = width();
  settings_.remark_font_size = UpDown1->value();
  if (const auto stored = PathToSettings(current_database_path_)) settings_.database_path = *stored;
}

void TMainForm::SaveSettingsFile() {
  CollectWindowIntoSettings();
  // The database counts as existing only if the file is there and its path can be written in
  // Windows-1250.
  const bool database_exists = FileExists(current_database_path_) && PathToSettings(current_database_path_);
  settings_file_ = SaveSettings(settings_, settings_file_, database_exists, LocaleDecimalSeparator());
  const FsStatus status = WriteFileAtomically(*FileSystem::Default(), SettingsFilePath(), settings_file_.Serialize());
  // A failed write is only reported. closeEvent goes on closing the window regardless.
  if (!status.ok())
    Uzenet(QStringLiteral("Hiba"),
           QStringLiteral("A beállítások nem menthetők ide: %1\r(%2)")
               .arg(QString::fromStdString(SettingsFilePath()), QString::fromStdString(status.error)),
           'H');
}

// ---- the first activation ----

void TMainForm::FirstActivation() {
  // Later activations return at once. first_activation_started_ is set before any work, while
  // first_activation_done_ is set only when the start ends, whether it succeeds or not.
  if (first_activation_done_) return;
  first_activation_started_ = true;
  LablecPanel(3)->setText(QString::fromLatin1(kVersionText));
  LoadSettingsFile();
  // The logo window is modal, so it is shown and dismissed before the database is opened.
  if (windows_.logo != nullptr) windows_.logo->ShowModal();
  unsetCursor();
  LablecPanel(0)->setText(QString::fromUtf8(kBrowsingText));
  RendbenGomb->setEnabled(false);
  MegsemGomb->setEnabled(false);
  PrintMark = 0;
  UpDown1->setValue(settings_.remark_font_size);
  if (!OpenDatabaseAtStart()) {
    // The start is marked done before close(). closeEvent still saves the settings on the way out.
    first_activation_done_ = true;
    close();
    return;
  }
  OpenSideTablesOf(current_database_path_);
  // Because && short-circuits, the name-day table is opened only when reminders are in use.
  NevNapPanel->setVisible(tables_.RemindersInUse() && OpenNameDays(tables_, program_folder_));
  tables_.T1.First();
  // The remark font size is applied only after the first record is current.
  UpDown1Change(settings_.remark_font_size);
  ShowRecordCount();
  ApplyLinkLook();
  first_activation_done_ = true;
  ApplyPhoneHighlight();
}

bool TMainForm::OpenDatabaseAtStart() {
  current_database_path_ = PathFromSettings(settings_.database_path);
  // The remembered database is tried first, then the default one in the program folder.
  if (!FileExists(current_database_path_)) current_database_path_ = DefaultDatabasePath(program_folder_);
  if (!FileExists(current_database_path_)) {
    Uzenet(QStringLiteral("Hiba!"),
           QStringLiteral("Hiányzik a %1 file a program főkönyvtárából!\rTipp: telepítse újra a programot!")
               .arg(QString::fromStdString(current_database_path_)),
           'H');
    return false;
  }
  // An out-of-range stored position, such as -1, becomes 0.
  if (settings_.ordering_column < 0 || settings_.ordering_column >= kGridColumnCount) settings_.ordering_column = 0;
  // This must come before opening, because OpenContacts takes its ordering from OrderingFieldName.
  MarkOrderingColumn(settings_.ordering_column);
  const auto open_contacts = [this](const std::string& path) {
    try {
      tables_.OpenContacts(path, OrderingFieldName().toStdString());
      return true;
    } catch (const EDatabaseError& error) {
      Uzenet(QStringLiteral("Hiba"), MessageText(error.what()), 'H');
      return false;
    }
  };
  if (!open_contacts(current_database_path_)) {
    // A remembered database that cannot be read gives way to the default one, so
    // that one damaged file cannot keep the program from starting; the file
    // itself is left as it is. When the default cannot be read either, the start ends.
    const std::string fallback = DefaultDatabasePath(program_folder_);
    // This gives up when the default was the path already tried, when the default is missing, or
    // when it fails to open too.
    if (current_database_path_ == fallback || !FileExists(fallback) || !open_contacts(fallback)) return false;
    current_database_path_ = fallback;
  }
  LablecPanel(2)->setText(QStringLiteral("Adatbázis: ") + FileNameOf(current_database_path_));
  // Only the opened contacts table is checked. The side tables are opened later, at 154.
  OfferImportForEmptyDatabase();
  return true;
}

void TMainForm::OfferImportForEmptyDatabase() {
  TQhTable& t1 = tables_.T1;
  bool only_sample = false;
  // A table holding only the sample contact counts as empty too.
  if (t1.RecordCount() == 1) {
    t1.First();
    std::string name = t1.FieldByName("Nev").AsString();
    name.erase(0, name.find_first_not_of(' '));
    // For an all-space name the first erase leaves it empty. find_last_not_of then returns npos,
    // and npos + 1 wraps to 0, so the second erase removes nothing.
    name.erase(name.find_last_not_of(' ') + 1);
    only_sample = name == "Minta Elek";
  }
  // Any other content, meaning more than one record or a different single name, offers no import.
  if (t1.RecordCount() != 0 && !only_sample) return;
  Uzenet(QStringLiteral("Információ"), QStringLiteral("Üres adatbázis. Most importálhatja a meglévő névjegyeit!"), 'I');
  // The 'K' message returns the user's confirmation, which decides whether the import runs.
  if (Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Importálja a meglévő névjegyeit?"), 'K'))
    ImportContacts(0);
}

void TMainForm::OpenSideTablesOf(const std::string& database_path) {
  const QString still_usable = QStringLiteral("\r(Így is használható a program, de nem működik az összes funkciója).");
  // One message is shown per side-table problem. An empty error means the file is missing. Every
  // other error is shown as its Windows-1250 text.
  for (const auto& problem : tables_.OpenSideTables(BasePath(database_path))) {
    const QString what = problem.error.empty()
                             ? QStringLiteral("Hiányzik a(z) %1 file!").arg(QString::fromStdString(problem.path))
                             : FromCp1250(problem.error);
    Uzenet(QStringLiteral("Hiba"), what + still_usable, 'H');
  }
  // Each feature's controls follow whether its side table is in use, whatever the messages above
  // reported.
  KepGomb->setEnabled(tables_.PhotosInUse());
  TS_f->setEnabled(tables_.AttachmentsInUse());
  TS_e->setEnabled(tables_.RemindersInUse());
}

void TMainForm::OnLoadWarning(const std::string& warning) {
  Uzenet(QApplication::applicationName(), FromCp1250(warning), 'F');
}

// ---- looks that follow the state ----

QString TMainForm::OrderingFieldName() const {
  const int column = RacsModel->MarkedColumn();
  const auto& names = RacsModel->Columns();
  // With no marked column, or an index past the column list, ordering falls back to the Nev field.
  return column >= 0 && column < static_cast<int>(names.size()) ? FromCp1250(names[column]) : QStringLiteral("Nev");
}

void TMainForm::MarkOrderingColumn(int position) {
  // The model stores the logical column, while callers pass the visual position.
  RacsModel->SetMarkedColumn(Racs->horizontalHeader()->logicalIndex(position));
  LablecPanel(1)->setText(QStringLiteral("Rendezettség: ") + OrderingFieldName());
  KeresoCim2->setText(QStringLiteral("(") + OrderingFieldName() + QStringLiteral(")"));
}

void TMainForm::ShowRecordCount() {
  // An inactive table shows 0 rather than a stale count.
  const int count = tables_.T1.Active() ? tables_.T1.RecordCount() : 0;
  // A group separator that Windows-1250 cannot represent is replaced by a space.
  const std::string separator = ToCp1250(QLocale::system().groupSeparator()).value_or(" ");
  OsszRecPanel->setText(FromCp1250(FormatCount(count, separator)));
}

void TMainForm::ApplyPhoneHighlight() {
  for (QLineEdit* box : {Telefon_edit, Mobil1_edit}) {
    QFont font = box->font();
    font.setBold(settings_.highlight_phones);
    box->setFont(font);
    // The palette starts from the application default each time. Turning highlighting off
    // therefore restores the normal colours instead of keeping the red.
    QPalette look = QApplication::palette(box);
    if (settings_.highlight_phones) {
      look.setColor(QPalette::Text, Qt::red);
      look.setColor(QPalette::Base, kPhoneHighlight);
    }
    box->setPalette(look);
  }
}

void TMainForm::ApplyLinkLook() {
  for (QLineEdit* box : {Email_edit, Web_edit}) {
    QFont font = box->font();
    // The underline follows the setting both ways, so a later call can also remove it.
    font.setUnderline(settings_.underline_links);
    box->setFont(font);
  }
}

void TMainForm::ShowingSteps() {
  ApplyLinkLook();
  Email_editChange();
  setFocus();
  ShowRecordCount();
  // Independent reminders are scanned only when the reminder table is in use.
  if (tables_.RemindersInUse()) ScanIndependentReminders();
}

// Reminders and imports arrive with their own windows; until then these do nothing.
void TMainForm::ScanIndependentReminders() {}
void TMainForm::ImportContacts(int /*first_number*/) {}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The settings are saved on every close, including a close at 151 after a failed start.
  SaveSettingsFile();
  QMainWindow::closeEvent(event);
}

}  // namespace qht
