// The label window as the user meets it: opened from the menu or with F11,
// counts typed into the list, the list ordered by its titles, and the print
// run up to the preview.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "app/output_guard.h"
#include "printing/label_work_tables.h"
#include "printing/selection_model.h"
#include "printing/tests/print_windows.h"

namespace qht {
namespace {

// In the register's order by name: Kiss Anna, Kovács Béla, Nagy Péter, Zöld Ede.
const std::vector<Row> kContacts = {
    {{"Nev", "Nagy Péter"}, {"Ceg", "Alfa Kft."}, {"Helyseg", "Pécs"}, {"Irsz", "7621"}, {"Azon", "1"}},
    {{"Nev", "Kovács Béla"}, {"Helyseg", "Budapest"}, {"Azon", "2"}},
    {{"Nev", "Zöld Ede"}, {"Helyseg", "Abony"}, {"Azon", "7"}},
    {{"Nev", "Kiss Anna"}, {"Helyseg", "Gyula"}, {"Azon", "3"}},
};

// Drives the label window through the program's main window and dialogs set up by
// PrintWindowsTest.
class LabelWindowTest : public PrintWindowsTest {
 protected:
  QStringList ListColumn(const char* field) {
    QStringList texts;
    // The field's column index in the selection list. Every row's text is read by index and
    // decoded with FromCp1250.
    const std::size_t index = labels_->NyTemp.FieldByName(field).Index();
    for (int row = 0; row < labels_->NyTemp.RecordCount(); ++row)
      texts << FromCp1250(labels_->NyTemp.TextAt(row, index));
    return texts;
  }
  // Writes and posts each count in turn from the first record. Records beyond the counts keep
  // theirs. The list ends back on its first record.
  void SetCounts(const std::vector<int>& counts) {
    TQhTable& list = labels_->NyTemp;
    list.First();
    for (int count : counts) {
      list.Edit();
      list.FieldByName("DARAB").SetAsInteger(count);
      list.Post();
      list.Next();
    }
    list.First();
  }
  // Types into the list as the keyboard would: the first key opens the count's box.
  void TypeIntoList(int row, const QString& text) {
    labels_->Ny_Valaszt->setFocus();
    // Focus and the current cell are set first, so the first character opens the count's editor.
    // The later characters go to that editor, which then has focus.
    labels_->Ny_Valaszt->setCurrentIndex(labels_->Ny_ValasztModel->index(row, SelectionModel::kCountColumn));
    for (const QChar character : text) TypeText(QApplication::focusWidget(), character);
  }
  void OpenLabelWindow(const std::function<void()>& body) {
    // The first function opens the window; the second runs while it is modal.
    WhileModal([&] { form_.EtikettClick(); }, [&](QWidget* modal) {
      ASSERT_EQ(modal, labels_);
      body();
    });
  }
  // The names on the labels of the print run the preview shows, blank positions as " ".
  QStringList PrintRun(bool answer) {
    QStringList names;
    // The answer is queued before the click, for the question that comes before the preview.
    dialogs_.yes_answers.push_back(answer);
    WhileModal([&] { labels_->Msn_Ny->click(); }, [&](QWidget* modal) {
      ASSERT_NE(qobject_cast<QPrintPreviewDialog*>(modal), nullptr);
      for (const LabelLines& lines : LabelsOf(labels_->Temp)) names << FromCp1250(lines[1]);
    });
    return names;
  }
};

TEST_F(LabelWindowTest, F11OpensTheListWithTheCurrentContactCountedOnce) {
  Start(kContacts);
  // Makes Zöld Ede the current contact before F11 is pressed from the register's grid.
  state_.tables.T1.Locate("Azon", "7", 0);
  register_.Racs->setFocus();
  WhileModal([&] { Press(Qt::Key_F11); }, [&](QWidget* modal) {
    ASSERT_EQ(modal, labels_);
    EXPECT_EQ(labels_->windowTitle(), QStringLiteral("Etikett nyomtatás"));
    // The list is ordered by name, so Zöld Ede is the fourth row and the only one counted.
    EXPECT_EQ(ListColumn("DARAB"), QStringList({"0", "0", "0", "1"}));
    EXPECT_EQ(ListColumn("SORSZAM"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(ListColumn("MEZO2"), QStringList({"Kiss Anna", "Kovács Béla", "Nagy Péter", "Zöld Ede"}));
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("1"));
    EXPECT_EQ(PrintRun(true), QStringList({"Zöld Ede"}));
  });
  EXPECT_EQ(Asked("Uzenet").front(), QStringLiteral("Az aktuális névjegy nyomtatásra jelölve!"));
  // The print mark is back to 0 once the run has ended.
  EXPECT_EQ(state_.print_mark, 0);
  // Building the list walked the contacts to their last.
  EXPECT_EQ(Current("Nev"), "Zöld Ede");

  // Opened from the menu, no contact is counted.
  OpenLabelWindow([&] {
    EXPECT_EQ(ListColumn("DARAB"), QStringList({"0", "0", "0", "0"}));
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("0"));
  });
}

TEST_F(LabelWindowTest, APrintRunAsksThenPreviewsBlanksAndCopiesInTheListsOrder) {
  Start(kContacts);
  struct Case {
    int first;
    std::vector<int> counts;
    std::optional<bool> answer;  // to the question, when it is asked
    QString title;
    QString said;
    QStringList printed;
  };
  // Second case: first place 3 means two blank labels. The counts 1, 0, −2, 1 print Kiss Anna and
  // Zöld Ede, since a negative count prints none. Last case: no positive count gives the warning
  // and asks nothing.
  const Case cases[] = {
      {1, {0, 3, 0, 0}, true, "Megerősítés", "Indulhat 3 db. cimke nyomtatása?",
       {"Kovács Béla", "Kovács Béla", "Kovács Béla"}},
      {3, {1, 0, -2, 1}, true, "Megerősítés", "Indulhat 2 db. cimke nyomtatása?", {" ", " ", "Kiss Anna", "Zöld Ede"}},
      {1, {0, 0, 1, 0}, false, "Megerősítés", "Indulhat 1 db. cimke nyomtatása?", {}},
      {22, {0, -1, 0, 0}, std::nullopt, "Figyelmeztetés", "Nem választott ki semmit!", {}},
  };
  OpenLabelWindow([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.said.toStdString());
      SetCounts(c.counts);
      labels_->UresCimke->setValue(c.first);
      dialogs_.calls.clear();
      // Only a yes answer reaches the preview. After a no, or when nothing is asked, the click
      // returns without a modal window.
      if (c.answer == true) {
        EXPECT_EQ(PrintRun(true), c.printed);
      } else {
        if (c.answer) dialogs_.yes_answers.push_back(*c.answer);
        labels_->Msn_Ny->click();
      }
      ASSERT_EQ(dialogs_.calls.size(), 1u);
      EXPECT_EQ(dialogs_.calls[0].title, c.title);
      EXPECT_EQ(dialogs_.calls[0].text, c.said);
      // A question when an answer was expected, otherwise the warning's kind.
      EXPECT_EQ(dialogs_.calls[0].kind, c.answer ? 'K' : 'F');
      // Whether printed, declined or refused, every run leaves Temp closed and the print table
      // file empty.
      EXPECT_FALSE(labels_->Temp.Active());
      EXPECT_TRUE(ReadRows(LabelPrintTablePath(folder_.Path()), {"SOR1"}).empty());
    }
  });
}

TEST_F(LabelWindowTest, ThePreviewPrintsNoFileOverATableAndStaysOpenForAnotherName) {
  Start(kContacts);
  const std::string database = Database();
  const std::string contacts = ReadFileBytes(database);
  const std::string link = folder_.File("cimkek_link.pdf");
  // A link to the database and a copy of it, both under .pdf names.
  std::filesystem::create_symlink(database, link);
  const std::string copied_table = folder_.File("masolat.pdf");
  std::filesystem::copy_file(database, copied_table);
  const std::string pdf = folder_.File("cimkek.pdf");
  OpenLabelWindow([&] {
    SetCounts({0, 1, 0, 0});
    dialogs_.yes_answers.push_back(true);
    WhileModal([&] { labels_->Msn_Ny->click(); }, [&](QWidget* modal) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
      ASSERT_NE(preview, nullptr);
      // What the preview's print button does once its print dialog has named the file.
      const auto print_to = [&](const std::string& out) {
        // Sets the file name as the print dialog would, prints through the preview's widget, then
        // accepts as the dialog would on printing.
        preview->printer()->setOutputFileName(QString::fromStdString(out));
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->accept();
      };
      // Each target is refused with a message, and the preview stays open for another name: the
      // database, a side table, a link to the database and a copy of it.
      for (const std::string& table : {database, SideTable(ReminderTablePath), link, copied_table}) {
        SCOPED_TRACE(table);
        dialogs_.calls.clear();
        print_to(table);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, QString::fromStdString(OutputOverTableText(table)));
        EXPECT_EQ(dialogs_.calls[0].kind, 'H');
        EXPECT_TRUE(preview->isVisible());
      }
      // Neither the database nor its copy was written to.
      EXPECT_EQ(ReadFileBytes(database), contacts);
      EXPECT_EQ(ReadFileBytes(copied_table), contacts);
      // An unrelated name prints, and the accept closes the preview.
      print_to(pdf);
      EXPECT_FALSE(preview->isVisible());
    });
  });
  // The printed file starts with the PDF header.
  EXPECT_TRUE(ReadFileBytes(pdf).starts_with("%PDF"));
}

TEST_F(LabelWindowTest, CountsTypedWithEnterUpdateTheCounter) {
  Start(kContacts);
  OpenLabelWindow([&] {
    TypeIntoList(1, QStringLiteral("4"));
    // Enter posts the 4, updates the counter, and moves the current row from 1 to 2, which is
    // record 3.
    Press(Qt::Key_Return);
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("4"));
    EXPECT_EQ(labels_->NyTemp.RecNo(), 3);
    EXPECT_EQ(labels_->Ny_Valaszt->currentIndex().row(), 2);

    // A negative count asks for no label.
    TypeIntoList(2, QStringLiteral("-2"));
    Press(Qt::Key_Return);
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("4"));

    // Without Enter the count is posted when the row changes; the counter waits.
    TypeIntoList(0, QStringLiteral("2"));
    // Moving to row 3 posts the 2 typed on row 0, but the counter still shows 4 until Enter or a
    // toolbar action.
    labels_->Ny_Valaszt->setCurrentIndex(labels_->Ny_ValasztModel->index(3, 0));
    EXPECT_EQ(labels_->NyTemp.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ListColumn("DARAB"), QStringList({"2", "4", "-2", "0"}));
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("4"));

    // Only the zero count on row 3 becomes 1, and the −2 stays. The counter becomes 2 + 4 + 1 = 7,
    // and the list returns to its first record.
    labels_->Msn_All->click();
    EXPECT_EQ(ListColumn("DARAB"), QStringList({"2", "4", "-2", "1"}));
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("7"));
    EXPECT_EQ(labels_->NyTemp.RecNo(), 1);

    // Every count is cleared, the negative one too.
    labels_->Msn_Del->click();
    EXPECT_EQ(ListColumn("DARAB"), QStringList({"0", "0", "0", "0"}));
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("0"));
  });
}

// A count typed without Enter is not lost to the toolbar or a column title.
TEST_F(LabelWindowTest, ACountTypedWithoutEnterCountsForTheToolbarAndTheTitles) {
  Start(kContacts);
  OpenLabelWindow([&] {
    TypeIntoList(1, QStringLiteral("3"));
    QHeaderView* titles = labels_->Ny_Valaszt->horizontalHeader();
    // The count 3 is still unposted in its editor when column 2's title is clicked. The click
    // posts it and updates the counter.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(labels_->NyTemp.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ListColumn("DARAB"), QStringList({"0", "3", "0", "0"}));
    EXPECT_EQ(labels_->Jelolt->text(), QStringLiteral("3"));

    // The 2 on row 3 is typed without Enter. The print run still counts it, along with row 1's 3.
    TypeIntoList(3, QStringLiteral("2"));
    const QStringList names = PrintRun(true);
    EXPECT_EQ(names.count(QStringLiteral("Kovács Béla")), 3);
    EXPECT_EQ(names.count(QStringLiteral("Zöld Ede")), 2);
    EXPECT_FALSE(Asked(QStringLiteral("Uzenet")).contains(QStringLiteral("Nem választott ki semmit!")));
  });
}

TEST_F(LabelWindowTest, ALineTitleOrdersTheListAndShowsItInYellow) {
  Start(kContacts);
  SelectionModel& model = *labels_->Ny_ValasztModel;
  const auto title_colour = [&](int column) {
    return model.headerData(column, Qt::Horizontal, Qt::BackgroundRole).value<QColor>();
  };
  const QColor button_face = QApplication::palette().color(QPalette::Button);
  OpenLabelWindow([&] {
    EXPECT_EQ(title_colour(1), QColor(Qt::yellow));
    EXPECT_EQ(title_colour(3), button_face);
    QHeaderView* titles = labels_->Ny_Valaszt->horizontalHeader();
    const auto click_title = [&](int column) {
      QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                        QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
    };
    // Every row is selected first, to show that the title click clears the selection.
    labels_->Ny_Valaszt->selectAll();
    click_title(3);
    // Column 3 holds the places, now in order.
    EXPECT_EQ(ListColumn("MEZO3"), QStringList({"Abony", "Budapest", "Gyula", "Pécs"}));
    EXPECT_EQ(title_colour(3), QColor(Qt::yellow));
    // The marked title has red text. The plain ones have the navy set by headerData.
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(title_colour(1), button_face);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0x80));
    // The rows marked before are no longer; the first row is current.
    EXPECT_EQ(labels_->Ny_Valaszt->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(labels_->Ny_Valaszt->currentIndex().row(), 0);

    labels_->NyTemp.Last();
    // The count title does not reorder the list. It clears the mark and moves to the first record,
    // even from the last.
    click_title(SelectionModel::kCountColumn);
    EXPECT_EQ(ListColumn("MEZO3"), QStringList({"Abony", "Budapest", "Gyula", "Pécs"}));
    EXPECT_EQ(title_colour(3), button_face);
    EXPECT_EQ(labels_->NyTemp.RecNo(), 1);
  });
}

TEST_F(LabelWindowTest, AFirstPositionBeyondTheSheetIsBroughtToTheLastAndTold) {
  Start(kContacts);
  OpenLabelWindow([&] {
    QSpinBox* first = labels_->UresCimke;
    first->setFocus();
    first->selectAll();
    dialogs_.calls.clear();
    // 23 is beyond the spin box's 22. Leaving the box brings it to 22 and explains why.
    QTest::keyClicks(first, QStringLiteral("23"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(first->value(), 22);
    EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("Az első cimke helye 1 és 22 között lehet; 23 helyett 22 lett.")});
  });
}

TEST_F(LabelWindowTest, ControlsOfTheWindow) {
  Start(kContacts);
  OpenLabelWindow([&] {
    EXPECT_GE(labels_->width(), 735);
    EXPECT_GE(labels_->height(), 426);
    EXPECT_FALSE(labels_->Msn_Szuk->isEnabled());
    EXPECT_FALSE(labels_->Msn_tSzukites->isEnabled());
    EXPECT_EQ(labels_->UresCimke->minimum(), 1);
    // From 1 to 22 places.
    EXPECT_EQ(labels_->UresCimke->maximum(), 22);
    QStringList titles;
    for (int column = 0; column < labels_->Ny_ValasztModel->columnCount(); ++column)
      titles << labels_->Ny_ValasztModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles,
              QStringList({"Db.", "Sor 1 (MEZO1)", "Sor 2 (MEZO2)", "Sor 3 (MEZO3)", "Sor 4 (MEZO4)", "MEZO5"}));
    const QModelIndex line = labels_->Ny_ValasztModel->index(0, 1);
    // Line cells cannot be edited.
    EXPECT_FALSE(labels_->Ny_ValasztModel->flags(line) & Qt::ItemIsEditable);

    EXPECT_FALSE(report_->Frame());
    // The Keret box switches the report's frame on.
    labels_->Msn_Ch5->click();
    EXPECT_TRUE(report_->Frame());
  });
}

TEST_F(LabelWindowTest, AFontPickedInTheSettingsPrintsUntilAWindowOpensAgain) {
  Start(kContacts);
  QFont bold(QStringLiteral("DejaVu Serif"), 12);
  bold.setBold(true);
  OpenLabelWindow([&] {
    WhileModal([&] { labels_->Msn_Beall->click(); }, [&](QWidget* modal) {
      ASSERT_EQ(modal, settings_);
      // Beállítás opens the settings dialog on its label page.
      EXPECT_EQ(settings_->PC1->currentWidget(), settings_->TS4);
      // The font is queued for the font dialog that the font button opens.
      dialogs_.fonts.push_back(bold);
      settings_->BetutipGomb->click();
    });
    SetCounts({1, 0, 0, 0});
    PrintRun(true);
    EXPECT_TRUE(report_->Looks()[0].font.bold());
    EXPECT_EQ(report_->Looks()[0].font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(report_->Looks()[0].font.pointSize(), 12);
    EXPECT_FALSE(report_->Looks()[1].font.bold());
  });
  OpenLabelWindow([&] {
    EXPECT_FALSE(settings_->LineLooks()[0].font.bold());
    EXPECT_EQ(settings_->LineLooks()[0].font.family(), QStringLiteral("DejaVu Serif"));
  });
}

}  // namespace
}  // namespace qht
