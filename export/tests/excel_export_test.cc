/*
 * Drives the Excel export through the main window the way a user would. Each test starts the
 * register with contacts and triggers the menu command, then reads back the workbook's cells and
 * the dialogs the recorder caught. The tests cover the success message, the overwrite question, a
 * file that cannot be removed or created, the command being off during an edit, and the progress
 * dialog. They also cover the worksheet row limit, the newer format's save dialog, and the refusal
 * to overwrite a database table.
 */
#include <QAction>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "app/system_locale.h"
#include "export/excel_export.h"
#include "export/workbook/test_records.h"
#include "frame/tests/main_window_test.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Names with accented letters, so the written names are checked through the code page.
const std::vector<Row> kContacts = {
    {{"Nev", "Nagy Péter"}, {"Helyseg", "Pécs"}, {"Azon", "1"}},
    {{"Nev", "Kőszegi Győző"}, {"Helyseg", "Győr"}, {"Azon", "2"}},
    {{"Nev", "Ács Ödön"}, {"Helyseg", "Abony"}, {"Azon", "7"}},
};

// Shows of progress dialogs, seen by the application as they happen.
struct ProgressShows : QObject {
  // Counts only Show events of progress dialogs and returns false, so every event still reaches
  // its target.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) != nullptr) ++count;
    return false;
  }
  int count = 0;
};

// Fails every removal and passes every other call to the default file system, so an existing
// workbook cannot be deleted.
class RefusingRemoval : public FileSystemWrapper {
 public:
  RefusingRemoval() : FileSystemWrapper(*FileSystem::Default()) {}
  FsStatus RemoveFile(const std::string& path) override {
    return FsStatus::Failure("Cannot remove file", path, "Device or resource busy");
  }
};

class ExcelExportTest : public MainWindowTest {
 protected:
  std::string Workbook() const { return folder_.File("Qht_zox.xls"); }
  QString WorkbookName() const { return QString::fromStdString(Workbook()); }

  void Export() { form_.Commands().ExcelExportMenu->trigger(); }

  std::vector<BiffCell> WrittenCells() const { return CellsOf(ReadBiffRecords(ReadFileBytes(Workbook()))); }
  // The names of the written rows after the header, in the order written.
  std::vector<std::string> WrittenNames() const {
    std::vector<std::string> names;
    for (const BiffCell& cell : WrittenCells())
      if (cell.row > 0 && cell.column == 0) names.push_back(Cp1250ToUtf8(cell.text));
    return names;
  }
  // The lines are split by CR alone, and the count comes from CountText, so it is written the way
  // the application writes it.
  QString SuccessText(int rows) const {
    return QStringLiteral("Excel export sikerült.\r(%1)\r%2 sor.").arg(WorkbookName(), CountText(rows));
  }
  // The register's current order, read row by row from the in-memory table T1, which the export
  // must follow.
  std::vector<std::string> NamesInOrder() const {
    const TQhTable& t1 = state_.tables.T1;
    std::vector<std::string> names;
    constexpr std::size_t kNev = 0;  // the first field of a contact
    for (int row = 0; row < t1.RecordCount(); ++row) names.push_back(Cp1250ToUtf8(t1.TextAt(row, kNev)));
    return names;
  }

  // An existing workbook with short, known content, so a test can see whether it was left
  // untouched.
  void PutOldWorkbook() { std::ofstream(Workbook(), std::ios::binary) << "régi"; }
};

TEST_F(ExcelExportTest, TheCommandWritesTheRegisterInItsOrderAndLeavesTheLastContactShown) {
  Start(kContacts);
  const std::vector<std::string> in_order = NamesInOrder();
  Export();
  EXPECT_EQ(WrittenNames(), in_order);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Információ"));
  EXPECT_EQ(dialogs_.calls[0].text, SuccessText(3));
  EXPECT_EQ(dialogs_.calls[0].kind, 'I');
  // After the walk the last contact is current, both in the table and in the edit box bound to it.
  EXPECT_EQ(Current("Nev"), in_order.back());
  EXPECT_EQ(register_.Nev_edit->text().toStdString(), in_order.back());
}

TEST_F(ExcelExportTest, AnEmptyRegisterGivesTheFieldNamesAndZeroRows) {
  Start({});
  Export();
  EXPECT_EQ(WrittenCells().size(), 15u);
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")), QStringList{SuccessText(0)});
}

TEST_F(ExcelExportTest, ADeclinedExportKeepsTheFileAndAConfirmedOneHoldsOnlyItsOwnCells) {
  PutOldWorkbook();
  Start(kContacts);
  const QString question =
      QStringLiteral("Már létező file! (%1)\rFelülírja a létező file-t?").arg(WorkbookName());

  // The first answer declines: the old file keeps its bytes, and the question is the only dialog
  // shown.
  dialogs_.yes_answers = {false};
  Export();
  EXPECT_EQ(ReadFileBytes(Workbook()), "régi");
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Figyelmeztetés"));
  EXPECT_EQ(dialogs_.calls[0].text, question);
  EXPECT_EQ(dialogs_.calls[0].kind, 'K');

  dialogs_.calls.clear();
  dialogs_.yes_answers = {true};
  Export();
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")), (QStringList{question, SuccessText(3)}));
  // The header and three contacts, 15 cells each; nothing of the old bytes remains.
  EXPECT_EQ(WrittenCells().size(), 15u * 4u);
}

TEST_F(ExcelExportTest, AFileThatCannotBeDeletedIsToldAndKept) {
  PutOldWorkbook();
  Start(kContacts);
  RefusingRemoval refusing;
  // The export's file system is swapped for one that refuses removal, so the confirmed overwrite
  // fails at the delete.
  form_.Export().Files = &refusing;
  dialogs_.yes_answers = {true};
  Export();
  EXPECT_EQ(ReadFileBytes(Workbook()), "régi");
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[1].title, QStringLiteral("Hiba"));
  EXPECT_EQ(dialogs_.calls[1].text, QStringLiteral("Nem lehet törölni a file-t! -- Használatban van?"));
  EXPECT_EQ(dialogs_.calls[1].kind, 'H');
}

TEST_F(ExcelExportTest, AFileThatCannotBeMadeIsNamedAndItsCellsAreDropped) {
  Start(kContacts);
  // The name leads into a folder that is not there.
  fs::create_symlink(folder_.File("nincs ilyen mappa/Qht_zox.xls"), Workbook());
  Export();
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Hiba"));
  EXPECT_EQ(dialogs_.calls[0].text, QStringLiteral("A(z) %1 file nem írható: a mappája nem található.").arg(WorkbookName()));
  EXPECT_EQ(dialogs_.calls[0].kind, 'H');

  // With the link gone, a second export writes exactly its own 60 cells; nothing queued by the
  // failed run is left behind.
  fs::remove(Workbook());
  dialogs_.calls.clear();
  Export();
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")), QStringList{SuccessText(3)});
  EXPECT_EQ(WrittenCells().size(), 15u * 4u);
}

TEST_F(ExcelExportTest, WhileAContactIsEditedTheCommandIsOff) {
  Start(kContacts);
  // Editing turns the command off, and calling the click handler directly must still do nothing.
  register_.ModositasGomb->click();
  EXPECT_FALSE(form_.Commands().ExcelExportMenu->isEnabled());
  form_.Export().ExcelExportClick();
  EXPECT_FALSE(fs::exists(Workbook()));
  EXPECT_TRUE(register_.Editing());

  register_.MegsemGomb->click();
  EXPECT_TRUE(form_.Commands().ExcelExportMenu->isEnabled());
}

TEST_F(ExcelExportTest, ALargeRegisterShowsHowFarTheExportGot) {
  std::vector<Row> contacts;
  for (int azon = 1; azon <= ExcelExport::kProgressFromRecords; ++azon)
    contacts.push_back({{"Nev", "Névjegy " + std::to_string(azon)}, {"Azon", std::to_string(azon)}});
  Start(contacts);
  ProgressShows shows;
  // The filter sits on the application, so it sees the dialog even though the test holds no
  // pointer to it.
  qApp->installEventFilter(&shows);
  Export();
  qApp->removeEventFilter(&shows);
  EXPECT_EQ(shows.count, 1);
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")), QStringList{SuccessText(ExcelExport::kProgressFromRecords)});
  EXPECT_EQ(WrittenCells().size(), 15u * (ExcelExport::kProgressFromRecords + 1u));
}

TEST_F(ExcelExportTest, MoreRecordsThanAWorksheetHoldsAreRefusedBeforeAnythingIsWritten) {
  Start(kContacts);
  TQhTable table;
  table.FieldDefs = {{"Azon", TFieldType::ftInteger}};
  table.Open();
  // With kMaxRows records no row is left for the header, so nothing is written and the message
  // gives the limit, one below the count.
  for (int azon = 1; azon <= TXLSfile::kMaxRows; ++azon) table.AppendRecord({std::to_string(azon)});
  form_.Export().ExportToExcel(table, Workbook());
  EXPECT_FALSE(fs::exists(Workbook()));
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")),
            QStringList{QStringLiteral("Egy Excel munkalapra legfeljebb %1 névjegy fér, ebben az adatbázisban "
                                       "%2 van.\rAz Excel export nem készült el.")
                            .arg(CountText(65535), CountText(65536))});
}

TEST_F(ExcelExportTest, TheModernWorkbookGoesWhereChosenButNeverOverATable) {
  Start(kContacts);
  const std::string chosen = folder_.File("ugyfelek.xlsx");
  // The first name chosen is the database itself, which is refused; the second is taken.
  dialogs_.file_names = {QString::fromStdString(Database()), QString::fromStdString(chosen)};
  form_.Commands().XlsxExportMenu->trigger();
  EXPECT_EQ(dialogs_.last_file_request.file_name, QStringLiteral("Qht_zox.xlsx"));
  EXPECT_EQ(ReadFileBytes(chosen).substr(0, 2), "PK");  // a zip container
  const QStringList said = Asked(QStringLiteral("Uzenet"));
  ASSERT_EQ(said.size(), 2);
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("A(z) %1 file egy adatbázis táblája").arg(QString::fromStdString(Database()))));
  EXPECT_EQ(said[1], QStringLiteral("Excel export sikerült.\r(%1)\r3 sor.").arg(QString::fromStdString(chosen)));
  // The refused first choice left the contacts on disk untouched.
  EXPECT_EQ(ContactsOnDisk().size(), 3u);
}

TEST_F(ExcelExportTest, TheOlderWorkbookIsNotWrittenOverATableOfItsName) {
  Start(kContacts);
  // A table that happens to have the workbook's name.
  fs::copy_file(Database(), Workbook());
  const std::string table = ReadFileBytes(Workbook());
  Export();
  EXPECT_EQ(ReadFileBytes(Workbook()), table);
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")),
            QStringList{QStringLiteral("A(z) %1 file egy adatbázis táblája: az export felülírná, és az adatok "
                                       "elvesznének.").arg(WorkbookName())});
}

}  // namespace
}  // namespace qht
