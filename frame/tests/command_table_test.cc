// Every command of the main window in every mode: it is off, or after it has
// run the window's mode, status text and controls agree, and a contact being
// typed is in the file or still in the boxes.
#include "frame/command_table.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "frame/tests/main_window_test.h"

namespace qht {
namespace {

const std::vector<Row> kContacts = {{{"Nev", "Kovács Anna"}, {"Azon", "1"}}, {{"Nev", "Szabó Béla"}, {"Azon", "2"}}};

QString ModeText(ContactMode mode) {
  switch (mode) {
    case ContactMode::kBrowsing:
      return QStringLiteral("Böngészés...");
    case ContactMode::kChanging:
      return QStringLiteral("Módosítás...");
    case ContactMode::kAdding:
      return QStringLiteral("Új adat felvétele...");
  }
  return {};
}

const char* ModeName(ContactMode mode) {
  switch (mode) {
    case ContactMode::kBrowsing:
      return "browsing";
    case ContactMode::kChanging:
      return "changing";
    case ContactMode::kAdding:
      return "adding";
  }
  return "";
}

class CommandTableTest : public MainWindowTest {
 protected:
  // Back to browsing on the first contact, then into `mode` with a name
  // typed that no earlier step has typed.
  void Enter(ContactMode mode) {
    if (!form_.isVisible()) form_.show();
    QApplication::setActiveWindow(&form_);
    if (register_.Editing()) register_.MegsemGombClick();
    state_.tables.T1.First();
    if (mode == ContactMode::kBrowsing) return;
    if (mode == ContactMode::kChanging) register_.ModositasGombClick();
    if (mode == ContactMode::kAdding) register_.FelvetelGombClick();
    typed_ = QStringLiteral("Gépelt Győző %1").arg(++typings_);
    FocusAndTypeOver(register_.Nev_edit, typed_);
    ASSERT_EQ(state_.tables.Mode(), mode);
  }

  void Invoke(const Command& command) {
    if (command.action != nullptr) {
      command.action->trigger();
    } else if (command.control != nullptr) {
      static_cast<QAbstractButton*>(command.control)->click();
    } else {
      Press(static_cast<Qt::Key>(command.key));
    }
  }

  void ExpectWindowAgrees(const QString& where) {
    const ContactMode mode = state_.tables.Mode();
    const bool browsing = mode == ContactMode::kBrowsing;
    EXPECT_EQ(form_.LablecPanel(0)->text(), ModeText(mode)) << where.toStdString();
    for (QWidget* control : {static_cast<QWidget*>(register_.Racs), static_cast<QWidget*>(register_.Kereso)})
      EXPECT_EQ(control->isEnabled(), browsing) << where.toStdString();
    EXPECT_EQ(register_.Nev_edit->isReadOnly(), browsing) << where.toStdString();
    for (const Command& command : form_.CommandsByMode().Commands()) {
      const bool available = CommandTable::Available(command, mode);
      if (command.action != nullptr) {
        EXPECT_EQ(command.action->isEnabled(), available) << where.toStdString() << " " << command.name.toStdString();
      }
      if (command.control != nullptr) {
        EXPECT_EQ(command.control->isEnabled(), available) << where.toStdString() << " " << command.name.toStdString();
      }
    }
  }

  // What was typed is saved, or still typed; only Cancel drops it, as asked.
  void ExpectTypedKept(const Command& command, const QString& where) {
    const std::vector<std::string> names = ContactsOnDisk();
    const bool saved = std::find(names.begin(), names.end(), typed_.toStdString()) != names.end();
    const bool still_typed = register_.Editing() && register_.Nev_edit->text() == typed_;
    const bool cancel = command.control == register_.MegsemGomb ||
                        (command.key == Qt::Key_Escape && command.modes != kInBrowsing);
    if (cancel) {
      EXPECT_FALSE(saved || still_typed) << where.toStdString();
    } else {
      EXPECT_TRUE(saved || still_typed) << where.toStdString();
    }
  }

  QString typed_;
  int typings_ = 0;
};

TEST_F(CommandTableTest, EveryCommandInEveryModeIsOffOrLeavesTheWindowAgreeing) {
  Start(kContacts);
  const std::vector<Command>& commands = form_.CommandsByMode().Commands();
  ASSERT_GT(commands.size(), 30u);
  for (const ContactMode mode : {ContactMode::kBrowsing, ContactMode::kChanging, ContactMode::kAdding}) {
    for (const Command& command : commands) {
      const QString where = QStringLiteral("%1 while %2").arg(command.name, QString::fromLatin1(ModeName(mode)));
      Enter(mode);
      ExpectWindowAgrees(where + QStringLiteral(" (before)"));
      if (!CommandTable::Available(command, mode)) continue;
      Invoke(command);
      ExpectWindowAgrees(where);
      if (mode != ContactMode::kBrowsing) ExpectTypedKept(command, where);
    }
  }
}

// A command off in a mode does not run there even by its key: the key goes to the box.
TEST_F(CommandTableTest, AFunctionKeyOfBrowsingDoesNothingWhileAContactIsTyped) {
  Start(kContacts);
  for (const Qt::Key key : {Qt::Key_F8, Qt::Key_F2, Qt::Key_F11, Qt::Key_Delete}) {
    Enter(ContactMode::kAdding);
    Press(key);
    EXPECT_EQ(state_.tables.Mode(), ContactMode::kAdding) << key;
    EXPECT_EQ(register_.Nev_edit->text(), typed_) << key;
    EXPECT_TRUE(Asked(QStringLiteral("Uzenet")).isEmpty()) << key;
    EXPECT_TRUE(Asked(QStringLiteral("ConfirmDelete")).isEmpty()) << key;
  }
}

// The field links are commands of the table too: the collector's buttons
// follow the address as it is typed, the map waits for a saved contact, the
// web search and Skype take what is typed.
TEST_F(CommandTableTest, TheLinkButtonsFollowTheModeAndTheAddressBeingTyped) {
  Start(kContacts);
  Enter(ContactMode::kChanging);
  EXPECT_FALSE(register_.C_Gomb->isEnabled());
  FocusAndTypeOver(register_.Email_edit, QStringLiteral("gepelt@pelda.hu"));
  for (QWidget* button :
       {register_.C_Gomb, register_.M_Gomb, register_.T_Gomb, register_.GooglGomb, register_.SkypeGomb})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  for (QWidget* button : {register_.TerkepGomb, register_.DBN1_Kovetkezo})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  FocusAndTypeOver(register_.Email_edit, QString());
  EXPECT_FALSE(register_.C_Gomb->isEnabled());
  register_.MegsemGombClick();
  EXPECT_TRUE(register_.TerkepGomb->isEnabled());
}

}  // namespace
}  // namespace qht
