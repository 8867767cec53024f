// The main window's start: the database set opened at the first activation,
// the messages it gives, and the settings file read at start and written at exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cp1250_input.h"
#include "app/database_tables.h"
#include "app/dataset_model.h"
#include "app/fake_dialogs.h"
#include "app/ini_file.h"
#include "app/program_places.h"
#include "app/shell/fake_shell.h"
#include "app/system_locale.h"
#include "app/tests/test_program_folder.h"
#include "extras/contact_photo.h"
#include "frame/logo_form.h"
#include "frame/main_form.h"
#include "notes/reminder_notes.h"
#include "register/contact_register.h"
#include "tables/file_system.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Every side-file message ends with this note. The leading carriage return is part of the expected
// text, so comparisons here must match it byte for byte.
const QString kSideFileNote = QStringLiteral("\r(Így is használható a program, de nem működik az összes funkciója).");
// Expected texts of the two messages an empty or sample-only database produces; kEmptyDatabaseInfo
// and kImportOffer below wrap them with their titles and kinds.
const QString kEmptyDatabaseText = QStringLiteral("Üres adatbázis. Most importálhatja a meglévő névjegyeit!");
const QString kImportQuestion = QStringLiteral("Importálja a meglévő névjegyeit?");

// Reads the whole file as raw bytes, so carriage returns and non-UTF-8 bytes reach the comparisons
// unchanged.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Truncates or creates the file and writes the bytes as given; an empty string leaves an empty
// file, as the one made for "qht.wav" below.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Makes the contacts of the database at `path` exactly `names`, numbered from 1.
void SetContacts(const std::string& path, const std::vector<std::string>& names) {
  // Opens the table in the contacts role. It deletes the first row until none is left, then
  // appends each name with Azon counting from 1. For {"Kiss Anna", "Nagy Béla"} that gives Azon 1
  // and 2. An empty list saves an empty table.
  TQhTable t1;
  DatabaseTables::OpenInRole(t1, path, TableRole::Contacts);
  while (!t1.IsEmpty()) {
    t1.First();
    t1.Delete();
  }
  int azon = 0;
  for (const std::string& name : names) {
    t1.Append();
    t1.FieldByName("Nev").SetAsString(name);
    t1.FieldByName("Azon").SetAsInteger(++azon);
    t1.Post();
  }
  t1.SaveToFile(path);
}

// One recorded dialog, reduced to what the tests compare. The kind letters seen here are 'H', 'I'
// and 'K'. `details` defaults to empty, so a three-field expectation equals only a call that
// carried no details. The defaulted == compares all four fields.
struct Message {
  QString title;
  QString text;
  char kind;
  QString details = {};
  bool operator==(const Message&) const = default;
};

// GoogleTest uses this overload to print a Message in failure output. The details are printed in
// brackets only when there are any.
void PrintTo(const Message& message, std::ostream* out) {
  *out << message.kind << " \"" << message.title.toStdString() << "\" \"" << message.text.toStdString() << "\"";
  if (!message.details.isEmpty()) *out << " [" << message.details.toStdString() << "]";
}

// A damaged file is told in a Hungarian sentence that names it, the engine's own text behind the details.
void ExpectFileError(const Message& message, const std::string& path, const char* engine_text_start) {
  // Checks three things. The visible text opens with the sentence that names the path. The
  // engine's prefix (such as "T1: ") stays out of that text. The details begin with that prefix.
  EXPECT_TRUE(message.text.startsWith(
      QStringLiteral("A(z) %1 file sérült, nem olvasható be.").arg(QString::fromStdString(path))))
      << message.text.toStdString();
  EXPECT_FALSE(message.text.contains(QString::fromLatin1(engine_text_start))) << message.text.toStdString();
  EXPECT_TRUE(message.details.startsWith(QString::fromLatin1(engine_text_start))) << message.details.toStdString();
}

// The pair always comes in this order, information first, then the confirmation question.
const Message kEmptyDatabaseInfo{QStringLiteral("Információ"), kEmptyDatabaseText, 'I'};
const Message kImportOffer{QStringLiteral("Megerősítés"), kImportQuestion, 'K'};

// Unlike the shared window fixture, this one writes no rows before starting, so each test runs on
// the delivered database unless it changes files itself.
class StartupTest : public testing::Test {
 protected:
  using PlacesOf = ProgramPlaces (*)(const std::string& folder);
  // The test's folder is the program's; by default everything stays beside the program.
  explicit StartupTest(PlacesOf places = ProgramPlaces::Beside) : state_(shell_, dialogs_, places(folder_.Path())) {}

  // Shows the window and waits until its first activation has run.
  void Start() {
    // The window is shown and activated, but activation is not asserted. In the failing starts the
    // window closes during its first activation.
    form_.show();
    QApplication::setActiveWindow(&form_);
    // Waits up to ten seconds for the first activation. The recorded dialog calls are not cleared,
    // so the startup messages remain for Messages().
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_.FirstActivationDone(); }, 10000));
  }

  // Converts every recorded dialog call into a Message. A call of any other kind fails the test
  // through EXPECT but is still returned, so the comparison shows it too.
  std::vector<Message> Messages() const {
    std::vector<Message> messages;
    for (const FakeDialogs::Call& call : dialogs_.calls) {
      EXPECT_TRUE(call.what == QStringLiteral("Uzenet") || call.what == QStringLiteral("MessageWithDetails"))
          << call.what.toStdString();
      messages.push_back({call.title, call.text, call.kind, call.details});
    }
    return messages;
  }

  // The folder path ends with a separator, which is why file names are appended to it directly
  // here and below.
  QString FolderText() const { return QString::fromStdString(folder_.Path()); }
  std::string DatabasePath() const { return folder_.File("Qht_zox.qh"); }
  std::string SettingsPath() const { return folder_.File("QHT.ini"); }
  IniFile WrittenSettings() const { return IniFile::Parse(ReadFile(SettingsPath())); }

  // The look without any settings: a 635 by 700 frame, contacts ordered by Nev, 13 grid columns
  // with Megjegyzes last, and a note size of 9 in both the spin box and the note font.
  void ExpectDefaultLook() {
    EXPECT_EQ(form_.frameGeometry().size(), QSize(635, 700));
    EXPECT_EQ(form_.LablecPanel(1)->text(), QStringLiteral("Rendezettség: Nev"));
    EXPECT_EQ(register_.KeresoCim2->text(), QStringLiteral("(Nev)"));
    EXPECT_EQ(state_.tables.T1.IndexFieldNames(), "Nev");
    ASSERT_EQ(register_.RacsModel->Columns().size(), 13u);
    // logicalIndex maps the last visual position (12) to its model column, so the check holds even
    // if the header has moved columns.
    const int last = register_.Racs->horizontalHeader()->logicalIndex(12);
    EXPECT_EQ(register_.RacsModel->Columns()[last], "Megjegyzes");
    EXPECT_EQ(register_.UpDown1->value(), 9);
    EXPECT_EQ(register_.Megjegyzes->font().pointSize(), 9);
  }

  // Declaration order is initialization order. folder_, dialogs_ and shell_ must exist before
  // state_ is built from them, and form_ before register_ is taken from it.
  TestProgramFolder folder_;
  FakeDialogs dialogs_;
  FakeShell shell_;
  ProgramState state_;
  TMainForm form_{state_};
  ContactRegister& register_ = form_.Register();
};

// An installed program: its data in a folder filled from the program's, its settings in one of their own.
class InstalledStartupTest : public StartupTest {
 protected:
  // The capture-free lambda converts to PlacesOf. Because the folder ends in a separator, data
  // goes to "<folder>data/" and settings to "<folder>config/", and the third place is the folder
  // itself.
  InstalledStartupTest() : StartupTest([](const std::string& folder) {
    return ProgramPlaces{folder + "data/", folder + "config/", folder};
  }) {}
  std::string DataFolder() const { return folder_.Path() + "data/"; }
};

TEST_F(InstalledStartupTest, TheDatabaseOfTheDataFolderOpensAndIsRememberedInTheSettingsFolder) {
  WriteFile(folder_.File("qht.wav"), "");
  // The test requires an empty result from preparing the user folders before the window starts.
  ASSERT_TRUE(PrepareUserFolders(state_.places, *FileSystem::Default()).empty());
  Start();
  EXPECT_EQ(state_.database_path, DataFolder() + "Qht_zox.qh");
  form_.KilepesClick();
  // Nothing is written beside the program; the settings file appears only in the config folder.
  EXPECT_FALSE(fs::exists(SettingsPath()));
  const IniFile written = IniFile::Parse(ReadFile(folder_.Path() + "config/QHT.ini"));
  EXPECT_EQ(written.ReadString("Adatbazis", "Utolso", "(missing)"), DataFolder() + "Qht_zox.qh");
}

TEST_F(InstalledStartupTest, AMissingDatabaseIsNamedInTheDataFolder) {
  fs::remove(DatabasePath());  // not delivered, so not copied
  // The result is not checked here, since the delivered database is absent.
  PrepareUserFolders(state_.places, *FileSystem::Default());
  Start();
  const Message missing{QStringLiteral("Hiba!"),
                        QString::fromStdString(
                            "Hiányzik a " + DataFolder() +
                            "Qht_zox.qh file a program adatkönyvtárából!\rTipp: telepítse újra a programot!"),
                        'H'};
  EXPECT_EQ(Messages(), std::vector<Message>{missing});
}

TEST_F(StartupTest, WithoutTheDatabaseTheSplashShowsThenTheErrorAndTheWindowCloses) {
  fs::remove(DatabasePath());
  // The splash window is made a child of the form and handed to it below through
  // SetSecondaryWindows.
  TLogoForm logo(shell_, &form_, 20);
  std::vector<std::size_t> messages_when_splash_showed;
  // Records how many dialog calls existed each time the splash gets a Show event. Returning false
  // lets the event through unchanged.
  struct SplashWatch : QObject {
    std::function<void()> on_show;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) on_show();
      return false;
    }
  } watch;
  watch.on_show = [&] { messages_when_splash_showed.push_back(dialogs_.calls.size()); };
  logo.installEventFilter(&watch);
  form_.SetSecondaryWindows({.logo = &logo});

  Start();

  // {0} means the splash showed exactly once, and before any message was given.
  EXPECT_EQ(messages_when_splash_showed, std::vector<std::size_t>{0});
  EXPECT_FALSE(logo.isVisible());
  const Message missing{QStringLiteral("Hiba!"),
                        QStringLiteral("Hiányzik a ") + FolderText() +
                            QStringLiteral("Qht_zox.qh file a program főkönyvtárából!\rTipp: telepítse újra a programot!"),
                        'H'};
  EXPECT_EQ(Messages(), std::vector<Message>{missing});
  // After the missing-database error, the window is closed and the contacts table never becomes
  // active.
  EXPECT_FALSE(form_.isVisible());
  EXPECT_FALSE(state_.tables.T1.Active());
}

TEST_F(StartupTest, EachMissingSideFileIsReportedInOrderAndItsControlDisabled) {
  // Removes all three side files, so each one is reported.
  for (const char* side : {"Qht_zox_Foto.qh", "Qht_zox_Csat.qh", "Qht_zox_Pim.qh"}) fs::remove(folder_.File(side));
  Start();
  const QString base = FolderText() + QStringLiteral("Qht_zox");
  const auto missing = [&](const char* suffix) {
    return Message{QStringLiteral("Hiba"), QStringLiteral("Hiányzik a(z) ") + base + suffix + " file!" + kSideFileNote,
                   'H'};
  };
  // The two empty-database messages come first, then one message per missing side file in the
  // order Foto, Csat, Pim.
  EXPECT_EQ(Messages(), (std::vector<Message>{kEmptyDatabaseInfo, kImportOffer, missing("_Foto.qh"),
                                              missing("_Csat.qh"), missing("_Pim.qh")}));
  EXPECT_FALSE(form_.Photo().KepGomb->isEnabled());
  EXPECT_FALSE(form_.TS_f->isEnabled());
  EXPECT_FALSE(form_.TS_e->isEnabled());
  // Their pages cannot even be chosen.
  EXPECT_FALSE(form_.PageControl1->isTabEnabled(form_.PageControl1->indexOf(form_.TS_f)));
  EXPECT_FALSE(form_.PageControl1->isTabEnabled(form_.PageControl1->indexOf(form_.TS_e)));
  EXPECT_TRUE(state_.tables.T1.Active());
  EXPECT_TRUE(form_.isVisible());
}

TEST_F(StartupTest, WithEverySideFileTheirControlsAreEnabled) {
  Start();
  EXPECT_EQ(Messages(), (std::vector<Message>{kEmptyDatabaseInfo, kImportOffer}));
  EXPECT_TRUE(form_.Photo().KepGomb->isEnabled());
  EXPECT_TRUE(form_.TS_f->isEnabled());
  EXPECT_TRUE(form_.TS_e->isEnabled());
}

TEST_F(StartupTest, ADamagedSideFileIsReportedAndTheStartGoesOn) {
  // Only the photo side file is damaged, so its error comes third, after the two empty-database
  // messages.
  WriteFile(folder_.File("Qht_zox_Foto.qh"), "this is no table at all");
  Start();
  const std::vector<Message> messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].title, QStringLiteral("Hiba"));
  ExpectFileError(messages[2], folder_.File("Qht_zox_Foto.qh"), "K1: ");
  EXPECT_TRUE(messages[2].text.endsWith(kSideFileNote)) << messages[2].text.toStdString();
  EXPECT_EQ(messages[2].kind, 'H');
  // Only the photo button is disabled; both tab pages stay usable, the name-day panel still shows,
  // and the count shows the delivered database's single contact.
  EXPECT_FALSE(form_.Photo().KepGomb->isEnabled());
  EXPECT_TRUE(form_.TS_f->isEnabled());
  EXPECT_TRUE(form_.TS_e->isEnabled());
  EXPECT_FALSE(form_.Notes().NevNapPanel->isHidden());
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("1"));
}

TEST_F(StartupTest, ADamagedNameDayTableIsReportedAndOnlyItsPanelIsMissing) {
  // A damaged name-day table hides only its panel; the reminders page stays enabled.
  WriteFile(folder_.File("nn.qh"), "this is no table at all");
  Start();
  const std::vector<Message> messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  ExpectFileError(messages[2], folder_.File("nn.qh"), "NN1: ");
  EXPECT_EQ(messages[2].kind, 'H');
  EXPECT_TRUE(form_.Notes().NevNapPanel->isHidden());
  EXPECT_TRUE(form_.TS_e->isEnabled());
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("1"));
}

TEST_F(StartupTest, AnUnreadableContactsFileIsReportedAndTheProgramEnds) {
  // With the contacts file unreadable, only its error is given, before any empty-database message,
  // and the window closes.
  WriteFile(DatabasePath(), "this is no table at all");
  Start();
  const std::vector<Message> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, QStringLiteral("Hiba"));
  ExpectFileError(messages[0], DatabasePath(), "T1: ");
  EXPECT_EQ(messages[0].kind, 'H');
  EXPECT_FALSE(form_.isVisible());
  // The damaged file is left byte for byte as it was.
  EXPECT_EQ(ReadFile(DatabasePath()), "this is no table at all");
}

TEST_F(StartupTest, AnUnreadableRememberedDatabaseGivesWayToTheDefaultOne) {
  const std::string damaged = folder_.File("Serult.qh");
  WriteFile(damaged, "this is no table at all");
  // The settings file points at the damaged database, with CR LF line ends.
  WriteFile(folder_.File("QHT.ini"), "[Adatbazis]\r\nUtolso=" + damaged + "\r\n");
  Start();
  const std::vector<Message> messages = Messages();
  ASSERT_GE(messages.size(), 1u);
  // The damaged remembered database is reported first; then the default one opens and the window
  // stays visible.
  ExpectFileError(messages[0], damaged, "T1: ");
  EXPECT_TRUE(form_.isVisible());
  EXPECT_EQ(state_.database_path, DatabasePath());
  // The damaged file is still untouched after the default opened.
  EXPECT_EQ(ReadFile(damaged), "this is no table at all");
}

// `contacts` becomes the whole table before start; `offered` says whether the two import messages
// are expected.
struct ImportOfferCase {
  const char* what;
  std::vector<std::string> contacts;
  bool offered;
};

void PrintTo(const ImportOfferCase& offer_case, std::ostream* out) { *out << offer_case.what; }

class ImportOfferTest : public StartupTest, public testing::WithParamInterface<ImportOfferCase> {};

TEST_P(ImportOfferTest, AnEmptyOrSampleOnlyDatabaseOffersTheImport) {
  // Replaces the delivered contacts before start, so each case sees exactly its own rows.
  SetContacts(DatabasePath(), GetParam().contacts);
  Start();
  const std::vector<Message> offer = {kEmptyDatabaseInfo, kImportOffer};
  // Per the cases below, the sample name counts even with surrounding spaces but not in another
  // letter case. Any other contact, alone or beside the sample, suppresses the offer.
  EXPECT_EQ(Messages(), GetParam().offered ? offer : std::vector<Message>{});
  // Answering No (the fake's answer) leaves the database open as it was.
  EXPECT_TRUE(state_.tables.T1.Active());
  // The row count equals the number of names written, so the startup neither added nor removed
  // rows.
  EXPECT_EQ(state_.tables.T1.RecordCount(), static_cast<int>(GetParam().contacts.size()));
}

// Each case's `what` becomes the test name, so it must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ImportOfferTest,
    testing::Values(ImportOfferCase{"NoContact", {}, true}, ImportOfferCase{"TheSample", {"Minta Elek"}, true},
                    ImportOfferCase{"TheSampleInSpaces", {"   Minta Elek  "}, true},
                    ImportOfferCase{"TheSampleAndAnother", {"Minta Elek", "Kiss Anna"}, false},
                    ImportOfferCase{"AnotherOnly", {"Kiss Anna"}, false},
                    ImportOfferCase{"TheSampleInOtherCase", {"minta elek"}, false}),
    [](const testing::TestParamInfo<ImportOfferCase>& info) { return std::string(info.param.what); });

// `panel_shown` is expected only when both files are present, as the cases below list.
struct NameDayCase {
  const char* what;
  bool reminders;
  bool name_days;
  bool panel_shown;
};

void PrintTo(const NameDayCase& name_day_case, std::ostream* out) { *out << name_day_case.what; }

class NameDayPanelTest : public StartupTest, public testing::WithParamInterface<NameDayCase> {};

TEST_P(NameDayPanelTest, TheNameDaysShowOnlyWithTheReminderTable) {
  // Removing the reminder file also removes the name-day panel, even though "nn.qh" is still
  // there.
  if (!GetParam().reminders) fs::remove(folder_.File("Qht_zox_Pim.qh"));
  if (!GetParam().name_days) fs::remove(folder_.File("nn.qh"));
  Start();
  EXPECT_EQ(form_.Notes().NevNapPanel->isHidden(), !GetParam().panel_shown);
  // The name-day table is active exactly when its panel shows.
  EXPECT_EQ(state_.tables.NN1.Active(), GetParam().panel_shown);
  EXPECT_EQ(form_.TS_e->isEnabled(), GetParam().reminders);
  // Only the missing reminder file is reported; a missing "nn.qh" is silent.
  EXPECT_EQ(Messages().size(), GetParam().reminders ? 2u : 3u);
}

// Both files present shows the panel; either one missing hides it.
INSTANTIATE_TEST_SUITE_P(Files, NameDayPanelTest,
                         testing::Values(NameDayCase{"BothPresent", true, true, true},
                                         NameDayCase{"NoReminderTable", false, true, false},
                                         NameDayCase{"NoNameDayTable", true, false, false}),
                         [](const testing::TestParamInfo<NameDayCase>& info) { return std::string(info.param.what); });

// Without a settings file, the footer names the default database and the first visual grid column
// is 200 wide.
TEST_F(StartupTest, WithoutASettingsFileTheDefaultsHold) {
  Start();
  ExpectDefaultLook();
  EXPECT_EQ(form_.LablecPanel(2)->text(), QStringLiteral("Adatbázis: Qht_zox.qh"));
  EXPECT_EQ(register_.Racs->columnWidth(register_.Racs->horizontalHeader()->logicalIndex(0)), 200);
}

// Writes values far beyond any screen and a note size of 1000.
TEST_F(StartupTest, SizesOutOfRangeAreBroughtOntoTheScreen) {
  IniFile file;
  file.WriteInteger("Ablak", "Magassag", 99999);
  file.WriteInteger("Ablak", "Szelesseg", 99999);
  file.WriteInteger("Egyeb", "Megjegyzes", 1000);
  WriteFile(SettingsPath(), file.Serialize());
  Start();
  const QRect available = form_.screen()->availableGeometry();
  // The frame is moved or shrunk until it fits the screen's available area.
  EXPECT_TRUE(available.contains(form_.frameGeometry())) << form_.frameGeometry().height();
  // A note size of 1000 ends up as 20, the largest size the tests see accepted.
  EXPECT_EQ(register_.UpDown1->value(), 20);
  EXPECT_EQ(register_.Megjegyzes->font().pointSize(), 20);
}

TEST_F(StartupTest, AGarbledSettingsFileGivesTheDefaultsWithoutAMessage) {
  std::string garbage = "\x01\xff[Racs\r\nIndexP==7\0\0=\r\n[]\n\xfe\xfd=[Ablak]\nMagassag\n";
  // The length is given explicitly, so the embedded NUL and the bytes after it are written too.
  garbage.append(std::string("\0\x80\x9c\n[Ablak\n", 12));
  // Adds 512 varied bytes: i = 0 gives 7, i = 1 gives 158. Since 151 is odd, the first 256 steps
  // give every byte value once, and the next 256 repeat them.
  for (int i = 0; i < 512; ++i) garbage.push_back(static_cast<char>((i * 151 + 7) % 256));
  WriteFile(SettingsPath(), garbage);
  Start();
  // A garbled file gives no message of its own; only the usual empty-database pair appears.
  EXPECT_EQ(Messages(), (std::vector<Message>{kEmptyDatabaseInfo, kImportOffer}));
  ExpectDefaultLook();
}

// A settings file in which every group of keys differs from its default.
IniFile NonDefaultSettings(const std::string& database_path) {
  // Decimals are written with the system locale's separator, so they read back as the program
  // expects them.
  const char separator = DecimalSeparatorOf(QLocale::system());
  IniFile file;
  file.WriteString("Adatbazis", "Utolso", database_path);
  const char* columns[13] = {"Ceg", "Titulus", "Nev", "Telefon", "Mobil1", "Mobil2", "Fax",
                             "Email", "Orszag", "Irsz", "Helyseg", "Utca", "Web"};
  for (int i = 0; i < 13; ++i) {
    file.WriteString("Racs", "Poz" + std::to_string(i), columns[i]);
    // Column widths run from 60 to 144 (60 + 7 × 12), each different from the defaults.
    file.WriteInteger("Racs", "Szelesseg" + std::to_string(i), 60 + 7 * i);
  }
  // IndexP 4 selects columns[4], "Mobil1", which the test below expects as the order.
  file.WriteInteger("Racs", "IndexP", 4);
  file.WriteInteger("Ablak", "Magassag", 720);
  file.WriteInteger("Ablak", "Szelesseg", 660);
  file.WriteString("Tulajdonos", "Nev", "Kov\xE1" "cs \xC9va");      // Kovács Éva
  file.WriteString("Tulajdonos", "Adoszam", "12345678-1-42");
  file.WriteString("Tulajdonos", "Cim", "Gy\xF5r, F\xF5 t\xE9r 1.");  // Győr, Fő tér 1.
  // False here is expected to show as an e-mail box without underline.
  file.WriteBool("Ablak", "Alahuzas", false);
  file.WriteBool("Emlekezteto", "Riasztas", true);
  file.WriteString("Emlekezteto", "Hang", "/home/eva/cseng\xF5.wav");
  file.WriteBool("Altalanos", "AutoStart", true);
  file.WriteBool("Altalanos", "TelKiemel", true);
  file.WriteDecimal("EtikettC", "Oldal - Felso m. mm", 12.5, separator);
  file.WriteDecimal("EtikettC", "Oldal - Bal m. mm", 6.25, separator);
  file.WriteDecimal("EtikettC", "Oldal - Jobb m. mm", 8.5, separator);
  file.WriteDecimal("EtikettC", "Oldal - Also m. mm", 14.75, separator);
  const char* fonts[5] = {"Times New Roman", "DejaVu Sans", "Liberation Serif", "Courier New", "Verdana"};
  // Five label rows with eight keys each, 40 keys in all.
  for (int n = 1; n <= 5; ++n) {
    const std::string row = "Sor" + std::to_string(n) + " - ";
    file.WriteInteger("EtikettC", row + "Mezo1", 15 - n);
    file.WriteInteger("EtikettC", row + "Elvalaszto" + std::to_string(n), n % 4);
    file.WriteInteger("EtikettC", row + "Mezo2", n + 1);
    // Orientation is 2 for rows 1 and 4 and 0 for the rest.
    file.WriteInteger("EtikettC", row + "Tajolas", n % 3 == 1 ? 2 : 0);
    file.WriteString("EtikettC", row + "BetuNev", fonts[n - 1]);
    file.WriteInteger("EtikettC", row + "BetuMeret", 9 + n);
    file.WriteInteger("EtikettC", row + "BetuStilus", n % 4);
    // The values are 237, 236, 0, 234 and 233 for rows 1 to 5.
    file.WriteInteger("EtikettC", row + "Alapkeszlet", n == 3 ? 0 : 238 - n);
  }
  file.WriteDecimal("EtikettC", "Magassag mm", 40.5, separator);
  file.WriteDecimal("EtikettC", "Terkoz mm", 2.5, separator);
  file.WriteInteger("EtikettC", "Oszlopok", 2);
  file.WriteDecimal("EtikettC", "Sor m. mm", 6.1, separator);
  file.WriteInteger("Egyeb", "Megjegyzes", 12);
  return file;
}

TEST_F(StartupTest, EveryKeyOfTheSettingsFileSurvivesARun) {
  // The remembered database: a copy of the delivered set under another name.
  for (const char* suffix : {"", "_Foto", "_Csat", "_Pim"})
    fs::copy_file(folder_.File(std::string("Qht_zox") + suffix + ".qh"),
                  folder_.File(std::string("Ugyfelek") + suffix + ".qh"));
  const std::string remembered = folder_.File("Ugyfelek.qh");
  SetContacts(remembered, {"Kiss Anna", "Nagy Béla"});
  const IniFile written = NonDefaultSettings(remembered);
  WriteFile(SettingsPath(), written.Serialize());

  // Starting must apply every setting: the database, size, order, note size and underline checked
  // below.
  Start();
  EXPECT_EQ(state_.database_path, remembered);
  EXPECT_EQ(form_.LablecPanel(2)->text(), QStringLiteral("Adatbázis: Ugyfelek.qh"));
  EXPECT_EQ(form_.frameGeometry().size(), QSize(660, 720));
  EXPECT_EQ(state_.tables.T1.IndexFieldNames(), "Mobil1");
  EXPECT_EQ(form_.LablecPanel(1)->text(), QStringLiteral("Rendezettség: Mobil1"));
  EXPECT_EQ(register_.KeresoCim2->text(), QStringLiteral("(Mobil1)"));
  EXPECT_EQ(register_.UpDown1->value(), 12);
  EXPECT_FALSE(register_.Email_edit->font().underline());
  // Exiting writes the settings file, which is then read back.
  form_.KilepesClick();
  ASSERT_FALSE(form_.isVisible());

  const IniFile read_back = WrittenSettings();
  int keys = 0;
  // Every key written must come back with the same string value, whether or not the program uses
  // it.
  for (const IniFile::Section& section : written.Sections())
    for (const IniFile::Entry& entry : section.entries) {
      ++keys;
      EXPECT_EQ(read_back.ReadString(section.name, entry.key, "(missing)"), entry.value)
          << "[" << section.name << "] " << entry.key;
    }
  // The count follows the write order: 1 database, 26 grid, 1 index, 2 size, 3 owner, 1 underline,
  // 2 reminder, 2 general, 4 margins, 40 label rows, 4 label layout and 1 note size, 87 keys in
  // all.
  EXPECT_EQ(keys, 1 + 26 + 1 + 2 + 3 + 1 + 2 + 2 + 4 + 40 + 4 + 1);
}

TEST_F(StartupTest, TheRememberedDatabaseIsKeptWhenTheOpenOneIsGoneAtExit) {
  IniFile settings;
  // The existing comment notes the file was never created; the default database opens.
  const std::string remembered = folder_.File("Regi.qh");  // gone: the default opens instead
  settings.WriteString("Adatbazis", "Utolso", remembered);
  WriteFile(SettingsPath(), settings.Serialize());
  Start();
  ASSERT_EQ(state_.database_path, DatabasePath());
  // The open database is removed before exit, so the remembered path is what gets written back.
  fs::remove(DatabasePath());
  form_.KilepesClick();
  EXPECT_EQ(WrittenSettings().ReadString("Adatbazis", "Utolso", "(missing)"), remembered);
}

TEST_F(StartupTest, TheOpenDatabaseIsRememberedAtExit) {
  Start();
  form_.KilepesClick();
  // With no settings file, the default database's full path is written at exit.
  EXPECT_EQ(WrittenSettings().ReadString("Adatbazis", "Utolso", "(missing)"), DatabasePath());
}

TEST_F(StartupTest, TheRecordCountGroupsItsDigitsWithTheLocalesSeparator) {
  std::vector<std::string> names;
  // 1234 contacts give a count that needs a group separator, shown as "1", separator, "234".
  for (int i = 1; i <= 1234; ++i) names.push_back("Teszt " + std::to_string(i));
  SetContacts(DatabasePath(), names);
  Start();
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("1") + QLocale::system().groupSeparator() + "234");
}

TEST_F(StartupTest, NoContactsShowAnEmptyCount) {
  SetContacts(DatabasePath(), {});
  Start();
  // Zero contacts show as an empty count, not "0".
  EXPECT_EQ(form_.OsszRecPanel->text(), QString());
}

// Highlighted means bold, red text on a (192, 220, 192) background; plain means the application
// palette for that box. Fax is never bold either way.
void ExpectPhoneLook(const ContactRegister& form, bool highlighted) {
  for (const QLineEdit* box : {form.Telefon_edit, form.Mobil1_edit}) {
    const QPalette plain = QApplication::palette(box);
    EXPECT_EQ(box->font().bold(), highlighted) << box->objectName().toStdString();
    EXPECT_EQ(box->palette().color(QPalette::Text), highlighted ? QColor(Qt::red) : plain.color(QPalette::Text));
    EXPECT_EQ(box->palette().color(QPalette::Base),
              highlighted ? QColor(192, 220, 192) : plain.color(QPalette::Base));
  }
  EXPECT_FALSE(form.Fax_edit->font().bold());
}

TEST_F(StartupTest, PhonesAreHighlightedOnActivationWhenTheSettingSaysSo) {
  IniFile settings;
  settings.WriteBool("Altalanos", "TelKiemel", true);
  WriteFile(SettingsPath(), settings.Serialize());
  Start();
  ExpectPhoneLook(register_, true);
  // A later activation follows a changed setting.
  state_.settings.highlight_phones = false;
  // Clearing and restoring the active window triggers a fresh activation, which re-reads the
  // setting.
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(&form_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  ExpectPhoneLook(register_, false);
}

// Without a settings file, the phone boxes stay plain.
TEST_F(StartupTest, PhonesArePlainWithoutTheSetting) {
  Start();
  ExpectPhoneLook(register_, false);
}

}  // namespace
}  // namespace qht
