// The settings dialog as the user meets it: its tabs and controls, the line
// editor, what takes effect at once, "Rendben", "Vissza", the sound file
// checks and the start-with-the-desktop entry.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <filesystem>

#include "app/ini_file.h"
#include "printing/tests/print_windows.h"

namespace qht {
namespace {

// One contact with a name, an email and an id, enough to fill the register the dialog styles.
const std::vector<Row> kContacts = {{{"Nev", "Nagy Péter"}, {"Email", "nagy@example.hu"}, {"Azon", "1"}}};

class SettingsDialogTest : public PrintWindowsTest {
 protected:
  // Every test starts the program with the contact above. Each test sees a fresh program state.
  void SetUp() override { Start(kContacts); }

  // Opens the dialog through the main form's menu handler and runs body while the dialog is modal.
  // The ASSERT ends only the lambda, so body is skipped if another window came up.
  void OpenSettings(const std::function<void()>& body) {
    WhileModal([&] { form_.BeallitasokClick(); }, [&](QWidget* modal) {
      ASSERT_EQ(modal, settings_);
      body();
    });
  }
  QStringList Previews() const {
    QStringList texts;
    for (const QLabel* line : settings_->Sor) texts << line->text();
    return texts;
  }
  // Picks the line, its fields and separator as the user would, then "Alkalmaz!".
  void Apply(int line, int first, int separator, int second) {
    // Clicking the line's button first loads that line into the editors. The combo choices made
    // after it are what Alkalmaz stores.
    settings_->gSzovegItems->button(line)->click();
    settings_->Cmezok1->setCurrentIndex(first);
    settings_->CSorElvalaszto->setCurrentIndex(separator);
    settings_->Cmezok2->setCurrentIndex(second);
    settings_->AlkalmazGomb->click();
  }
  // Switches to the reminder tab so the edit is shown and can take focus. Calls are cleared so
  // only messages caused by leaving the edit are counted, and Tab then moves the focus out to run
  // the check.
  void LeaveSoundFile(const QString& name) {
    settings_->PC1->setCurrentWidget(settings_->TS5);
    settings_->Em_hangf->setFocus();
    settings_->Em_hangf->setText(name);
    dialogs_.calls.clear();
    QTest::keyClick(settings_->Em_hangf, Qt::Key_Tab);
  }
};

TEST_F(SettingsDialogTest, TabsAndTheirFirstShowing) {
  OpenSettings([&] {
    QStringList tabs;
    for (int i = 0; i < settings_->PC1->count(); ++i) tabs << settings_->PC1->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Általános", "Etikett oldal", "Etikett címke", "Emlékeztető"}));
    EXPECT_EQ(settings_->PC1->currentWidget(), settings_->TS1);
    EXPECT_EQ(settings_->windowTitle(), QStringLiteral("Beállítások"));
    EXPECT_EQ(Previews(), QStringList({"Ceg", "Nev", "Helyseg", "Utca", "Irsz"}));
    EXPECT_EQ(settings_->gSzovegItems->checkedId(), 1);
    EXPECT_EQ(settings_->Cmezok1->currentText(), QStringLiteral("Ceg"));
    // Item 0 is the empty choice, followed by the 15 field names, so "Azon" is last at index 15.
    EXPECT_EQ(settings_->Cmezok1->count(), 16);
    EXPECT_EQ(settings_->Cmezok1->itemText(0), QStringLiteral("- ÜRES -"));
    EXPECT_EQ(settings_->Cmezok2->itemText(15), QStringLiteral("Azon"));
    EXPECT_EQ(settings_->gTajolItems->checkedId(), 1);
    // The expected text is built with the locale's own number format, so the decimal separator
    // matches on any system.
    EXPECT_EQ(settings_->Felsom->text(), QLocale().toString(15.0, 'f', 1) + QStringLiteral(" mm"));
    EXPECT_EQ(settings_->CMagassag->text(), QLocale().toString(38.0, 'f', 2) + QStringLiteral(" mm"));
    settings_->PC1->setCurrentWidget(settings_->TS5);
  });
  // The tab last shown comes back from the menu.
  OpenSettings([&] { EXPECT_EQ(settings_->PC1->currentWidget(), settings_->TS5); });
}

// Tab goes through a page as it reads, also past the controls with a caption above them.
TEST_F(SettingsDialogTest, TabFollowsEachPageAsItReads) {
  // Puts focus on first and presses Tab until count widgets have been recorded, with first as the
  // first entry.
  const auto tabbed_from = [&](QWidget* first, std::size_t count) {
    std::vector<QWidget*> visited = {first};
    first->setFocus();
    while (visited.size() < count) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited.push_back(QApplication::focusWidget());
    }
    return visited;
  };
  OpenSettings([&] {
    settings_->PC1->setCurrentWidget(settings_->TS1);
    EXPECT_EQ(tabbed_from(settings_->cb_AutoStart, 6),
              (std::vector<QWidget*>{settings_->cb_AutoStart, settings_->Tnev_edit, settings_->TCim_edit,
                                     settings_->Tadoszam_edit, settings_->cb_Alahuz, settings_->cb_Telszamok}));
    settings_->PC1->setCurrentWidget(settings_->TS4);
    // Eleven stops although the chain holds every radio button: Tab passes through each radio
    // group at one button.
    EXPECT_EQ(tabbed_from(settings_->CMagassag, 11),
              (std::vector<QWidget*>{settings_->CMagassag, settings_->COszlopok, settings_->CTerkoz,
                                     settings_->CSormagassag, settings_->gSzovegItems->button(1),
                                     settings_->Cmezok1, settings_->CSorElvalaszto, settings_->Cmezok2,
                                     settings_->gTajolItems->button(0), settings_->BetutipGomb,
                                     settings_->AlkalmazGomb}));
  });
}

TEST_F(SettingsDialogTest, AppliedLinesAndTheirPreviews) {
  OpenSettings([&] {
    Apply(3, 11, 2, 10);
    EXPECT_EQ(settings_->Sor[2]->text(), QStringLiteral("Helyseg; Irsz"));
    // With field 0, the empty choice, first, the preview made in this opening stays empty, while
    // the state keeps {0, 1, 1}.
    Apply(5, 0, 1, 1);
    EXPECT_EQ(settings_->Sor[4]->text(), QString());
    const LabelRow& fifth = state_.settings.label_rows[4];
    EXPECT_EQ((std::array{fifth.field1, fifth.separator, fifth.field2}), (std::array{0, 1, 1}));
    settings_->gSzovegItems->button(2)->click();
    settings_->gTajolItems->button(0)->click();
    settings_->AlkalmazGomb->click();
    EXPECT_EQ(state_.settings.label_rows[1].alignment, 0);
    // Alignment id 0 reaches both the stored code and the preview label's left alignment.
    EXPECT_TRUE(settings_->Sor[1]->alignment() & Qt::AlignLeft);
  });
  OpenSettings([&] {
    // When reopened, the previews are rebuilt from the stored rows, and there field 0 reads "-
    // ÜRES -".
    EXPECT_EQ(settings_->Sor[4]->text(), QStringLiteral("- ÜRES -, Nev"));
    EXPECT_EQ(settings_->Sor[2]->text(), QStringLiteral("Helyseg; Irsz"));
    settings_->gSzovegItems->button(3)->click();
    EXPECT_EQ(settings_->Cmezok2->currentText(), QStringLiteral("Irsz"));
    EXPECT_EQ(settings_->CSorElvalaszto->currentIndex(), 2);
  });
}

TEST_F(SettingsDialogTest, AFontStyleReachesTheStyleCodeOnlyThroughAlkalmaz) {
  struct Case {
    bool bold, italic, underline, strike_out;
    int code;
  };
  // Bold gives 1, italic 2 and both 3. Any underline or strike-out, or no style at all, gives 0.
  const Case cases[] = {{true, false, false, false, 1}, {false, true, false, false, 2},
                        {true, true, false, false, 3},  {true, false, true, false, 0},
                        {false, true, false, true, 0},  {false, false, false, false, 0}};
  OpenSettings([&] {
    for (const Case& c : cases) {
      QFont font(QStringLiteral("DejaVu Sans Mono"), 11);
      font.setBold(c.bold);
      font.setItalic(c.italic);
      font.setUnderline(c.underline);
      font.setStrikeOut(c.strike_out);
      // Set to 9 before each case, so a changed value can only come from the step that is meant to
      // write it.
      state_.settings.label_rows[0].font_style = 9;
      dialogs_.fonts.push_back(font);
      settings_->gSzovegItems->button(1)->click();
      settings_->BetutipGomb->click();
      EXPECT_EQ(settings_->LineLooks()[0].font, font);
      // The font button changes the line's look but leaves the stored style code alone.
      EXPECT_EQ(state_.settings.label_rows[0].font_style, 9);
      settings_->AlkalmazGomb->click();
      EXPECT_EQ(state_.settings.label_rows[0].font_style, c.code);
    }
    // The font name is stored in CP1250 and must convert back to the original.
    EXPECT_EQ(Cp1250ToUtf8(state_.settings.label_rows[0].font_name), "DejaVu Sans Mono");
    EXPECT_EQ(state_.settings.label_rows[0].font_size, 11);
  });
}

TEST_F(SettingsDialogTest, AStylePickedButNotAppliedIsForgottenAtTheNextOpening) {
  // As the font dialog gives it: the style by name as well.
  QFont bold(QStringLiteral("DejaVu Sans"), 9);
  // The style name is set too because a font kept with a style name would still match a bold face
  // after setBold(false).
  bold.setStyleName(QStringLiteral("Bold"));
  bold.setBold(true);
  dialogs_.fonts.push_back(bold);
  OpenSettings([&] {
    settings_->gSzovegItems->button(2)->click();
    settings_->BetutipGomb->click();
    EXPECT_EQ(settings_->LineLooks()[1].font.styleName(), QStringLiteral("Bold"));
  });
  // Closing the dialog without Alkalmaz does not store the style.
  EXPECT_EQ(state_.settings.label_rows[1].font_style, 0);
  OpenSettings([&] {
    const QFont font = settings_->LineLooks()[1].font;
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.styleName().isEmpty());
    // QFontInfo checks the font actually matched, not only the font's flags.
    EXPECT_FALSE(QFontInfo(font).bold());
  });
}

TEST_F(SettingsDialogTest, PageValuesAndOwnerDataTakeEffectWhenTheySay) {
  OpenSettings([&] {
    settings_->Felsom->setValue(12.5);
    settings_->COszlopok->setValue(2);
    // Page values are written to the state as soon as they change.
    EXPECT_EQ(state_.settings.margin_top_mm, 12.5);
    EXPECT_EQ(state_.settings.label_columns, 2);
    settings_->Tnev_edit->setText(QStringLiteral("Kovács Ödön"));
    settings_->cb_Ariaszt->setChecked(true);
    // Owner data and the alarm are stored only by Rendben.
    EXPECT_TRUE(state_.settings.owner_name.empty());
    EXPECT_FALSE(state_.settings.alarm);
    settings_->RendbenGomb->click();
  });
  EXPECT_EQ(Cp1250ToUtf8(state_.settings.owner_name), "Kovács Ödön");
  const IniFile written = IniFile::Parse(ReadFileBytes(state_.SettingsFilePath()));
  EXPECT_EQ(Cp1250ToUtf8(written.ReadString("Tulajdonos", "Nev", "")), "Kovács Ödön");
  EXPECT_TRUE(written.ReadBool("Emlekezteto", "Riasztas", false));
  EXPECT_EQ(written.ReadInteger("EtikettC", "Oszlopok", 0), 2);
  // Rendben also saves the main window's size in the settings file.
  EXPECT_EQ(written.ReadInteger("Ablak", "Szelesseg", 0), form_.frameGeometry().width());
}

TEST_F(SettingsDialogTest, PageValuesThatFitNoSheetAreBroughtOntoItAndTold) {
  OpenSettings([&] {
    // Zero values cannot fit a sheet. Leaving the height edit clamps both values to the nearest
    // that fit, 5 and 1, and names each clamped value in a single message.
    settings_->CSormagassag->setValue(0);
    settings_->CMagassag->setValue(0);
    dialogs_.calls.clear();
    emit settings_->CMagassag->editingFinished();
    EXPECT_EQ(state_.settings.label_height_mm, 5);
    EXPECT_EQ(state_.settings.label_row_height_mm, 1);
    EXPECT_EQ(settings_->CMagassag->value(), 5);
    EXPECT_EQ(settings_->CSormagassag->value(), 1);
    EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("A megadott értékekkel a cimkék nem férnek el egy A4-es "
                                                          "lapon.\rA legközelebbi még elférő értéket kapta: Cimke "
                                                          "magassága, Sormagasság.")});
    settings_->CMagassag->setValue(40);
    emit settings_->CMagassag->editingFinished();
    // A height that fits raises no further message, so the count stays at 1.
    EXPECT_EQ(Asked("Uzenet").size(), 1);
  });
}

TEST_F(SettingsDialogTest, VisszaRestoresTheDefaults) {
  state_.settings.label_rows[4].field1 = 0;
  state_.settings.autostart = true;
  state_.settings.alarm = true;
  state_.settings.underline_links = false;
  state_.settings.highlight_phones = true;
  state_.settings.owner_name = "Tulaj";
  state_.settings.margin_left_mm = 3;
  state_.settings.label_columns = 2;
  // Non-default values are saved to disk first, so the test can see whether Vissza removes the
  // file.
  form_.SaveSettingsFile();
  form_.resize(900, 800);
  OpenSettings([&] {
    EXPECT_TRUE(shell_.AutostartExists(QStringLiteral("QHT-Hívótár")));
    dialogs_.calls.clear();
    // The queued "no" answer leaves both the file and the values as they were.
    dialogs_.yes_answers.push_back(false);
    settings_->VisszaGomb->click();
    EXPECT_EQ(Asked("Uzenet"), QStringList({"Valóban visszaállítja az alapbeállításokat?"}));
    EXPECT_TRUE(std::filesystem::exists(state_.SettingsFilePath()));
    EXPECT_EQ(settings_->COszlopok->value(), 2);

    dialogs_.yes_answers.push_back(true);
    settings_->VisszaGomb->click();
    // A "yes" deletes the settings file and loads the defaults listed below into every control.
    EXPECT_FALSE(std::filesystem::exists(state_.SettingsFilePath()));
    const std::pair<QDoubleSpinBox*, double> page[] = {{settings_->Felsom, 15.0},   {settings_->Balm, 7.0},
                                                       {settings_->Jobbm, 7.0},     {settings_->Alsom, 15.0},
                                                       {settings_->CMagassag, 38.0}, {settings_->CTerkoz, 3.0},
                                                       {settings_->CSormagassag, 5.8}};
    for (const auto& [edit, mm] : page) EXPECT_EQ(edit->value(), mm) << edit->objectName().toStdString();
    EXPECT_EQ(settings_->COszlopok->value(), 3);
    EXPECT_EQ(Previews(), QStringList({"Ceg", "Nev", "Helyseg", "Utca", "Irsz"}));
    EXPECT_EQ(settings_->Tnev_edit->text(), QString());
    EXPECT_TRUE(settings_->cb_Alahuz->isChecked());
    EXPECT_FALSE(settings_->cb_Telszamok->isChecked());
    EXPECT_FALSE(settings_->cb_Ariaszt->isChecked());
    EXPECT_EQ(settings_->Em_hangf->text(), QStringLiteral("qht.wav"));
    EXPECT_FALSE(settings_->cb_AutoStart->isChecked());
    // Restoring the defaults also removes the start-with-the-desktop entry.
    EXPECT_TRUE(shell_.autostart.empty());
    EXPECT_TRUE(register_.Email_edit->font().underline());
  });
  // The main window goes back to its default 635 x 700 frame.
  EXPECT_EQ(form_.frameGeometry().size(), QSize(635, 700));
}

TEST_F(SettingsDialogTest, TheSoundFileMustNameAWaveFile) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("csengo.WaV.regi"));
  // Opening the file for writing is enough to create it empty.
  QFile(existing).open(QIODevice::WriteOnly);
  struct Case {
    QString name;
    QString said;  // empty when nothing is wrong
  };
  const Case cases[] = {
      {QString(), "Ez nem WAV file!"},
      {QStringLiteral("hang.mp3"), "Ez nem WAV file!"},
      {dir.filePath(QStringLiteral("nincs.wav")), "Nem létező file!\r" + dir.filePath(QStringLiteral("nincs.wav"))},
      {existing, {}},
  };
  OpenSettings([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name.toStdString());
      LeaveSoundFile(c.name);
      EXPECT_EQ(Asked("Uzenet"), c.said.isEmpty() ? QStringList() : QStringList({c.said}));
      // After a complaint the focus is returned to the edit.
      EXPECT_EQ(settings_->Em_hangf->hasFocus(), !c.said.isEmpty());

      dialogs_.calls.clear();
      shell_.played.clear();
      settings_->Lejatszas_Gomb->click();
      // Every case except the two "not WAV" ones counts as a wave name. A missing file plays
      // nothing and shows no message at the button.
      const bool wave = c.said != QStringLiteral("Ez nem WAV file!");
      EXPECT_EQ(Asked("Uzenet"), wave ? QStringList() : QStringList({"Ez nem WAV file!"}));
      EXPECT_EQ(shell_.played, wave && c.said.isEmpty() ? std::vector<QString>{existing} : std::vector<QString>{});
    }
    // Checking and playing never change the stored sound; only Rendben could.
    EXPECT_EQ(state_.settings.alarm_sound, "qht.wav");
  });
}

TEST_F(SettingsDialogTest, ABareSoundNameIsFoundInTheDataFolder) {
  // An installed program keeps the delivered alarm in its data folder, not in the folder it was started from.
  const QString sound = QString::fromStdString(state_.places.data_folder) + QStringLiteral("csengo.wav");
  QFile(sound).open(QIODevice::WriteOnly);
  OpenSettings([&] {
    LeaveSoundFile(QStringLiteral("csengo.wav"));
    EXPECT_EQ(Asked("Uzenet"), QStringList());
    shell_.played.clear();
    settings_->Lejatszas_Gomb->click();
    EXPECT_EQ(shell_.played, std::vector<QString>{sound});
  });
}

TEST_F(SettingsDialogTest, StartingWithTheDesktop) {
  // An older entry under another name is replaced by the program's own entry with the current
  // executable path.
  shell_.autostart[QStringLiteral("QHT")] = QStringLiteral("C:\\QHT\\QHT.exe");
  OpenSettings([&] {
    settings_->cb_AutoStart->click();
    EXPECT_EQ(shell_.autostart,
              (std::map<QString, QString>{{QStringLiteral("QHT-Hívótár"), QCoreApplication::applicationFilePath()}}));
    EXPECT_TRUE(state_.settings.autostart);
    settings_->cb_AutoStart->click();
    // Unchecking removes every entry, the old one included.
    EXPECT_TRUE(shell_.autostart.empty());
    EXPECT_FALSE(state_.settings.autostart);
  });
}

TEST_F(SettingsDialogTest, LinkAndPhoneLooksFollowTheirBoxes) {
  OpenSettings([&] {
    settings_->cb_Alahuz->click();
    // Unchecking the underline box restyles the register at once.
    EXPECT_FALSE(register_.Email_edit->font().underline());
    settings_->cb_Telszamok->click();
    EXPECT_TRUE(state_.settings.highlight_phones);
    // The phone highlight is stored at once, but the bold shows only after the dialog closes.
    EXPECT_FALSE(register_.Telefon_edit->font().bold());
  });
  EXPECT_TRUE(register_.Telefon_edit->font().bold());
}

TEST_F(SettingsDialogTest, EnterMovesOnAndEscCloses) {
  OpenSettings([&] {
    settings_->Tnev_edit->setFocus();
    QTest::keyClick(settings_->Tnev_edit, Qt::Key_Return);
    EXPECT_TRUE(settings_->TCim_edit->hasFocus());
    settings_->RendbenGomb->setFocus();
    // Buttons are not auto-default, so Return on the focused Rendben neither presses it nor closes
    // the dialog.
    QTest::keyClick(settings_->RendbenGomb, Qt::Key_Return);
    EXPECT_TRUE(settings_->isVisible());
    QTest::keyClick(settings_->RendbenGomb, Qt::Key_Escape);
    EXPECT_FALSE(settings_->isVisible());
  });
  // Closing with Esc saves nothing, so no settings file is written.
  EXPECT_FALSE(std::filesystem::exists(state_.SettingsFilePath()));
}

}  // namespace
}  // namespace qht
