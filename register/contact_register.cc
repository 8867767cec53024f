// The register's start: its controls, the database opened at start with its
// side tables, the settings it keeps, and the looks that follow the state.
#include "register/contact_register.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <filesystem>

#include "app/dataset_model.h"
#include "app/dialogs.h"
#include "app/field_binding.h"
#include "app/handler_errors.h"
#include "app/set_consistency.h"
#include "app/system_locale.h"

namespace qht {
namespace {

// The first grid column's default width in pixels; the other columns get theirs from their field's
// display width.
constexpr int kFirstColumnWidth = 200;
// The light green behind highlighted phone numbers.
const QColor kPhoneHighlight(192, 220, 192);

// Paths live in memory as the file system names them (UTF-8); the settings file holds Windows-1250 text.
std::string PathFromSettings(const std::string& stored) { return FromCp1250(stored).toStdString(); }

// An empty path fails at once; a directory counts as missing.
bool FileExists(const std::string& path) { return !path.empty() && std::filesystem::is_regular_file(path); }

// The status panel shows only the last part of the path.
QString FileNameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

}  // namespace

// The Build steps must come first, because BindFields and the Connect steps use the controls they
// make.
ContactRegister::ContactRegister(ProgramState& state, const RegisterStatus& status, QWidget* window)
    : QObject(window),
      state_(state),
      tables_(state.tables),
      status_(status),
      window_(window),
      view_(new QWidget(window)) {
  BuildSearchControls(window);
  BuildGrid(window);
  BuildCard(window);
  BuildRemark(window);
  BuildNavigatorAndButtons(window);
  BindFields();
  // The handler captures `this`, so the destructor clears it again.
  tables_.SetLoadWarningHandler(
      [this](const TQhTable& table, const std::string& warning) { ShowDamage(table, warning); });
  ConnectBrowsing();
  ConnectEditing();
  ConnectLinks();
}

ContactRegister::~ContactRegister() {
  // Cleared first, so that no warning reaches a register that is partly destroyed.
  tables_.SetLoadWarningHandler(nullptr);
  // The grid model and the bound boxes watch the tables, which may go before the widgets do.
  for (FieldBinding* binding : bindings_) delete binding;
  delete RacsModel;
}

// ---- start and settings ----

void ContactRegister::PutDefaultColumnWidths(Settings& settings) const {
  // Example: a field with display width 15 and a 7-pixel average character width gets 15 × 7 + 8 =
  // 113 pixels; column 0 always gets 200.
  const auto& fields = ContactFields();
  const int char_width = Racs->fontMetrics().averageCharWidth();
  for (int i = 0; i < kGridColumnCount; ++i)
    settings.columns[i].width = i == 0 ? kFirstColumnWidth : fields[i].display_width * char_width + 8;
}

void ContactRegister::ApplySettings() {
  const Settings& settings = state_.settings;
  std::vector<std::string> names;
  for (const GridColumn& column : settings.columns) names.push_back(column.field_name);
  // The model takes the names first, because setColumnWidth acts on the columns the model gives
  // the view.
  RacsModel->SetColumns(names);
  for (int i = 0; i < kGridColumnCount; ++i) Racs->setColumnWidth(i, settings.columns[i].width);
  UpDown1->setValue(settings.remark_font_size);
}

// Settings store columns by screen position: each position asks the header for its logical column
// and stores that column's name and size. Example: if logical column 3 was dragged to the front,
// settings.columns[0] gets column 3's name and width, and ApplySettings later loads the columns in
// that order.
void ContactRegister::CollectSettings() {
  Settings& settings = state_.settings;
  const QHeaderView* header = Racs->horizontalHeader();
  const auto& names = RacsModel->Columns();
  for (int position = 0; position < kGridColumnCount && position < static_cast<int>(names.size()); ++position) {
    const int logical = header->logicalIndex(position);
    settings.columns[position] = {names[logical], header->sectionSize(logical)};
  }
  // Stored as a screen position, which is what MarkOrderingColumn takes back at start.
  settings.ordering_column = header->visualIndex(RacsModel->MarkedColumn());
  settings.remark_font_size = UpDown1->value();
  // A path Windows-1250 cannot hold leaves the previously stored path in the settings.
  if (const auto stored = ToCp1250(QString::fromStdString(state_.database_path))) settings.database_path = *stored;
}

bool ContactRegister::OpenDatabaseAtStart() {
  Settings& settings = state_.settings;
  std::string& path = state_.database_path;
  // The remembered path comes first; the default in the data folder stands in when it is empty or
  // not a regular file.
  path = PathFromSettings(settings.database_path);
  if (!FileExists(path)) path = DefaultDatabasePath(state_.places.data_folder);
  if (!FileExists(path)) {
    // An installed program's default database lies in the user's data folder, not beside the program.
    const QString folder = state_.places.BesideProgram() ? QStringLiteral("a program főkönyvtárából")
                                                         : QStringLiteral("a program adatkönyvtárából");
    state_.dialogs.Uzenet(QStringLiteral("Hiba!"),
                          QStringLiteral("Hiányzik a %1 file %2!\rTipp: telepítse újra a programot!")
                              .arg(QString::fromStdString(path), folder),
                          'H');
    // Without a database file, nothing is opened and the caller ends the start.
    return false;
  }
  // An ordering column out of range in the settings falls back to the first column.
  if (settings.ordering_column < 0 || settings.ordering_column >= kGridColumnCount) settings.ordering_column = 0;
  // Marked before the table is opened, because the opening orders by OrderingFieldName, which
  // reads the marked column.
  MarkOrderingColumn(settings.ordering_column);
  // ReportingFileErrors shows any error naming the file, and the lambda returns false when opening
  // failed.
  const auto open_contacts = [this](const std::string& contacts_path) {
    return ReportingFileErrors(state_.dialogs, contacts_path,
                               [&] { tables_.OpenContacts(contacts_path, OrderingFieldName().toStdString()); });
  };
  if (!open_contacts(path)) {
    // A remembered database that cannot be read gives way to the default one, so
    // that one damaged file cannot keep the program from starting; the file
    // itself is left as it is. When the default cannot be read either, the start ends.
    const std::string fallback = DefaultDatabasePath(state_.places.data_folder);
    // When the remembered path already was the default, that same file is not tried a second time.
    if (path == fallback || !FileExists(fallback) || !open_contacts(fallback)) return false;
    path = fallback;
  }
  ShowDatabaseName();
  return true;
}

void ContactRegister::ShowDatabaseName() {
  status_.database->setText(QStringLiteral("Adatbázis: ") + FileNameOf(state_.database_path));
}

void ContactRegister::OpenSideTables() {
  const QString still_usable = QStringLiteral("(Így is használható a program, de nem működik az összes funkciója).");
  // A problem with an empty error means the file is missing; otherwise its read error is shown.
  // Both kinds of message add that the program stays usable.
  for (const auto& problem : tables_.OpenSideTables(BasePath(state_.database_path))) {
    if (problem.error.empty())
      state_.dialogs.Uzenet(QStringLiteral("Hiba"),
                            QStringLiteral("Hiányzik a(z) %1 file!\r").arg(QString::fromStdString(problem.path)) +
                                still_usable,
                            'H');
    else
      ShowFileError(state_.dialogs, problem.path, problem.error, still_usable);
  }
  // The check also fills highest_numbers_, which new contacts take their number from.
  const SetProblems problems = CheckSet(tables_, state_.database_path, *tables_.T1.Files, &highest_numbers_);
  if (!problems.Empty())
    state_.dialogs.Uzenet(QStringLiteral("Figyelmeztetés"),
                          QString::fromStdString(SetProblemsNotice(problems, state_.database_path)), 'F');
  // Emitted even when side tables were missing or unreadable, after their messages.
  emit SideTablesOpened();
}

void ContactRegister::ShowDamage(const TQhTable& table, const std::string& warning) {
  // A damage record means the table was read only in part. The message then gives the number of
  // records read and where the original copy is, already kept or to be kept before the first save,
  // depending on original_kept.
  const std::optional<TQhDamage> damage = table.Damage();
  QString text = QStringLiteral("A(z) %1 file sérült").arg(QString::fromStdString(table.FilePath()));
  if (damage) {
    const QString kept = damage->original_kept ? QStringLiteral("A file eredeti tartalma megmaradt itt: %1")
                                               : QStringLiteral("A file eredeti tartalmát a program az első mentés "
                                                                "előtt megőrzi itt: %1");
    text += QStringLiteral(": csak az első %1 bejegyzés olvasható be belőle, ezekkel dolgozhat tovább.\r")
                .arg(damage->records_read) +
            kept.arg(QString::fromStdString(damage->original_copy));
  } else {
    text += u'.';
  }
  // The raw warning, converted from Windows-1250, goes into the details.
  state_.dialogs.MessageWithDetails(QApplication::applicationName(), text, FromCp1250(warning), 'F');
}

// ---- looks that follow the state ----

QStringList ContactRegister::OrderingTexts() {
  QStringList texts;
  // One text per contact field, in ContactFields order; field names are read as Latin-1 bytes.
  for (const ContactField& field : ContactFields())
    texts << QStringLiteral("Rendezettség: ") + QString::fromLatin1(field.schema.name.data(), field.schema.name.size());
  return texts;
}

QString ContactRegister::OrderingFieldName() const {
  const int column = RacsModel->MarkedColumn();
  const auto& names = RacsModel->Columns();
  // Falls back to "Nev" when no column is marked (for example -1) or the index lies beyond the
  // model's columns.
  return column >= 0 && column < static_cast<int>(names.size()) ? FromCp1250(names[column]) : QStringLiteral("Nev");
}

void ContactRegister::MarkOrderingColumn(int position) {
  // The header maps the screen position to the logical column the model marks. The status panel
  // then reads, for example, "Rendezettség: Nev", and the search caption "(Nev)".
  RacsModel->SetMarkedColumn(Racs->horizontalHeader()->logicalIndex(position));
  status_.ordering->setText(QStringLiteral("Rendezettség: ") + OrderingFieldName());
  KeresoCim2->setText(QStringLiteral("(") + OrderingFieldName() + QStringLiteral(")"));
}

void ContactRegister::ShowRecordCount() {
  // A closed table counts as zero contacts.
  const int count = tables_.T1.Active() ? tables_.T1.RecordCount() : 0;
  // The counter leaves an empty register blank.
  status_.count->setText(count == 0 ? QString() : CountText(count));
}

void ContactRegister::ApplyPhoneHighlight() {
  const bool highlight = state_.settings.highlight_phones;
  for (QLineEdit* box : {Telefon_edit, Mobil1_edit}) {
    QFont font = box->font();
    font.setBold(highlight);
    box->setFont(font);
    // Built from the application's palette rather than the box's current one, so turning the
    // highlight off brings back the plain colours.
    QPalette look = QApplication::palette(box);
    if (highlight) {
      look.setColor(QPalette::Text, Qt::red);
      look.setColor(QPalette::Base, kPhoneHighlight);
    }
    box->setPalette(look);
  }
}

void ContactRegister::ApplyLinkLook() {
  for (QLineEdit* box : {Email_edit, Web_edit}) {
    QFont font = box->font();
    font.setUnderline(state_.settings.underline_links);
    box->setFont(font);
  }
}

// Any text counts as an address, spaces included.
bool ContactRegister::HasEmailAddress() const { return !Email_edit->text().isEmpty(); }

void ContactRegister::UpDown1Change(int size) {
  // Only the point size changes; the family and style stay.
  QFont font = Megjegyzes->font();
  font.setPointSize(size);
  Megjegyzes->setFont(font);
}

}  // namespace qht
